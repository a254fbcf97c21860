/*
 * Walks a hierarchy of paths, curves, segments and control points, holding one level of each in
 * lists. fillCurves must run before setUpNextCurve, which loads the first segment through
 * loadSegment; place then moves the object using the loaded points.
 */
#include "presentation/CurvePathFollower.h"

#include "core/EventKeys.h"
#include "input/InputController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "presentation/CurveSegment.h"

void CurvePathFollower::Awake() {
    currentCurveInPath = 0;
    if (isEventKey_PathDone) eventKey_PathDone = name() + std::string(ToText(EventKey_FollowCurve::PathDone));
    if (isEventKey_AllPathDone)
        eventKey_AllPathsDone = name() + std::string(ToText(EventKey_FollowCurve::AllPathsDone));
    fillCurves();
}

void CurvePathFollower::fillCurves() {
    curvesInPath.clear();
    const int count = static_cast<int>(Paths.size());
    if (currentPath < 0 || currentPath >= count) {
        // With three paths, index 3 is the quiet end, while 4 or -1 warns; an empty Paths warns
        // even at index 0.
        if (currentPath != count || count == 0)
            engine().log().warn(std::string(kind_) + " " + name() + ": path " + std::to_string(currentPath) +
                                " outside Paths (" + std::to_string(count) + ")");
        return;
    }
    engine::SceneObject* root = Paths[static_cast<size_t>(currentPath)].get();
    if (!root) {
        engine().log().warn(std::string(kind_) + " " + name() + ": path " + std::to_string(currentPath) +
                            " is empty");
        return;
    }
    CurveSegment::Children(&root->transform(), curvesInPath);
}

bool CurvePathFollower::setUpNextCurve() {
    // Comes before the check, so interaction is disabled even when no curve is left.
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    if (currentCurveInPath < 0 || currentCurveInPath >= static_cast<int>(curvesInPath.size())) return false;
    engine::SceneObject* curve = curvesInPath[static_cast<size_t>(currentCurveInPath)].get();
    CurveSegment::Children(curve ? &curve->transform() : nullptr, route);
    currentRoute = 0;
    // From here on the index names the curve to set up next, not the one running.
    ++currentCurveInPath;
    loadSegment(0);
    return true;
}

void CurvePathFollower::loadSegment(int index) {
    // Cleared first, so a bad index or a missing segment leaves no old points and place returns
    // false.
    routePoints.clear();
    if (index < 0 || index >= static_cast<int>(route.size())) return;
    if (engine::SceneObject* seg = route[static_cast<size_t>(index)].get())
        CurveSegment::Children(&seg->transform(), routePoints);
}

bool CurvePathFollower::place(float t) {
    if (!CurveSegment::Evaluate(routePoints, t, starPosition)) return false;
    transform().setPosition(starPosition);
    return true;
}

VELUN_REGISTER_TYPE(CurvePathFollower, engine::Component) {
    using C = CurvePathFollower;
    type.field("isEventKey_PathDone", &C::isEventKey_PathDone)
        .field("isEventKey_AllPathDone", &C::isEventKey_AllPathDone)
        .field("Paths", &C::Paths)
        .field("currentPath", &C::currentPath);
}
