#pragma once
// Places its object on the running segment of a curve at the progress `tParam` that a cinematic animates;
// the cinematic ends each segment by setting exactly 1. Steps at the end of each frame while switched on,
// and switches itself off after a curve's last segment. Raises no events.
#include "presentation/CurvePathFollower.h"

class FollowCurvePath_Cinematic : public CurvePathFollower {
public:
    float tParam = 0;

    FollowCurvePath_Cinematic() { kind_ = "FollowCurvePath_Cinematic"; }
    void OnEnable() override;
    void OnDisable() override;
    void DoNextCurveInPath();

private:
    void step();
    engine::Routine endOfFrames(unsigned generation);
    unsigned generation_ = 0;
};
