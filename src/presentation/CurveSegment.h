#pragma once
// Reads the layout shared by the curve followers: a path root holds curves, a curve holds segments, a
// segment's first four children are the control points of one cubic Bezier, read where they are now.
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

class CurveSegment {
public:
    // The cubic through four points at t (not clamped: past 1 it goes on along the cubic).
    static engine::Vector3 Bezier(const engine::Vector3& p0, const engine::Vector3& p1,
                                  const engine::Vector3& p2, const engine::Vector3& p3, float t);
    // The children of `parent`, in order, into `out` (emptied first); nothing for a missing parent.
    static void Children(const engine::Transform* parent, std::vector<engine::Ref<engine::SceneObject>>& out);
    // B(t) of the segment whose control points are `points`; false (and `out` untouched) when fewer than
    // four of them still exist.
    static bool Evaluate(const std::vector<engine::Ref<engine::SceneObject>>& points, float t,
                         engine::Vector3& out);
};
