/*
 * Registers the radius field and describes the collider as a circle in local space, before scale.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/data/Registry.h"

namespace engine {

VELUN_REGISTER_TYPE(CircleCollider2D, Collider2D) {
    type.field("radius", &CircleCollider2D::radius);
}

bool CircleCollider2D::describe(ColliderShape& out) const {
    out.circle = true;
    out.center = offset;
    // A negative radius counts by its size, so -0.5 and 0.5 describe the same circle.
    out.radius = radius < 0 ? -radius : radius;
    return true;
}

} // namespace engine
