#pragma once
// Plays the flower growing in the eye stage; called from its animation.
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"

#include <string>

class EyeFlowerFMODSoundEmiter : public engine::Component {
public:
    engine::AudioEventPath flowerSOund;

    void PlayFlowerGrowSound();
};
