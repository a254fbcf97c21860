/*
 * Registers a sound path and an operation that plays it as a one-shot at the world origin, not at
 * the object. Without a sound manager the call does nothing.
 */
#include "audio/RememberPlanFmodSoundEmitter.h"

#include "audio/FMODSoundManager.h"
#include "platform/data/Registry.h"

VELUN_REGISTER_TYPE(RememberPlanFmodSoundEmitter, engine::Component) {
    type.field("rememberPlanSound", &RememberPlanFmodSoundEmitter::rememberPlanSound)
        .op("PlayRememberPlantSound", &RememberPlanFmodSoundEmitter::PlayRememberPlantSound);
}

void RememberPlanFmodSoundEmitter::PlayRememberPlantSound() {
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (!sound) return;
    sound->PlayOneShot(rememberPlanSound, engine::Vector3());
}
