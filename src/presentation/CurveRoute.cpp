/*
 * Samples the curve into dots and paints them through a debug draw callback that lives from
 * OnEnable to OnDisable. DotPositions supplies the positions and also decides whether anything is
 * drawn.
 */
#include "presentation/CurveRoute.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/render/CameraView.h"
#include "platform/render/Painter.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Shape.h"
#include "presentation/CurveSegment.h"

void CurveRoute::DotPositions(std::vector<engine::Vector2>& out) const {
    out.clear();
    // A step of zero or less would never get past t = 1 and the loop would not end.
    if (controlPoints.size() < 4 || tParamIncreaser <= 0) return;
    engine::Vector3 p;
    // The end point gets a dot only if the steps land on it: 0.3 gives 0, 0.3, 0.6 and 0.9.
    for (float t = 0; t <= 1; t += tParamIncreaser) {
        if (!CurveSegment::Evaluate(controlPoints, t, p)) return;
        out.push_back({p.x, p.y});
    }
}

void CurveRoute::OnEnable() {
    drawId_ = engine().renderer().addDebugDraw([this](engine::Painter& painter,
                                                      const engine::CameraView& view) {
        std::vector<engine::Vector2> dots;
        DotPositions(dots);
        // At least one dot proves that the first four control points exist, which the unchecked
        // access in pixel relies on.
        if (dots.empty()) return;
        const float radius =
            std::max(2.0f, (view.worldToPixel({sphereSize, 0, 0}) - view.worldToPixel({})).x);
        for (engine::Vector2 d : dots)
            painter.draw(engine::Shape::circle(radius).fill(engine::Color(1, 1, 1, 1)),
                         engine::DrawTransform::at(view.worldToPixel({d.x, d.y, 0})));
        auto pixel = [&](size_t i) { return view.worldToPixel(controlPoints[i]->transform().position()); };
        painter.draw(engine::Shape::line({pixel(0), pixel(1)}, 1).fill(engine::Color(1, 0.8f, 0.2f, 1)));
        painter.draw(engine::Shape::line({pixel(2), pixel(3)}, 1).fill(engine::Color(1, 0.8f, 0.2f, 1)));
    });
}

void CurveRoute::OnDisable() {
    // The callback captures this, so it must not outlive the component.
    engine().renderer().removeDebugDraw(drawId_);
}

VELUN_REGISTER_TYPE(CurveRoute, engine::Component) {
    type.field("controlPoints", &CurveRoute::controlPoints)
        .field("tParamIncreaser", &CurveRoute::tParamIncreaser)
        .field("sphereSize", &CurveRoute::sphereSize);
}
