#pragma once
// Switches the objects of `group` on one after another at start, each after a short random wait, so
// decorations do not all appear in the same frame.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

class RandomGroupInit : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> group;
    void Start() override;

private:
    engine::Routine run();
};
