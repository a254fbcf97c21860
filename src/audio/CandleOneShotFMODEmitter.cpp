/*
 * Both candle sounds go through PlayCandleOneShot, which plays a path at the object's position at
 * that moment and does nothing when there is no sound manager.
 */
#include "audio/CandleOneShotFMODEmitter.h"

#include "audio/FMODSoundManager.h"
#include "platform/data/Registry.h"

VELUN_REGISTER_TYPE(CandleOneShotFMODEmitter, engine::Component) {
    type.field("turnOnSFX", &CandleOneShotFMODEmitter::turnOnSFX)
        .field("turnOffSFX", &CandleOneShotFMODEmitter::turnOffSFX)
        .op("PlayLitUpSound", &CandleOneShotFMODEmitter::PlayLitUpSound)
        .op("PlayTurnOffSound", &CandleOneShotFMODEmitter::PlayTurnOffSound)
        .op("PlayCandleOneShot", &CandleOneShotFMODEmitter::PlayCandleOneShot);
}

void CandleOneShotFMODEmitter::PlayLitUpSound() {
    PlayCandleOneShot(turnOnSFX);
}

void CandleOneShotFMODEmitter::PlayTurnOffSound() {
    PlayCandleOneShot(turnOffSFX);
}

// Registered as an op too, so it can be called by name with a path other than the two fields.
void CandleOneShotFMODEmitter::PlayCandleOneShot(const std::string& sfxPath) {
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(sfxPath, transform().position());
}
