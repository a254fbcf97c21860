/*
 * Raises the sprite's alpha by a fixed step per Update until it passes the goal, then destroys
 * this component and leaves the object in place. Awake prepares the goal and the starting alpha;
 * OnEnable starts the fade at once or after a random delay, but plays the sound immediately either
 * way.
 */
#include "presentation/AppearOpacity.h"

#include "audio/FMODSoundManager.h"
#include "core/EventManager.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/math/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/World.h"
#include "platform/services/Device.h"

void AppearOpacity::Awake() {
    eventName_ = name() + std::string(ToText(EventKey_AppearOpacity::AppearDone));
    sprRenderer = GetComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* s = sprRenderer.get()) {
        // The authored alpha has to be read before the next line overwrites it. Without a sprite,
        // goal_opacity keeps its configured value.
        goal_opacity = s->color.a;
        s->color.a = opacity;
        // At a target of 40 frames a second or less the step doubles: 0.005 becomes 0.01, so 0 to
        // 1 takes about 100 frames instead of 200.
        if (considerMobileDevice && engine().device().targetFrameRate() <= 40) factor_opacity *= 2;
    }
}

void AppearOpacity::OnEnable() {
    if (allowRandom)
        Invoke("TriggerAppear", engine().random().Range(minValue, maxValue));
    else
        disappear = true;
    playSound();
}

void AppearOpacity::playSound() {
    if (appears_sound.empty()) return;
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(appears_sound, engine::Vector3{});
}

void AppearOpacity::TriggerAppear() {
    disappear = true;
}

void AppearOpacity::StopAndDestroy() {
    disappear = false;
    world().Destroy(this);
}

void AppearOpacity::Update() {
    if (!disappear) return;
    if (opacity > goal_opacity) {
        StopAndDestroy();
        return;
    }
    // Fires up to 0.05 before the goal, about ten frames early at the default step. The flag is
    // cleared first, so the event is raised once.
    if (opacity >= goal_opacity - 0.05f && isEventKey_AppearDone) {
        isEventKey_AppearDone = false;
        EventManager::TriggerEvent(eventName_);
    }
    opacity += factor_opacity;
    if (engine::SpriteRenderer* s = sprRenderer.get()) s->color.a = opacity;
}

VELUN_REGISTER_TYPE(AppearOpacity, engine::Component) {
    using C = AppearOpacity;
    type.field("isEventKey_AppearDone", &C::isEventKey_AppearDone)
        .field("opacity", &C::opacity)
        .field("disappear", &C::disappear)
        .field("goal_opacity", &C::goal_opacity)
        .field("factor_opacity", &C::factor_opacity)
        .field("considerMobileDevice", &C::considerMobileDevice)
        .field("allowRandom", &C::allowRandom)
        .field("minValue", &C::minValue)
        .field("maxValue", &C::maxValue)
        .field("appears_sound", &C::appears_sound)
        .op("TriggerAppear", &C::TriggerAppear)
        .op("StopAndDestroy", &C::StopAndDestroy);
}
