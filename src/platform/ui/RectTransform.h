#pragma once
// Places a UI element inside its parent's rectangle: anchors (fractions of the parent), a pivot (a fraction
// of its own rectangle), a size delta and an anchored position, all in the canvas's reference units. The
// object's Transform stays the one source of the pose: this writes the local position the anchors imply,
// and a move made through the Transform (Translate, setLocalPosition, SetParent) is read back into the
// anchored position. World positions of UI objects are screen pixels with y up.
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

#include <array>

namespace engine::ui {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition{};

    void Awake() override { sync(); }

    // This element's rectangle in its own units, relative to its pivot.
    Rect rect() const;
    // Width and height of rect(): the parent's size between the anchors, plus sizeDelta.
    Vector2 size() const;
    // Sets sizeDelta so that the rectangle has this size with the current anchors.
    void setSize(Vector2 size);
    void setAnchoredPosition(Vector2 p);

    // Corners in screen pixels (y up): bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> GetWorldCorners();
    // The screen-pixel bounds of the corners (the rectangle itself unless it is rotated).
    Rect screenRect();
    // Whether a screen point lies on the (possibly rotated) rectangle.
    bool containsScreenPoint(Vector2 p);

    // The RectTransform of the parent object, or null at the top of a UI tree.
    RectTransform* parentRect() const;
    // Brings the local position of this element and of every UI ancestor in line with their anchors.
    void sync();
    // Same for this element alone, its parent being already in line (used by passes that walk down a tree).
    void syncSelf();
    // The same given the parent's rectangle, for a walk that already knows it; returns this element's.
    Rect syncWithin(const Rect& parentRect);

private:
    Vector2 sizeWithin(const Rect& parentRect) const;

    bool synced_ = false;
    Vector2 writtenLocal_{};    // local position (x, y) written at the last sync
    Vector2 writtenAnchored_{}; // anchoredPosition at the last sync
    Vector2 writtenReference_{};
    const Transform* syncedParent_ = nullptr;
};

// The element's RectTransform, added when the object has none (UI components need one).
RectTransform& ensureRectTransform(SceneObject& object);

} // namespace engine::ui
