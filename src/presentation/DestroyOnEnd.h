#pragma once
// Lets an animation event at the end of an animation destroy the animated object.
#include "platform/scene/Component.h"

class DestroyOnEnd : public engine::Component {
public:
    void Destroy();
};
