/*
 * Requests coughSFX as a one-shot at the object's own position, and does nothing when the path is
 * empty or there is no sound manager.
 */
#include "audio/ManSoundEmitter.h"

#include "audio/FMODSoundManager.h"
#include "platform/data/Registry.h"

VELUN_REGISTER_TYPE(ManSoundEmitter, engine::Component) {
    type.field("coughSFX", &ManSoundEmitter::coughSFX).op("PlayCoughSFX", &ManSoundEmitter::PlayCoughSFX);
}

void ManSoundEmitter::PlayCoughSFX() {
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (coughSFX.empty() || !sound) return;
    sound->PlayOneShot(coughSFX, transform().position());
}
