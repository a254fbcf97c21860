#pragma once
// A polygon collider from an outline of `points` (local space, either winding). A concave or large outline
// is split into convex pieces of at most eight corners; a self-crossing one builds nothing and says so in
// the log.
#include "platform/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    bool describe(ColliderShape& out) const override;

private:
    // The split is cached: it only changes with the points.
    mutable std::vector<Vector2> splitFor_;
    mutable std::vector<std::vector<Vector2>> pieces_;
    mutable bool splitOk_ = false;
    mutable bool reported_ = false;
};

} // namespace engine
