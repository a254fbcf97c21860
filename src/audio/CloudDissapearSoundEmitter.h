#pragma once
// Plays a cloud's dissolving and forming again where the cloud is; called from its animations.
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"

#include <string>

class CloudDissapearSoundEmitter : public engine::Component {
public:
    engine::AudioEventPath cloudDissapearSFX;
    engine::AudioEventPath regenerateSFX;

    void PlayDissapearSFX();
    void PlayRegenerateSFX();
};
