#pragma once
// Feedback of a failed drag: the object hops up by `limit` and sinks back, one step a frame.
#include "presentation/AnimationByCode.h"

class ABC_VerticalFail : public AnimationByCode {
public:
    float limit = 0.2f;
    float speed = 0.025f; // doubled once at creation
    bool hasPointABeenReached = false;

    void Awake() override;
    void DoAnimationByCode() override;
    void StopAnimationByCode() override;

private:
    engine::Routine run();
};
