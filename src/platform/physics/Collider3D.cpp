/*
 * Tests world bounds of 3D colliders against each other and enters enabled colliders in the volume
 * set held by the physics object. Bounds are either a sphere or an axis-aligned box, and overlaps
 * picks its test from that pair.
 */
#include "platform/physics/Collider3D.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/TriggerVolumes3D.h"

#include <algorithm>
#include <cmath>

namespace engine {

VELUN_REGISTER_TYPE(Collider3D, Component) {
    type.field("isTrigger", &Collider3D::isTrigger).field("center", &Collider3D::center);
}

// The result does not depend on argument order, and bounds that just touch count as overlapping.
bool Collider3D::overlaps(const Bounds3D& a, const Bounds3D& b) {
    if (a.sphere && b.sphere) {
        float r = a.radius + b.radius;
        return (a.center - b.center).sqrMagnitude() <= r * r;
    }
    if (!a.sphere && !b.sphere) {
        // Boxes overlap only if their extents meet on all three axes.
        return std::fabs(a.center.x - b.center.x) <= a.halfSize.x + b.halfSize.x &&
               std::fabs(a.center.y - b.center.y) <= a.halfSize.y + b.halfSize.y &&
               std::fabs(a.center.z - b.center.z) <= a.halfSize.z + b.halfSize.z;
    }
    const Bounds3D& s = a.sphere ? a : b;
    const Bounds3D& box = a.sphere ? b : a;
    Vector3 lo = box.center - box.halfSize, hi = box.center + box.halfSize;
    // The point of the box nearest the sphere's centre. For a box of half size 1 at the origin and
    // a sphere of radius 2 at (3, 0, 0) it is (1, 0, 0): squared distance 4 against 4, so they
    // touch. std::clamp requires lo <= hi, hence no negative half sizes.
    Vector3 q{std::clamp(s.center.x, lo.x, hi.x), std::clamp(s.center.y, lo.y, hi.y),
              std::clamp(s.center.z, lo.z, hi.z)};
    return (q - s.center).sqrMagnitude() <= s.radius * s.radius;
}

void Collider3D::OnEnable() {
    engine().physics().volumes3D().add(*this);
}
void Collider3D::OnDisable() {
    engine().physics().volumes3D().remove(*this);
}

} // namespace engine
