#pragma once
// The projection of an orthographic camera onto an output of a given pixel size: world to viewport, viewport
// to output pixels and back. Cameras answer screen conversions with it and renderers use it to place
// themselves; it is a plain value so a frame can take one per camera and hand it around.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

struct CameraView {
    Vector3 position;
    Quaternion rotation;
    // Half the view height in world units.
    float orthographicSize = 5;
    // The output in pixels (the screen or the camera's target).
    float width = 1, height = 1;
    // The aspect the view is framed with; 0 takes width / height. A frame buffer that is not the size the
    // game believes the screen to be shows the screen's framing stretched, so that what is seen is what
    // touches hit.
    float framingAspect = 0;

    float aspect() const { return framingAspect > 0 ? framingAspect : (height > 0 ? width / height : 1.0f); }
    // Output pixels per world unit, vertically and horizontally (equal unless the framing is stretched).
    float pixelsPerUnit() const { return orthographicSize > 0 ? height / (2 * orthographicSize) : 0.0f; }
    float pixelsPerUnitX() const {
        return orthographicSize > 0 ? width / (2 * orthographicSize * aspect()) : 0.0f;
    }
    Vector2 pixelScale() const { return {pixelsPerUnitX(), pixelsPerUnit()}; }
    // The camera's turn about its view axis, in degrees counter-clockwise.
    float rollDegrees() const;

    // Viewport: x and y from 0 to 1 across the view, y up from the bottom; z is the distance in front of the
    // camera along its view axis.
    Vector3 worldToViewport(Vector3 world) const;
    Vector3 viewportToWorld(Vector3 viewport) const;
    // Output pixels with y down from the top-left, as the Painter draws.
    Vector2 worldToPixel(Vector3 world) const;
    // Output pixels with y up from the bottom-left, as input reports touches.
    Vector3 viewportToScreen(Vector3 v) const { return {v.x * width, v.y * height, v.z}; }
    Vector3 screenToViewport(Vector3 s) const {
        return {width > 0 ? s.x / width : 0.0f, height > 0 ? s.y / height : 0.0f, s.z};
    }
};

} // namespace engine
