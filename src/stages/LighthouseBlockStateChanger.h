#pragma once
// One block of the lighthouse's lock: every press shows the next of its states, wrapping round, and its
// animator's int "State" follows. The lock opens when both blocks show the same state.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace engine {
class Animator;
}

class LighthouseBlockStateChanger : public engine::Component {
public:
    std::vector<int> states;
    int initialStateIndex = 0;

    void Start() override;

    void ClickPerformed();
    void ActivateStateChange();
    void GetCurrentState();

    int CurrentState() const { return currentState; }
    int CurrentStateIndex() const { return currentStateIndex; }
    // False for a block with no states: it then shows nothing and never matches a working block.
    bool HasStates() const { return !states.empty(); }

private:
    int currentStateIndex = 0;
    int currentState = -1;
    engine::Ref<engine::Animator> animator;
};
