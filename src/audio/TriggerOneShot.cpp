/*
 * On enabling, plays its event path as a one-shot at the world origin; an empty path or absent
 * sound manager means silence.
 */
#include "audio/TriggerOneShot.h"

#include "audio/FMODSoundManager.h"
#include "platform/data/Registry.h"

VELUN_REGISTER_TYPE(TriggerOneShot, engine::Component) {
    type.field("musicName", &TriggerOneShot::musicName);
}

void TriggerOneShot::OnEnable() {
    if (musicName.empty()) return;
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(musicName, engine::Vector3());
}
