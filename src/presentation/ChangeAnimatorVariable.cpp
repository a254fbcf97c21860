/*
 * Turns a state's enter or exit into one change on the animator, configured entirely by the
 * registered fields. The two callbacks filter by eventType and hand over to act, which picks the
 * target by variableType. For numbers, act reads the current parameter, lets Apply compute the new
 * value and writes it back only on success. Bool, Trigger and Function ignore operationType.
 */
#include "presentation/ChangeAnimatorVariable.h"

#include "platform/animation/Animator.h"
#include "platform/animation/OperationMessage.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/OpArg.h"
#include "platform/data/Registry.h"

void ChangeAnimatorVariable::OnStateEnter(engine::Animator& anim) {
    // Excluding only the opposite event means that a value other than Enter or Exit acts on both.
    if (eventType != AnimationEventType::Exit) act(anim);
}

void ChangeAnimatorVariable::OnStateExit(engine::Animator& anim) {
    if (eventType != AnimationEventType::Enter) act(anim);
}

namespace {

// Shared by both Apply overloads so that int and float follow the same rules. With current 7 and
// operand 2, Set gives 2, Add 9, Sub 5, Mult 14, and Div 3 for ints or 3.5 for floats. When the
// result is false, out is left untouched.
template <class T> bool applyOperation(OperationType op, T current, T operand, T& out) {
    switch (op) {
    case OperationType::Set:
        out = operand;
        return true;
    case OperationType::Add:
        out = current + operand;
        return true;
    case OperationType::Sub:
        out = current - operand;
        return true;
    case OperationType::Mult:
        out = current * operand;
        return true;
    case OperationType::Div:
        // Integer division by zero is undefined in C++, and a float one would put an infinity or
        // NaN into the parameter.
        if (operand == 0) return false;
        out = current / operand; // for ints, C++ truncates toward zero
        return true;
    }
    return false;
}

} // namespace

bool ChangeAnimatorVariable::Apply(OperationType op, int current, int operand, int& out) {
    return applyOperation(op, current, operand, out);
}

bool ChangeAnimatorVariable::Apply(OperationType op, float current, float operand, float& out) {
    return applyOperation(op, current, operand, out);
}

void ChangeAnimatorVariable::act(engine::Animator& anim) {
    switch (variableType) {
    case AnimationVariableType::Bool:
        anim.SetBool(variableName, newBoolValue);
        break;
    case AnimationVariableType::Int: {
        int v = 0;
        // On failure the parameter keeps its value; v is never written.
        if (Apply(operationType, anim.GetInteger(variableName), newIntValue, v))
            anim.SetInteger(variableName, v);
        else
            anim.engine().log().warn("ChangeAnimatorVariable on " + anim.name() + ": \"" + variableName +
                                     "\" divided by zero; skipped");
        break;
    }
    case AnimationVariableType::Float: {
        float v = 0;
        if (Apply(operationType, anim.GetFloat(variableName), newFloatValue, v))
            anim.SetFloat(variableName, v);
        else
            anim.engine().log().warn("ChangeAnimatorVariable on " + anim.name() + ": \"" + variableName +
                                     "\" divided by zero; skipped");
        break;
    }
    case AnimationVariableType::Trigger:
        // newBoolValue plays no part here; resetTrigger alone chooses between clearing and
        // setting.
        if (resetTrigger)
            anim.ResetTrigger(variableName);
        else
            anim.SetTrigger(variableName);
        break;
    case AnimationVariableType::Function:
        // Here variableName is the name of an operation, sent with an empty argument. A result of
        // 0 is taken to mean that nothing received it.
        if (engine::OperationMessage::Send(anim.gameObject(), variableName, engine::OpArg{}) == 0)
            anim.engine().log().error("ChangeAnimatorVariable on " + anim.name() + ": no component has \"" +
                                      variableName + "\"");
        break;
    }
}

VELUN_REGISTER_TYPE(ChangeAnimatorVariable, engine::AnimatorStateBehaviour) {
    type.field("eventType", &ChangeAnimatorVariable::eventType)
        .field("variableType", &ChangeAnimatorVariable::variableType)
        .field("operationType", &ChangeAnimatorVariable::operationType)
        .field("variableName", &ChangeAnimatorVariable::variableName)
        .field("newBoolValue", &ChangeAnimatorVariable::newBoolValue)
        .field("newIntValue", &ChangeAnimatorVariable::newIntValue)
        .field("newFloatValue", &ChangeAnimatorVariable::newFloatValue)
        .field("resetTrigger", &ChangeAnimatorVariable::resetTrigger);
}
