/*
 * Each of the two calls requests its own one-shot at the object's current position. They share no
 * state, so they may come in any order or repeat.
 */
#include "audio/CloudDissapearSoundEmitter.h"

#include "audio/FMODSoundManager.h"
#include "platform/data/Registry.h"

VELUN_REGISTER_TYPE(CloudDissapearSoundEmitter, engine::Component) {
    type.field("cloudDissapearSFX", &CloudDissapearSoundEmitter::cloudDissapearSFX)
        .field("regenerateSFX", &CloudDissapearSoundEmitter::regenerateSFX)
        .op("PlayDissapearSFX", &CloudDissapearSoundEmitter::PlayDissapearSFX)
        .op("PlayRegenerateSFX", &CloudDissapearSoundEmitter::PlayRegenerateSFX);
}

void CloudDissapearSoundEmitter::PlayDissapearSFX() {
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    // An empty path has to be caught here, because PlayOneShot hands whatever it gets to the audio
    // engine.
    if (cloudDissapearSFX.empty() || !sound) return;
    sound->PlayOneShot(cloudDissapearSFX, transform().position());
}

void CloudDissapearSoundEmitter::PlayRegenerateSFX() {
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (regenerateSFX.empty() || !sound) return;
    sound->PlayOneShot(regenerateSFX, transform().position());
}
