#pragma once
// Clips the drawing and the touches of every descendant to this element's screen rectangle (the viewport
// of a scroll view). The element itself is drawn unclipped.
#include "platform/scene/Component.h"

namespace engine::ui {

class RectMask2D : public Component {
public:
    void Awake() override;
};

} // namespace engine::ui
