#pragma once
// Plays any one-shot an animation event names, where the object is.
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"

#include <string>

class SimpleFMODOneShotEmitter : public engine::Component {
public:
    void PlayOneShot(const engine::AudioEventPath& sfx);
};
