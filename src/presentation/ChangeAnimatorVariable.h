#pragma once
// A state behaviour that changes one animator parameter (or calls an operation by name on the animator's
// object) when its state is entered or left. It keeps no state between calls.
#include "platform/animation/AnimatorStateBehaviour.h"
#include "presentation/AnimationEventType.h"
#include "presentation/AnimationVariableType.h"
#include "presentation/OperationType.h"

#include <string>

class ChangeAnimatorVariable : public engine::AnimatorStateBehaviour {
public:
    AnimationEventType eventType = AnimationEventType::Enter;
    AnimationVariableType variableType = AnimationVariableType::Bool;
    OperationType operationType = OperationType::Set;
    std::string variableName;
    bool newBoolValue = false;
    int newIntValue = 0;
    float newFloatValue = 0;
    bool resetTrigger = false;

    void OnStateEnter(engine::Animator& anim) override;
    void OnStateExit(engine::Animator& anim) override;

    // The value an Int or Float operation forms from `current`; false when it must be skipped (a division
    // by zero).
    static bool Apply(OperationType op, int current, int operand, int& out);
    static bool Apply(OperationType op, float current, float operand, float& out);

private:
    void act(engine::Animator& anim);
};
