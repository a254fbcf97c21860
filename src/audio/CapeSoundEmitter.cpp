/*
 * Requests capeSFX as a one-shot at the object's own position, and does nothing when the path is
 * empty or there is no sound manager.
 */
#include "audio/CapeSoundEmitter.h"

#include "audio/FMODSoundManager.h"
#include "platform/data/Registry.h"

VELUN_REGISTER_TYPE(CapeSoundEmitter, engine::Component) {
    type.field("capeSFX", &CapeSoundEmitter::capeSFX).op("PlaySFX_Cape", &CapeSoundEmitter::PlaySFX_Cape);
}

void CapeSoundEmitter::PlaySFX_Cape() {
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (capeSFX.empty() || !sound) return;
    sound->PlayOneShot(capeSFX, transform().position());
}
