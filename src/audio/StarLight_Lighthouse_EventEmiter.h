#pragma once
// Plays a star lighting up in the lighthouse stages; called from its animation.
#include "platform/scene/Component.h"

#include <string>

class StarLight_Lighthouse_EventEmiter : public engine::Component {
public:
    std::string lightUpSFX;

    void PlayLightUSFX();
};
