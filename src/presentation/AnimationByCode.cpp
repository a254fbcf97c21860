#include "presentation/AnimationByCode.h"

#include "platform/data/Registry.h"

void AnimationByCode::Awake() {
    original_position = transform().position();
}

VELUN_REGISTER_TYPE(AnimationByCode, engine::Component) {
    type.field("eventKey", &AnimationByCode::eventKey)
        .field("hasBeenTriggered", &AnimationByCode::hasBeenTriggered)
        .op("DoAnimationByCode", &AnimationByCode::DoAnimationByCode)
        .op("StopAnimationByCode", &AnimationByCode::StopAnimationByCode);
}
