#pragma once
// Feedback of a failed drag: the object glides back to where it was created, quickly at first and settling
// softly; taking it up again stops the glide where it is.
#include "presentation/AnimationByCode.h"

class ABC_GlideBack : public AnimationByCode {
public:
    float smoothTime = 0.18f;

    void DoAnimationByCode() override;
    void StopAnimationByCode() override;

private:
    engine::Routine run();
};
