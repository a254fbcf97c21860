/*
 * Works out the camera's output size and combines it with the object's pose into a CameraView,
 * which does the point conversions. Each conversion builds a new view, so it follows the current
 * pose, size and target with no cache to refresh. While enabled, the camera is registered with the
 * SceneRenderer, which is also asked for the main camera.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/render/SceneRenderer.h"
#include "platform/services/Device.h"

namespace engine {

Camera* Camera::main(Engine& engine) {
    return engine.renderer().mainCamera();
}

// With a target texture named, the size of an existing texture wins over targetWidth, and the
// screen is the last resort: targetWidth 800 gives way to a texture already 1024 wide.
int Camera::pixelWidth() const {
    if (!targetTexture.empty()) {
        int w = 0, h = 0;
        if (engine().renderer().renderTextureSize(targetTexture, w, h)) return w;
        if (targetWidth > 0) return targetWidth;
    }
    return engine().device().screenWidth();
}

// Falls back separately from the width: before the texture exists, targetWidth 256 with
// targetHeight 0 gives 256 by the screen's height.
int Camera::pixelHeight() const {
    if (!targetTexture.empty()) {
        int w = 0, h = 0;
        if (engine().renderer().renderTextureSize(targetTexture, w, h)) return h;
        if (targetHeight > 0) return targetHeight;
    }
    return engine().device().screenHeight();
}

// A height of zero gives 1 rather than a division by zero.
float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

CameraView Camera::view() const {
    return view(static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight()));
}

CameraView Camera::view(float outputWidth, float outputHeight) const {
    CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.orthographicSize = orthographicSize;
    v.width = outputWidth;
    v.height = outputHeight;
    return v;
}

// One view serves both steps, from pixels to viewport to world, so they share the same size and
// pose.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    CameraView v = view();
    return v.viewportToWorld(v.screenToViewport(screen));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    CameraView v = view();
    return v.viewportToScreen(v.worldToViewport(world));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return view().screenToViewport(screen);
}
Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return view().viewportToScreen(viewport);
}
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return view().viewportToWorld(viewport);
}
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return view().worldToViewport(world);
}

// The caller's z is overwritten with the near plane's distance, so only x and y matter.
Ray Camera::ScreenPointToRay(Vector3 screen) const {
    screen.z = nearClipPlane;
    return {ScreenToWorldPoint(screen), transform().rotation() * Vector3::forward()};
}

// The serial is taken on the first enable and kept through later ones, so toggling a camera
// doesn't change its order among equal depths; -1 means none taken yet.
void Camera::OnEnable() {
    SceneRenderer& scene = engine().renderer();
    if (serial_ < 0) serial_ = scene.nextSerial();
    scene.addCamera(*this);
}

void Camera::OnDisable() {
    engine().renderer().removeCamera(*this);
}

// "Depth" shares the value 1 with "Nothing", as the enum has no separate value for it.
VELUN_REGISTER_ENUM(CameraClearFlags, {{"SolidColor", 0}, {"Nothing", 1}, {"Depth", 1}});

VELUN_REGISTER_TYPE(Camera, Component) {
    type.field("orthographicSize", &Camera::orthographicSize)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clearFlags", &Camera::clearFlags)
        .field("cullingMask", &Camera::cullingMask)
        .field("targetTexture", &Camera::targetTexture)
        .field("targetWidth", &Camera::targetWidth)
        .field("targetHeight", &Camera::targetHeight);
}

} // namespace engine
