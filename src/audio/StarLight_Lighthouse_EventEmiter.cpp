/*
 * Registers a sound path and an operation that plays it as a one-shot at the world origin; without
 * a sound manager the call returns silently.
 */
#include "audio/StarLight_Lighthouse_EventEmiter.h"

#include "audio/FMODSoundManager.h"
#include "platform/data/Registry.h"

VELUN_REGISTER_TYPE(StarLight_Lighthouse_EventEmiter, engine::Component) {
    type.field("lightUpSFX", &StarLight_Lighthouse_EventEmiter::lightUpSFX)
        .op("PlayLightUSFX", &StarLight_Lighthouse_EventEmiter::PlayLightUSFX);
}

void StarLight_Lighthouse_EventEmiter::PlayLightUSFX() {
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (!sound) return;
    sound->PlayOneShot(lightUpSFX, engine::Vector3());
}
