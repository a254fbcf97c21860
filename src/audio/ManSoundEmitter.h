#pragma once
// Plays the man's cough where he lies; called from his animation.
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"

#include <string>

class ManSoundEmitter : public engine::Component {
public:
    engine::AudioEventPath coughSFX;

    void PlayCoughSFX();
};
