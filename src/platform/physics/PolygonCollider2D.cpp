/*
 * Turns the outline into convex pieces for the physics world, splitting again only when a point
 * has changed and otherwise using the cached result.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/ConvexSplitter.h"

namespace engine {

VELUN_REGISTER_TYPE(PolygonCollider2D, Collider2D) {
    type.field("points", &PolygonCollider2D::points);
}

bool PolygonCollider2D::describe(ColliderShape& out) const {
    bool same = splitFor_.size() == points.size();
    for (size_t i = 0; same && i < points.size(); ++i)
        same = splitFor_[i].x == points[i].x && splitFor_[i].y == points[i].y;
    if (!same) {
        splitFor_ = points;
        splitOk_ = ConvexSplitter::split(points, 8, pieces_);
        // A changed outline re-arms the warning, so a bad one is logged once until its points
        // change again.
        reported_ = false;
    }
    if (!splitOk_) {
        if (!reported_)
            engine().log().warn("PolygonCollider2D on " + name() +
                                ": the outline crosses itself or has no area; no shape built");
        reported_ = true;
        return false;
    }
    out.circle = false;
    out.pieces = pieces_;
    // The offset is added to the copy in `out`, so pieces_ stays free of it and repeated calls
    // don't add it up.
    for (auto& piece : out.pieces)
        for (Vector2& p : piece)
            p += offset;
    return true;
}

} // namespace engine
