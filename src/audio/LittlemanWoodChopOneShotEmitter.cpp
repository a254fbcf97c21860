/*
 * Requests chopSound as a one-shot at the origin, whatever the object's own position, and does
 * nothing when there is no sound manager.
 */
#include "audio/LittlemanWoodChopOneShotEmitter.h"

#include "audio/FMODSoundManager.h"
#include "platform/data/Registry.h"

VELUN_REGISTER_TYPE(LittlemanWoodChopOneShotEmitter, engine::Component) {
    type.field("chopSound", &LittlemanWoodChopOneShotEmitter::chopSound)
        .op("PlayChopSound", &LittlemanWoodChopOneShotEmitter::PlayChopSound);
}

void LittlemanWoodChopOneShotEmitter::PlayChopSound() {
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (!sound) return;
    sound->PlayOneShot(chopSound, engine::Vector3());
}
