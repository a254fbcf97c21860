#pragma once
// Moves the credits panel up at a steady speed until its end is in view, then shows the end marker.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine::ui {
class ScrollRect;
}

class ScrollCredits : public engine::Component {
public:
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    float scrollSpeed = 60; // reference units per second
    engine::Ref<engine::SceneObject> showEndOfScroll;

    void Update() override;
};
