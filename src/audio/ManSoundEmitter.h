#pragma once
// Plays the man's cough where he lies; called from his animation.
#include "platform/scene/Component.h"

#include <string>

class ManSoundEmitter : public engine::Component {
public:
    std::string coughSFX;

    void PlayCoughSFX();
};
