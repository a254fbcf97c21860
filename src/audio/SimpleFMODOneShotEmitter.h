#pragma once
// Plays any one-shot an animation event names, where the object is.
#include "platform/scene/Component.h"

#include <string>

class SimpleFMODOneShotEmitter : public engine::Component {
public:
    void PlayOneShot(const std::string& sfx);
};
