#pragma once
// Fades its sprite in from transparent to the alpha it was authored with, then removes itself; raises
// name + "AppearDone" once near the goal when asked to.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

namespace engine {
class SpriteRenderer;
}

class AppearOpacity : public engine::Component {
public:
    bool isEventKey_AppearDone = false;
    engine::Ref<engine::SpriteRenderer> sprRenderer;
    float opacity = 0;
    bool disappear = false; // the fade (in) is running
    float goal_opacity = 1;
    float factor_opacity = 0.005f;
    bool considerMobileDevice = false;
    bool allowRandom = false;
    float minValue = 0;
    float maxValue = 1;
    std::string appears_sound;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void TriggerAppear();
    void StopAndDestroy();

private:
    void playSound();
    std::string eventName_;
};
