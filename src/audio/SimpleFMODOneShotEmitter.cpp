/*
 * Offers one operation that plays the event path it is given at this object's position; without a
 * sound manager it does nothing.
 */
#include "audio/SimpleFMODOneShotEmitter.h"

#include "audio/FMODSoundManager.h"
#include "platform/data/Registry.h"

VELUN_REGISTER_TYPE(SimpleFMODOneShotEmitter, engine::Component) {
    type.op("PlayOneShot", &SimpleFMODOneShotEmitter::PlayOneShot);
}

void SimpleFMODOneShotEmitter::PlayOneShot(const engine::AudioEventPath& sfx) {
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(sfx, transform().position());
}
