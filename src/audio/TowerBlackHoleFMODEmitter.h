#pragma once
// Plays the tower's black hole appearing where it opens; called from its animation.
#include "platform/scene/Component.h"

#include <string>

class TowerBlackHoleFMODEmitter : public engine::Component {
public:
    std::string blackHoleAppearSFX;

    void PlayAppearSFX();
};
