#pragma once
// Shows the sign-in state on a button through an animator trigger: `state` for signed in, "Not" + `state`
// for signed out.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

namespace engine {
class Animator;
}

class ColorSetting : public engine::Component {
public:
    std::string state = "LogIn";
    bool isStateActivated = false;
    engine::Ref<engine::Animator> anim;

    void OnEnable() override;
    void UpdateState(bool newStateCondition);
};
