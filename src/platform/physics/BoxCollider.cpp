/*
 * Exposes the box's size as a registered field and computes the axis-aligned world bounds that
 * enclose it.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/data/Registry.h"

#include <cmath>

namespace engine {

VELUN_REGISTER_TYPE(BoxCollider, Collider3D) {
    type.field("size", &BoxCollider::size);
}

Bounds3D BoxCollider::worldBounds() const {
    const Transform& t = transform();
    Bounds3D b;
    b.center = t.TransformPoint(center);
    Vector3 s = t.lossyScale();
    // fabs keeps the half sizes positive under mirrored (negative) scale; Collider3D::overlaps
    // needs that for its box limits.
    Vector3 h{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
    // The extent of the turned box along each world axis.
    Quaternion q = t.rotation();
    Vector3 ax = q * Vector3(1, 0, 0), ay = q * Vector3(0, 1, 0), az = q * Vector3(0, 0, 1);
    // Each world axis sums what the three turned box axes reach along it. A 2 x 2 x 2 box turned
    // 45 degrees about z reaches 0.707 + 0.707 = 1.414 in x and y, and 1 in z.
    b.halfSize = {std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z,
                  std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z,
                  std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z};
    return b;
}

} // namespace engine
