#pragma once
// Pans a virtual camera when the player drags on empty space, against the finger, with a glide after the
// finger lifts, kept inside four limit markers. Its speeds come from the settings of the device class.
#include "input/CameraSettings.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class Camera;
}

class CameraMovementController : public engine::Component {
public:
    static engine::Ref<CameraMovementController> Instance;

    CameraSettings camSettings_Default;
    engine::Ref<engine::SceneObject> topLimit;
    engine::Ref<engine::SceneObject> bottomLimit;
    engine::Ref<engine::SceneObject> leftLimit;
    engine::Ref<engine::SceneObject> rightLimit;
    float cameraSpeed = CameraSettings{}.panSpeed;
    float distanceToMove = CameraSettings{}.panSensitivity;
    engine::Vector3 lastPanPosition{};
    engine::Vector3 direction{};
    engine::Vector3 velocity{};
    float panCurveTime = 0;
    engine::Ref<engine::SceneObject> vcam;
    bool moveInY = true;
    bool moveInX = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitCamSettings();
    // One drag step from the touch's screen point; returns the pan direction in viewport units.
    engine::Vector3 PanCamera(engine::Vector3 newPanPosition);
    // One glide step along the last drag direction; returns lastPanPosition.
    engine::Vector3 StopPanCamera(engine::Vector3 lastDirectionPaned);

    // The smoothing never gets a time below this, so a stopped clock cannot divide by zero.
    static constexpr float kMinSmoothTime = 1e-4f;
    // The pan's strength while the finger is down; the glide eases it to 0.
    static constexpr float kDragStrength = 0.7f;

private:
    engine::Camera* camera() const;
    engine::Vector3 toViewport(engine::Vector3 screen) const;
    engine::Vector3 toWorldStep(engine::Vector3 viewportStep) const;
    engine::Vector3 clampToLimits(engine::Vector3 q) const;
    void warnNoCamera();

    bool warnedNoVcam_ = false;
};
