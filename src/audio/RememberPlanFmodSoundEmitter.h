#pragma once
// Plays the remembering of the plan in the eye stage; called from its animation.
#include "platform/scene/Component.h"

#include <string>

class RememberPlanFmodSoundEmitter : public engine::Component {
public:
    std::string rememberPlanSound;

    void PlayRememberPlantSound();
};
