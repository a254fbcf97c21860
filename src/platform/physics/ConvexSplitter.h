#pragma once
// Splits a simple polygon outline into convex pieces of a bounded corner count (ear clipping, then merging
// neighbouring pieces while they stay convex), so that polygon colliders can take any outline.
#include "platform/math/Vector2.h"

#include <vector>

namespace engine {

class ConvexSplitter {
public:
    // False when the outline has fewer than three distinct corners, no area, or crosses itself.
    static bool split(const std::vector<Vector2>& outline, int maxCorners,
                      std::vector<std::vector<Vector2>>& out);
    static bool isConvex(const std::vector<Vector2>& poly);
    static float signedArea(const std::vector<Vector2>& poly);
};

} // namespace engine
