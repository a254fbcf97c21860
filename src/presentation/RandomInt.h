#pragma once
// A state behaviour that draws an int parameter at random: from minValue to maxValue on entering its
// state, from minValue to maxValue - 1 on leaving it.
#include "platform/animation/AnimatorStateBehaviour.h"
#include "presentation/AnimationEventType.h"

#include <string>

class RandomInt : public engine::AnimatorStateBehaviour {
public:
    AnimationEventType eventType = AnimationEventType::Enter;
    std::string variableName;
    int minValue = 0;
    int maxValue = 0;

    void OnStateEnter(engine::Animator& anim) override;
    void OnStateExit(engine::Animator& anim) override;
};
