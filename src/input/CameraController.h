#pragma once
// The camera holder: keeps the scene's main camera, through which every screen-to-world conversion of the
// game goes, and classes the device as a phone or a tablet once, when it is created.
#include "core/Platform.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class Camera;
}

class CameraController : public engine::Component {
public:
    static engine::Ref<CameraController> Instance;

    engine::Ref<engine::Camera> mainCamera;
    Platform currentPlatform = Platform::Smartphone;

    void Awake() override;
    void OnDestroy() override;

    void UpdateCamera();
    float DeviceDiagonalSizeInInches() const;
    engine::Vector3 calculateCursorPosition(engine::Vector3 click) const;

    float getOrthographicSize() const;
    float getHeight() const;
    float getWidth() const;
    engine::Vector3 getPosition() const;

    // The device class of a screen: a tablet has a ratio under 2 and a diagonal over 6.5 inches.
    static Platform ClassifyScreen(int width, int height, float dpi);
    // Inches; a DPI of 0 gives an infinite diagonal.
    static float DiagonalInches(int width, int height, float dpi);
};
