#include "presentation/FollowCurvePath_Cinematic.h"

#include "platform/data/Registry.h"

void FollowCurvePath_Cinematic::OnEnable() {
    StartCoroutine(endOfFrames(++generation_));
}

void FollowCurvePath_Cinematic::OnDisable() {
    ++generation_;
}

// One routine per switch-on; an older one sees the generation move on and ends.
engine::Routine FollowCurvePath_Cinematic::endOfFrames(unsigned generation) {
    while (generation == generation_) {
        co_await engine::WaitForEndOfFrame{};
        if (generation != generation_ || !isActiveAndEnabled()) break;
        step();
    }
}

void FollowCurvePath_Cinematic::DoNextCurveInPath() {
    if (setUpNextCurve()) tParam = 0;
}

void FollowCurvePath_Cinematic::step() {
    const int segments = static_cast<int>(route.size());
    if (currentRoute >= segments) return;
    place(tParam);
    // The cinematic lands each segment on exactly 1; anything short of it is still on the way.
    if (tParam != 1.0f) return;
    tParam = 0;
    ++currentRoute;
    if (currentRoute < segments)
        loadSegment(currentRoute);
    else
        setEnabled(false);
}

VELUN_REGISTER_TYPE(FollowCurvePath_Cinematic, CurvePathFollower) {
    type.field("tParam", &FollowCurvePath_Cinematic::tParam)
        .op("DoNextCurveInPath", &FollowCurvePath_Cinematic::DoNextCurveInPath);
}
