/*
 * Copies the positions of a list of scene objects into a line renderer on each update once start
 * is set. When an entry no longer resolves, the rope splits: this component keeps the points
 * before it, and a clone of the template takes those after it and runs the same update itself.
 */
#include "input/LineRopeController.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/SceneObject.h"

void LineRopeController::Start() {
    lineRenderer = GetComponent<engine::LineRenderer>();
    if (engine::LineRenderer* line = lineRenderer.get())
        line->setPositionCount(static_cast<int>(points.size()));
}

void LineRopeController::Update() {
    engine::LineRenderer* line = lineRenderer.get();
    if (!start || !line) return;
    // Both bounds are needed, since the renderer's count and the list's size are set separately.
    for (int i = 0; i < line->positionCount() && i < static_cast<int>(points.size()); ++i) {
        if (engine::SceneObject* p = points[static_cast<size_t>(i)].get()) {
            line->SetPosition(i, p->transform().position());
            continue;
        }
        // Point i is gone: this line ends before it, a new one carries the points after it.
        line->setPositionCount(i);
        engine::SceneObject* clone = engine().Instantiate(lineRopeTemplate);
        LineRopeController* rest = clone ? clone->GetComponent<LineRopeController>() : nullptr;
        if (clone && !rest)
            engine().log().warn("LineRopeController: template " + lineRopeTemplate +
                                " has no LineRopeController");
        // With five points and index 2 gone, this line keeps 0 and 1, the clone gets 3 and 4, and
        // the missing one is dropped.
        const auto cut = points.begin() + i;
        if (rest) {
            rest->points.assign(cut + 1, points.end());
            rest->lineRenderer = clone->GetComponent<engine::LineRenderer>();
            if (engine::LineRenderer* restLine = rest->lineRenderer.get())
                restLine->setPositionCount(static_cast<int>(rest->points.size()));
            // Set last, once the clone has its points, renderer and count, because its Update does
            // nothing before this.
            rest->start = true;
        }
        // The tail goes even when no clone could be made. The loop must then stop, as a further
        // gap is found by the clone in its own update.
        points.erase(cut, points.end());
        break;
    }
}

VELUN_REGISTER_TYPE(LineRopeController, engine::Component) {
    type.field("points", &LineRopeController::points)
        .field("start", &LineRopeController::start)
        .field("lineRopeTemplate", &LineRopeController::lineRopeTemplate);
}
