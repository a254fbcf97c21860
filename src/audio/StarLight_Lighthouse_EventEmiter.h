#pragma once
// Plays a star lighting up in the lighthouse stages; called from its animation.
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"

#include <string>

class StarLight_Lighthouse_EventEmiter : public engine::Component {
public:
    engine::AudioEventPath lightUpSFX;

    void PlayLightUSFX();
};
