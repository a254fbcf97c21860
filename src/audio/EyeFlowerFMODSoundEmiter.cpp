/*
 * Requests flowerSOund as a one-shot at the origin, wherever the object itself stands, and does
 * nothing when there is no sound manager.
 */
#include "audio/EyeFlowerFMODSoundEmiter.h"

#include "audio/FMODSoundManager.h"
#include "platform/data/Registry.h"

VELUN_REGISTER_TYPE(EyeFlowerFMODSoundEmiter, engine::Component) {
    type.field("flowerSOund", &EyeFlowerFMODSoundEmiter::flowerSOund)
        .op("PlayFlowerGrowSound", &EyeFlowerFMODSoundEmiter::PlayFlowerGrowSound);
}

void EyeFlowerFMODSoundEmiter::PlayFlowerGrowSound() {
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (!sound) return;
    sound->PlayOneShot(flowerSOund, engine::Vector3());
}
