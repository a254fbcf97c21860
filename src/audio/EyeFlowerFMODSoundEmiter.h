#pragma once
// Plays the flower growing in the eye stage; called from its animation.
#include "platform/scene/Component.h"

#include <string>

class EyeFlowerFMODSoundEmiter : public engine::Component {
public:
    std::string flowerSOund;

    void PlayFlowerGrowSound();
};
