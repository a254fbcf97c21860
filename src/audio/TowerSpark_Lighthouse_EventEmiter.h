#pragma once
// Plays a tower spark in the lighthouse stages; called from the spark's animation. A stage can mute it.
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"

#include <string>

class TowerSpark_Lighthouse_EventEmiter : public engine::Component {
public:
    engine::AudioEventPath sparkSFX;
    bool doPlay = true;

    void PlayLightUSFX();
};
