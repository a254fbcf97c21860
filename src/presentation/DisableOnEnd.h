#pragma once
// Lets an animation event at the end of an animation switch the animated object off.
#include "platform/scene/Component.h"

class DisableOnEnd : public engine::Component {
public:
    void Disable();
};
