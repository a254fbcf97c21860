/*
 * Converts points between the world and an orthographic view by undoing or applying the camera's
 * position and rotation and scaling by the visible width and height.
 */
#include "platform/render/CameraView.h"

#include <cmath>

namespace engine {

// The angle comes from where the rotated right axis points in the world's xy plane, so it lies
// between -180 and 180.
float CameraView::rollDegrees() const {
    Vector3 right = rotation * Vector3::right();
    return std::atan2(right.y, right.x) * (180.0f / 3.14159265358979f);
}

Vector3 CameraView::worldToViewport(Vector3 world) const {
    Vector3 local = Quaternion::Inverse(rotation) * (world - position);
    float halfH = orthographicSize;
    float halfW = orthographicSize * aspect();
    // With orthographicSize 5, a local y of 2.5 gives 2.5 / 10 + 0.5 = 0.75. A view without width
    // or height answers the centre, 0.5, instead of dividing by zero.
    return {halfW > 0 ? local.x / (2 * halfW) + 0.5f : 0.5f, halfH > 0 ? local.y / (2 * halfH) + 0.5f : 0.5f,
            local.z};
}

Vector3 CameraView::viewportToWorld(Vector3 v) const {
    float halfH = orthographicSize;
    float halfW = orthographicSize * aspect();
    Vector3 local{(v.x - 0.5f) * 2 * halfW, (v.y - 0.5f) * 2 * halfH, v.z};
    return position + rotation * local;
}

Vector2 CameraView::worldToPixel(Vector3 world) const {
    Vector3 v = worldToViewport(world);
    // The one place where y turns from up (world, viewport, screen) to down (the Painter's pixels).
    return {v.x * width, (1.0f - v.y) * height};
}

} // namespace engine
