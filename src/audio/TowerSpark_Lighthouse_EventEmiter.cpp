/*
 * Plays a registered one-shot at the world origin when its operation is called. The doPlay field,
 * set from scene data, is tested first, and an absent sound manager also means silence.
 */
#include "audio/TowerSpark_Lighthouse_EventEmiter.h"

#include "audio/FMODSoundManager.h"
#include "platform/data/Registry.h"

VELUN_REGISTER_TYPE(TowerSpark_Lighthouse_EventEmiter, engine::Component) {
    type.field("sparkSFX", &TowerSpark_Lighthouse_EventEmiter::sparkSFX)
        .field("doPlay", &TowerSpark_Lighthouse_EventEmiter::doPlay)
        .op("PlayLightUSFX", &TowerSpark_Lighthouse_EventEmiter::PlayLightUSFX);
}

void TowerSpark_Lighthouse_EventEmiter::PlayLightUSFX() {
    if (!doPlay) return;
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(sparkSFX, engine::Vector3());
}
