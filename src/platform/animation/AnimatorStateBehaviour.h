#pragma once
// Base of the behaviours a controller lists on its states: each animator gets its own instances, called
// when the state is entered, on every frame it plays and when it is left. A behaviour is not attached to a
// scene object: it reaches the object through the animator it is handed.
#include "platform/scene/Component.h"

namespace engine {

class Animator;

class AnimatorStateBehaviour : public Component {
public:
    virtual void OnStateEnter(Animator&) {}
    // After the state's curves were applied this frame.
    virtual void OnStateUpdate(Animator&) {}
    // The animator already reports the state it moves to.
    virtual void OnStateExit(Animator&) {}
};

} // namespace engine
