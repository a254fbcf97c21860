#pragma once
// A scroll view: a content rectangle that moves inside a viewport, by code or by dragging. The normalized
// positions run from 0 to 1 across the part of the content that does not fit: vertically 1 shows the top
// of the content and 0 its bottom; horizontally 0 shows its left edge and 1 its right edge.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Rect.h"

namespace engine::ui {

class RectTransform;

enum class MovementType { Unrestricted = 0, Clamped = 2 };

class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    // Empty uses this object's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    // Clamped keeps a drag from pulling the content past its ends; moves made by code are not clamped.
    MovementType movementType = MovementType::Clamped;

    void Awake() override;

    float verticalNormalizedPosition();
    void setVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition();
    void setHorizontalNormalizedPosition(float v);

    // Moves the content by a screen-pixel delta along the allowed axes (a drag step).
    void dragBy(Vector2 screenDelta);
    RectTransform* viewRect();

private:
    // Viewport and content bounds in the viewport's own units; false without content.
    bool bounds(Rect& view, Rect& contentBounds);
    // Moves the content by a delta in the viewport's units.
    void moveContent(Vector2 viewDelta);
};

} // namespace engine::ui
