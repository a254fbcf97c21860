#pragma once
// Moves its object along the curves of a chain of path roots, one curve per DoNextCurveInPath, stepping at
// the end of each frame and slowing down over the curve's last segment. Raises name + "PathDone" after a
// curve and name + "AllPathsDone" after a path's last curve.
#include "presentation/CurvePathFollower.h"

class FollowCurvePath : public CurvePathFollower {
public:
    float tParam = 0;
    float speedModifier = 0.4f;
    float triggerDecelerate = 0.65f;
    float decelerateVelocity = 1.5f;
    float original_speedModifier = 0.4f;

    void Awake() override;
    void DoNextCurveInPath();

private:
    engine::Routine travel();
    engine::Routine routine_;
};
