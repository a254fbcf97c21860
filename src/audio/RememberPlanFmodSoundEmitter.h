#pragma once
// Plays the remembering of the plan in the eye stage; called from its animation.
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"

#include <string>

class RememberPlanFmodSoundEmitter : public engine::Component {
public:
    engine::AudioEventPath rememberPlanSound;

    void PlayRememberPlantSound();
};
