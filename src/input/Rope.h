#pragma once
// A rope of hinged physics links between a fixed hook and a hanging weight. The links are the rope object's
// children after the first; each carries a hinge joint and a 2D body, and is linked to the one above it
// whenever the rope becomes active.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

namespace engine {
class Rigidbody2D;
}
class Weight;

class Rope : public engine::Component {
public:
    int numcuts = 3;
    engine::Ref<engine::Rigidbody2D> hook;
    std::string linkTemplate; // kept for authoring; links are the rope's own children
    engine::Ref<Weight> weigth;
    int links = 7;

    void OnEnable() override;
    void LoadRope();
};
