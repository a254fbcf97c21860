#pragma once
// Plays a cloud's dissolving and forming again where the cloud is; called from its animations.
#include "platform/scene/Component.h"

#include <string>

class CloudDissapearSoundEmitter : public engine::Component {
public:
    std::string cloudDissapearSFX;
    std::string regenerateSFX;

    void PlayDissapearSFX();
    void PlayRegenerateSFX();
};
