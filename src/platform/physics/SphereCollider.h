#pragma once
// A 3D sphere volume of `radius` around `center`; the largest axis of the object's scale scales it.
#include "platform/physics/Collider3D.h"

namespace engine {

class SphereCollider : public Collider3D {
public:
    float radius = 0.5f;
    Bounds3D worldBounds() const override;
};

} // namespace engine
