/*
 * Writes a random integer into the animator parameter named by variableName when the state is
 * entered or left; eventType decides which of the two callbacks acts.
 */
#include "presentation/RandomInt.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/math/Random.h"

void RandomInt::OnStateEnter(engine::Animator& anim) {
    if (eventType == AnimationEventType::Exit) return;
    // The integer Range leaves out its upper bound, so the + 1 lets maxValue itself be drawn.
    anim.SetInteger(variableName, anim.engine().random().Range(minValue, maxValue + 1));
}

void RandomInt::OnStateExit(engine::Animator& anim) {
    if (eventType == AnimationEventType::Enter) return;
    // An empty range on leaving (maxValue not above minValue) gives minValue.
    anim.SetInteger(variableName, anim.engine().random().Range(minValue, maxValue));
}

VELUN_REGISTER_TYPE(RandomInt, engine::AnimatorStateBehaviour) {
    type.field("eventType", &RandomInt::eventType)
        .field("variableName", &RandomInt::variableName)
        .field("minValue", &RandomInt::minValue)
        .field("maxValue", &RandomInt::maxValue);
}
