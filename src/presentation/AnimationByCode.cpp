/*
 * Saves the starting position and keeps the handle of the single coroutine that a derived
 * animation runs. A subclass overriding Awake must call this one, or original_position stays zero.
 */
#include "presentation/AnimationByCode.h"

#include "platform/data/Registry.h"

#include <utility>

void AnimationByCode::Awake() {
    original_position = transform().position();
}

void AnimationByCode::Restart(engine::Routine animation) {
    Halt();
    routine_ = StartCoroutine(std::move(animation));
}

void AnimationByCode::Halt() {
    if (routine_.valid()) StopCoroutine(routine_);
    // With the handle cleared, a second Halt has nothing to stop.
    routine_ = {};
}

VELUN_REGISTER_TYPE(AnimationByCode, engine::Component) {
    type.field("eventKey", &AnimationByCode::eventKey)
        .field("hasBeenTriggered", &AnimationByCode::hasBeenTriggered)
        .op("DoAnimationByCode", &AnimationByCode::DoAnimationByCode)
        .op("StopAnimationByCode", &AnimationByCode::StopAnimationByCode);
}
