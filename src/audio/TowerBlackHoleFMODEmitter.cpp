/*
 * Plays a registered one-shot at the object's own position when its operation is called; an empty
 * path or an absent sound manager makes the call do nothing.
 */
#include "audio/TowerBlackHoleFMODEmitter.h"

#include "audio/FMODSoundManager.h"
#include "platform/data/Registry.h"

VELUN_REGISTER_TYPE(TowerBlackHoleFMODEmitter, engine::Component) {
    type.field("blackHoleAppearSFX", &TowerBlackHoleFMODEmitter::blackHoleAppearSFX)
        .op("PlayAppearSFX", &TowerBlackHoleFMODEmitter::PlayAppearSFX);
}

void TowerBlackHoleFMODEmitter::PlayAppearSFX() {
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (blackHoleAppearSFX.empty() || !sound) return;
    sound->PlayOneShot(blackHoleAppearSFX, transform().position());
}
