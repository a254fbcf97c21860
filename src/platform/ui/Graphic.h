#pragma once
// Base of what a canvas draws (images and texts): a colour whose alpha is the element's opacity, and
// whether a touch on it stops there (raycastTarget) or passes through to what lies below.
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace engine::ui {

class UiDrawContext;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    void Awake() override;

    // Draws the element; `tint` multiplies the colour (canvas group alpha, button state).
    virtual void draw(UiDrawContext& ctx, Color tint) = 0;
};

} // namespace engine::ui
