/*
 * Plays the sign-in state on an animator: once whenever the component is enabled, and later only
 * when UpdateState brings a state that differs from the stored one.
 */
#include "core/ColorSetting.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/services/Preferences.h"

void ColorSetting::OnEnable() {
    // A stored 1 fires the signed-in trigger even while isStateActivated is still false, and the
    // flag itself is left unchanged.
    if (isStateActivated || engine().prefs().GetInt("hasUserTriedSignIn", 0) == 1)
        if (engine::Animator* a = anim.get()) a->SetTrigger(state);
}

void ColorSetting::UpdateState(bool newStateCondition) {
    if (newStateCondition == isStateActivated) return;
    if (engine::Animator* a = anim.get()) a->SetTrigger(newStateCondition ? state : "Not" + state);
    isStateActivated = newStateCondition;
}

VELUN_REGISTER_TYPE(ColorSetting, engine::Component) {
    type.field("state", &ColorSetting::state)
        .field("isStateActivated", &ColorSetting::isStateActivated)
        .field("anim", &ColorSetting::anim)
        .op("UpdateState", &ColorSetting::UpdateState);
}
