#pragma once
// A 3D box volume of `size` around `center`; a turned box is bounded by its axis-aligned extent.
#include "platform/physics/Collider3D.h"

namespace engine {

class BoxCollider : public Collider3D {
public:
    Vector3 size{1, 1, 1};
    Bounds3D worldBounds() const override;
};

} // namespace engine
