#pragma once
// Places a shape or an image on screen: screen = position + rotate(scale * flip(local - pivot)).
// Screen pixels, y down; rotation is in degrees, counter-clockwise as seen, like the world's angles.
#include "platform/math/Vector2.h"

namespace engine {

struct DrawTransform {
    Vector2 position{};  // where the pivot lands, in screen pixels
    float rotation = 0;  // degrees, counter-clockwise as seen on screen
    Vector2 scale{1, 1}; // applied in local space, before the rotation
    Vector2 pivot{};     // local point that the shape turns, scales and mirrors about
    bool flipX = false;  // mirror left-right about the pivot
    bool flipY = false;  // mirror top-bottom about the pivot

    static DrawTransform at(Vector2 p, float rotationDeg = 0, Vector2 s = {1, 1}) {
        DrawTransform t;
        t.position = p;
        t.rotation = rotationDeg;
        t.scale = s;
        return t;
    }
};

} // namespace engine
