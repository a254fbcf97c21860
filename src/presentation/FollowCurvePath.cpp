/*
 * A coroutine advances tParam from 0 to 1 on each segment of the current route and places the
 * object by it, loading the next segment in between. DoNextCurveInPath prepares the curve and
 * starts that coroutine, and the route, the indices and the control points are shared with the
 * base class. The speed is working state that the last segment lowers, so it is restored before
 * each curve.
 */
#include "presentation/FollowCurvePath.h"

#include "core/EventManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"

#include <algorithm>

void FollowCurvePath::Awake() {
    // Keeps the configured speed, which travel later overwrites in speedModifier.
    original_speedModifier = speedModifier;
    CurvePathFollower::Awake();
}

void FollowCurvePath::DoNextCurveInPath() {
    // A call during a curve abandons the rest of it.
    if (routine_.valid()) StopCoroutine(routine_);
    // With no further curve nothing starts, though a running one has already been stopped above.
    if (!setUpNextCurve()) return;
    speedModifier = original_speedModifier;
    routine_ = StartCoroutine(travel());
}

engine::Routine FollowCurvePath::travel() {
    const int segments = static_cast<int>(route.size());
    while (currentRoute < segments) {
        tParam = 0;
        if (routePoints.size() < 4) {
            engine().log().warn("FollowCurvePath " + name() + ": segment " + std::to_string(currentRoute) +
                                " has fewer than four control points; skipped");
            // Makes the inner loop end at once, so the object stays where it is and the next
            // segment follows in the same frame.
            tParam = 1;
        }
        const bool last = currentRoute == segments - 1;
        while (tParam < 1) {
            const float dt = engine().time().deltaTime();
            // Eases the speed towards 0.01, not 0, so tParam keeps growing and the curve can end.
            // From 0.4 with dt 0.02 and a rate of 1.5 the step is 0.03, giving 0.3883. The cap at
            // 1 stops a long frame from overshooting 0.01.
            if (last && tParam >= triggerDecelerate && speedModifier >= 0.01f)
                speedModifier += (0.01f - speedModifier) * std::min(1.0f, dt * decelerateVelocity);
            tParam += dt * speedModifier;
            place(tParam);
            co_await engine::WaitForEndOfFrame{};
        }
        ++currentRoute;
        if (currentRoute < segments) loadSegment(currentRoute);
    }
    const bool curvesRemain = currentCurveInPath < static_cast<int>(curvesInPath.size());
    if (isEventKey_PathDone && curvesRemain) {
        EventManager::TriggerEvent(eventKey_PathDone);
    } else if (isEventKey_AllPathDone && !curvesRemain) {
        EventManager::TriggerEvent(eventKey_AllPathsDone);
        ++currentPath;
        currentCurveInPath = 0;
        // Past the last root nothing is left to run.
        fillCurves();
    }
}

VELUN_REGISTER_TYPE(FollowCurvePath, CurvePathFollower) {
    using C = FollowCurvePath;
    type.field("speedModifier", &C::speedModifier)
        .field("triggerDecelerate", &C::triggerDecelerate)
        .field("decelerateVelocity", &C::decelerateVelocity)
        .op("DoNextCurveInPath", &C::DoNextCurveInPath);
}
