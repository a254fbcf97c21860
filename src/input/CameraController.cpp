/*
 * Wraps the scene's main camera and answers questions about it, with a plain fallback when there
 * is none. Awake settles the shared Instance, looks the camera up and classes the screen;
 * UpdateCamera repeats only the lookup, so the device class stays as first measured. The size and
 * position getters read the camera at each call, so they follow a zoom or a move.
 */
#include "input/CameraController.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/services/Device.h"

#include <algorithm>
#include <cmath>

engine::Ref<CameraController> CameraController::Instance;

void CameraController::Awake() {
    if (!Instance)
        Instance = this;
    else if (Instance.get() != this)
        world().Destroy(this);
    mainCamera = engine::Camera::main(engine());
    const engine::Device& d = engine().device();
    currentPlatform = ClassifyScreen(d.screenWidth(), d.screenHeight(), d.dpi());
}

// A duplicate turned away by Awake ends here too; the test keeps it from clearing the first
// holder's Instance.
void CameraController::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void CameraController::UpdateCamera() {
    mainCamera = engine::Camera::main(engine());
}

float CameraController::DiagonalInches(int width, int height, float dpi) {
    // Plain IEEE arithmetic on purpose: a DPI of 0 must give infinity, not a trap or a guess.
    float w = static_cast<float>(width) / dpi;
    float h = static_cast<float>(height) / dpi;
    return std::sqrt(w * w + h * h);
}

Platform CameraController::ClassifyScreen(int width, int height, float dpi) {
    int longSide = std::max(width, height);
    int shortSide = std::min(width, height);
    // A screen with no short side is no tablet (and is not divided by).
    if (shortSide <= 0) return Platform::Smartphone;
    // Integer division drops the fraction, so a ratio under 2 means the long side is less than
    // twice the short one: 1920x1080 gives 1. At 400 DPI that screen is 4.8 by 2.7 inches, about
    // 5.5 across, a phone; at 160 DPI it is about 13.8, a tablet. With a DPI of 0 the ratio alone
    // decides.
    int ratio = longSide / shortSide;
    return ratio < 2 && DiagonalInches(width, height, dpi) > 6.5f ? Platform::Tablet : Platform::Smartphone;
}

float CameraController::DeviceDiagonalSizeInInches() const {
    const engine::Device& d = engine().device();
    return DiagonalInches(d.screenWidth(), d.screenHeight(), d.dpi());
}

// Without a camera the click comes back in screen units, not world ones.
engine::Vector3 CameraController::calculateCursorPosition(engine::Vector3 click) const {
    if (engine::Camera* cam = mainCamera.get()) return cam->ScreenToWorldPoint(click);
    return click;
}

float CameraController::getOrthographicSize() const {
    engine::Camera* cam = mainCamera.get();
    return cam ? cam->orthographicSize : 0.0f;
}

// orthographicSize is half the visible height: 5 gives 10.
float CameraController::getHeight() const {
    return 2 * getOrthographicSize();
}

float CameraController::getWidth() const {
    engine::Camera* cam = mainCamera.get();
    return cam ? 2 * cam->orthographicSize * cam->aspect() : 0.0f;
}

engine::Vector3 CameraController::getPosition() const {
    engine::Camera* cam = mainCamera.get();
    return cam ? cam->transform().position() : engine::Vector3{};
}

VELUN_REGISTER_TYPE(CameraController, engine::Component) {
    type.executionOrder(-70);
    type.op("UpdateCamera", &CameraController::UpdateCamera);
}
