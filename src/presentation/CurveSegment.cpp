/*
 * Supplies the stateless curve math and child lookups used by the path and drawing components.
 */
#include "presentation/CurveSegment.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

engine::Vector3 CurveSegment::Bezier(const engine::Vector3& p0, const engine::Vector3& p1,
                                     const engine::Vector3& p2, const engine::Vector3& p3, float t) {
    const float u = 1 - t;
    // The weights sum to 1 for any t; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

void CurveSegment::Children(const engine::Transform* parent,
                            std::vector<engine::Ref<engine::SceneObject>>& out) {
    out.clear();
    if (!parent) return;
    for (engine::Transform* c : parent->children())
        out.emplace_back(&c->gameObject());
}

bool CurveSegment::Evaluate(const std::vector<engine::Ref<engine::SceneObject>>& points, float t,
                            engine::Vector3& out) {
    if (points.size() < 4) return false;
    engine::SceneObject* p[4];
    // All four are checked before out is written; points after the fourth are ignored.
    for (int i = 0; i < 4; ++i)
        if (!(p[i] = points[static_cast<size_t>(i)].get())) return false;
    out = Bezier(p[0]->transform().position(), p[1]->transform().position(), p[2]->transform().position(),
                 p[3]->transform().position(), t);
    return true;
}
