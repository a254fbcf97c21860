#pragma once
// Ramps a parameter of a music piece when its object is switched on, or only when TriggerLerp() is called.
#include "audio/MusicName.h"
#include "platform/scene/Component.h"

#include <string>

class TriggerLerpParameter : public engine::Component {
public:
    MusicName musicName = MusicName::None;
    std::string parameter;
    float from = 0;
    float to = 0;
    float lerpTime = 0;
    bool stopAtEnd = false;
    bool deletePreviosParameter = false;
    bool isTriggerableOnBySpecificFunction = false;

    void OnEnable() override;
    void TriggerLerp();

private:
    void requestLerp();
};
