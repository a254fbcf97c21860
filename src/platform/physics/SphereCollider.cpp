/*
 * Works out the sphere's bounds in world space from its local centre, its radius and its object's
 * scale.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/data/Registry.h"

#include <algorithm>
#include <cmath>

namespace engine {

VELUN_REGISTER_TYPE(SphereCollider, Collider3D) {
    type.field("radius", &SphereCollider::radius);
}

Bounds3D SphereCollider::worldBounds() const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    Bounds3D b;
    b.sphere = true;
    b.center = t.TransformPoint(center);
    // Absolute values keep the radius positive under mirroring: 0.5 at scale (1, -3, 2) gives 1.5.
    b.radius = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return b;
}

} // namespace engine
