#include "presentation/AnimationByCode.h"

#include "platform/data/Registry.h"

void AnimationByCode::Awake() {
    original_position = transform().position();
}

VELUN_REGISTER_TYPE(AnimationByCode, engine::Component) {
    type.op("DoAnimationByCode", &AnimationByCode::DoAnimationByCode)
        .op("StopAnimationByCode", &AnimationByCode::StopAnimationByCode);
}
