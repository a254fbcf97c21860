#pragma once
// The root of a screen-space UI tree, drawn over the scene. Its rectangle is the whole screen, measured in
// reference units: screen pixels divided by the scale factor of the CanvasScaler on the same object (1
// without one). Canvases draw in ascending sortingOrder, so the highest one is on top and is hit first.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace engine::ui {

class RectTransform;

class Canvas : public Component {
public:
    int sortingOrder = 0;

    void Awake() override;

    // A canvas under another canvas is part of that one's tree and is not placed or sorted on its own.
    bool isRootCanvas() const;
    // Screen pixels per reference unit.
    float scaleFactor() const;
    // The canvas rectangle in reference units.
    Vector2 referenceSize() const;
    Vector2 screenSize() const;
    // Puts the canvas's own RectTransform over the whole screen (centre pivot, scaled by the scale factor).
    void placeRoot(RectTransform& rt);
};

} // namespace engine::ui
