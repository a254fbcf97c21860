#pragma once
// Plays the cape's flutter where the character stands; called from its animation.
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"

#include <string>

class CapeSoundEmitter : public engine::Component {
public:
    engine::AudioEventPath capeSFX;

    void PlaySFX_Cape();
};
