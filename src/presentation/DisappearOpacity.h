#pragma once
// Fades its sprite out and then destroys its whole object, raising name + "DisappDone" just before when
// asked to. Its rate doubles at every switch-on on a low target frame rate.
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

namespace engine {
class SpriteRenderer;
}

class DisappearOpacity : public engine::Component {
public:
    bool isEventKey_DissapearDone = false;
    float vel = 0.005f;
    bool disappear = false;
    engine::Ref<engine::SpriteRenderer> spr;
    engine::Color aux_color{};
    bool allowRandom = false;
    float minValue = 0;
    float maxValue = 1;
    std::string disappears_sound;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void TriggerAppear();

private:
    std::string eventName_;
};
