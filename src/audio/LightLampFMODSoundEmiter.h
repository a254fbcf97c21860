#pragma once
// Relays the black lamp's animation moments (appeared, disappearing, gone) to whoever listens; the
// rotation puzzle fills the three slots to time its sounds and steps.
#include "platform/scene/Component.h"

#include <functional>

class LightLampFMODSoundEmiter : public engine::Component {
public:
    std::function<void()> lightAppearAnimReproduced;
    std::function<void()> lightDissapearAnimReproduced;
    std::function<void()> dissapearCompleted;

    void NotifyAppear();
    void NotifyDissapear();
    void NotifyDissapearCompleted();
};
