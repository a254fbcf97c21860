#pragma once
// Plays the tower's black hole appearing where it opens; called from its animation.
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"

#include <string>

class TowerBlackHoleFMODEmitter : public engine::Component {
public:
    engine::AudioEventPath blackHoleAppearSFX;

    void PlayAppearSFX();
};
