#pragma once
// A half-line from an origin along a direction: what a camera casts through a screen point for picking.
#include "platform/math/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
