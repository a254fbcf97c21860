#pragma once
// Plays a little man's wood chop; called from his animation.
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"

#include <string>

class LittlemanWoodChopOneShotEmitter : public engine::Component {
public:
    engine::AudioEventPath chopSound;

    void PlayChopSound();
};
