/*
 * Lowers the sprite's alpha by a fixed amount per update once disappear is set, then destroys the
 * object. The flag comes from the loaded field, a direct TriggerAppear call or the random delay
 * begun in OnEnable.
 */
#include "presentation/DisappearOpacity.h"

#include "audio/FMODSoundManager.h"
#include "core/EventManager.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/math/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/World.h"
#include "platform/services/Device.h"

void DisappearOpacity::Awake() {
    eventName_ = name() + std::string(ToText(EventKey_DisappearOpacity::DisappDone));
}

void DisappearOpacity::OnEnable() {
    spr = GetComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* s = spr.get()) aux_color = s->color;
    if (allowRandom) Invoke("TriggerAppear", engine().random().Range(minValue, maxValue));
    // The sound plays at switch-on, even if the fade itself starts later.
    if (!disappears_sound.empty())
        if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
            sound->PlayOneShot(disappears_sound, engine::Vector3{});
    // Kept as the game has always done it: each switch-on on a low frame rate doubles the rate again.
    if (engine().device().targetFrameRate() <= 40) vel *= 2;
}

void DisappearOpacity::TriggerAppear() {
    disappear = true;
}

void DisappearOpacity::Update() {
    engine::SpriteRenderer* s = spr.get();
    // The pending check keeps the done event from being raised again while destruction is
    // outstanding.
    if (!disappear || !s || gameObject().destroyPending()) return;
    // Alpha has to drop below zero first: from 0.5 at a rate of 0.25 it goes 0.25, 0, -0.25, and
    // the fourth update destroys the object.
    if (aux_color.a >= 0) {
        aux_color.a -= vel;
        s->color = aux_color;
        return;
    }
    if (isEventKey_DissapearDone) EventManager::TriggerEvent(eventName_);
    world().Destroy(&gameObject());
}

VELUN_REGISTER_TYPE(DisappearOpacity, engine::Component) {
    using C = DisappearOpacity;
    type.field("isEventKey_DissapearDone", &C::isEventKey_DissapearDone)
        .field("vel", &C::vel)
        .field("disappear", &C::disappear)
        .field("allowRandom", &C::allowRandom)
        .field("minValue", &C::minValue)
        .field("maxValue", &C::maxValue)
        .field("disappears_sound", &C::disappears_sound)
        .op("TriggerAppear", &C::TriggerAppear);
}
