/*
 * Turns a drag in screen points into a smoothed move of vcam. PanCamera takes the viewport step
 * since lastPanPosition, reverses it, scales it to world units and damps the camera towards the
 * result; StopPanCamera then repeats the direction it is given with fading strength. Both use
 * velocity and panCurveTime, so the glide starts from the state the drag left. A new drag needs
 * lastPanPosition set to its touch point first, or its first step spans the gap from the previous
 * drag.
 */
#include "input/CameraMovementController.h"

#include "input/CameraController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/services/Device.h"
#include "platform/services/Resources.h"

#include <algorithm>

engine::Ref<CameraMovementController> CameraMovementController::Instance;

// The newest instance takes over here, unlike in CameraController, where the first one stays.
void CameraMovementController::Awake() {
    Instance = this;
}

void CameraMovementController::Start() {
    InitCamSettings();
}

// Once a newer instance has taken over, the older one must leave Instance alone as it goes.
void CameraMovementController::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

// Must run after the holder's Awake, which fills currentPlatform; without a holder the phone
// settings are loaded. A failed load gives the struct's defaults as a whole set. Calling it again
// overwrites cameraSpeed and distanceToMove.
void CameraMovementController::InitCamSettings() {
    CameraController* holder = CameraController::Instance.get();
    const Platform platform = holder ? holder->currentPlatform : Platform::Smartphone;
    camSettings_Default =
        CameraSettings::Load(engine().resources(), engine().log(), platform).value_or(CameraSettings{});
    cameraSpeed = camSettings_Default.panSpeed;
    distanceToMove = camSettings_Default.panSensitivity;
}

// Prefers the holder's camera and falls back to a direct lookup, so a pan does not depend on a
// holder being there.
engine::Camera* CameraMovementController::camera() const {
    engine::Camera* cam = nullptr;
    if (CameraController* holder = CameraController::Instance.get()) cam = holder->mainCamera.get();
    return cam ? cam : engine::Camera::main(engine());
}

engine::Vector3 CameraMovementController::toWorldStep(engine::Vector3 viewportStep) const {
    // One viewport unit is one screen of world on that axis, so a gain of 1 keeps the world under the finger
    // whatever the shot's size or the screen's shape.
    engine::Camera* cam = camera();
    if (!cam) return viewportStep;
    // With orthographicSize 5 and an aspect of 0.5 the view is 10 high and 5 wide, so a viewport
    // step of (0.1, 0.1) becomes (0.5, 1).
    const float h = 2 * cam->orthographicSize;
    return {viewportStep.x * h * cam->aspect(), viewportStep.y * h, 0};
}

engine::Vector3 CameraMovementController::toViewport(engine::Vector3 screen) const {
    if (engine::Camera* cam = camera()) return cam->ScreenToViewportPoint(screen);
    // Without a camera the screen itself is the viewport.
    const engine::Device& d = engine().device();
    return {screen.x / static_cast<float>(std::max(1, d.screenWidth())),
            screen.y / static_cast<float>(std::max(1, d.screenHeight())), 0};
}

engine::Vector3 CameraMovementController::clampToLimits(engine::Vector3 q) const {
    // An axis with a missing marker is not bounded.
    if (leftLimit && rightLimit)
        q.x = engine::Mathf::Clamp(q.x, leftLimit->transform().position().x,
                                   rightLimit->transform().position().x);
    if (bottomLimit && topLimit)
        q.y = engine::Mathf::Clamp(q.y, bottomLimit->transform().position().y,
                                   topLimit->transform().position().y);
    return q;
}

void CameraMovementController::warnNoCamera() {
    // Drag and glide steps can come here again and again; the flag is never reset, which keeps it
    // to one line per component.
    if (warnedNoVcam_) return;
    warnedNoVcam_ = true;
    engine().log().warn("CameraMovementController on " + name() + ": no vcam to move");
}

engine::Vector3 CameraMovementController::PanCamera(engine::Vector3 newPanPosition) {
    const engine::Vector3 d = toViewport(newPanPosition) - toViewport(lastPanPosition);
    // The world follows the finger, so the camera goes the other way.
    direction = {-d.x, -d.y, 0};
    // A resting finger moves nothing. lastPanPosition stays, so the next step is still measured
    // from the last point that was applied.
    if (direction == engine::Vector3::zero()) return direction;
    if (!vcam) {
        warnNoCamera();
        return direction;
    }
    const float dt = engine().time().deltaTime();
    const engine::Vector3 p = vcam->transform().position();
    // Full strength from the first step: an ease-in here is felt as the world slipping under the finger.
    panCurveTime = kDragStrength;
    // With the default panSensitivity the gain is 0.7 * 1.4286, about 1, so the target keeps pace
    // with the finger.
    engine::Vector3 target = p + toWorldStep(direction) * panCurveTime * distanceToMove;
    if (!moveInX) {
        target.x = p.x;
        target.z = p.z;
    } else if (!moveInY) {
        target.y = p.y;
        target.z = p.z;
    }
    // The smoothing time scales with the frame: at dt 0.02 and the default panSpeed of 0.05 it is
    // 0.001. At dt 0 the floor of 0.0001 takes over.
    engine::Vector3 q =
        engine::Vector3::SmoothDamp(p, target, velocity, std::max(kMinSmoothTime, dt * cameraSpeed), dt);
    vcam->transform().setPosition(clampToLimits(q));
    lastPanPosition = newPanPosition;
    return direction;
}

engine::Vector3 CameraMovementController::StopPanCamera(engine::Vector3 lastDirectionPaned) {
    if (!vcam) {
        warnNoCamera();
        return lastPanPosition;
    }
    const float dt = engine().time().deltaTime();
    const engine::Vector3 p = vcam->transform().position();
    // The strength loses a share of itself per step: at dt 0.02 the share is 0.05, so 0.7 becomes
    // 0.665, then about 0.632. The target below is rebuilt from the present position each time, so
    // its lead over the camera shrinks with the strength.
    panCurveTime = engine::Mathf::Lerp(panCurveTime, 0, dt * 2.5f);
    // The glide replays the whole last direction: the axis switches only shape the drag itself.
    const engine::Vector3 target = p + (toWorldStep(lastDirectionPaned) * panCurveTime * distanceToMove) / 2;
    // Fifteen times the drag's smoothing time, 0.015 at dt 0.02 by default, so the glide follows
    // its target more loosely than the drag does.
    engine::Vector3 q =
        engine::Vector3::SmoothDamp(p, target, velocity, std::max(kMinSmoothTime, dt * cameraSpeed * 15), dt);
    vcam->transform().setPosition(clampToLimits(q));
    return lastPanPosition;
}

VELUN_REGISTER_TYPE(CameraMovementController, engine::Component) {
    type.field("topLimit", &CameraMovementController::topLimit)
        .field("bottomLimit", &CameraMovementController::bottomLimit)
        .field("leftLimit", &CameraMovementController::leftLimit)
        .field("rightLimit", &CameraMovementController::rightLimit)
        .field("vcam", &CameraMovementController::vcam)
        .field("moveInY", &CameraMovementController::moveInY)
        .field("moveInX", &CameraMovementController::moveInX)
        .op("InitCamSettings", &CameraMovementController::InitCamSettings);
}
