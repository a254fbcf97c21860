#pragma once
// Plays a little man's wood chop; called from his animation.
#include "platform/scene/Component.h"

#include <string>

class LittlemanWoodChopOneShotEmitter : public engine::Component {
public:
    std::string chopSound;

    void PlayChopSound();
};
