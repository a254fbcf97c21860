#pragma once
// Settings for a whole UI subtree: its opacity (multiplied down the tree), whether its buttons react and
// whether touches stop on its elements at all.
#include "platform/scene/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace engine::ui
