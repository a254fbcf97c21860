#pragma once
// Holds its object's animator off for a random delay after creation, so identical animated objects start
// out of step.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class Animator;
}

class RandomInitTime : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    float minValue = 0;
    float maxValue = 1;
    void Awake() override;

private:
    engine::Routine wake(float delay);
};
