#pragma once
// How a canvas maps reference units to screen pixels: a constant factor, or a factor that follows the
// screen so that a layout made for the reference resolution fits any screen, matching its width, its height
// or a blend of the two (blended in log space, so that doubling and halving balance).
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0;
    // Used by ConstantPixelSize.
    float scaleFactor = 1;

    float scaleFactorFor(float screenWidth, float screenHeight) const;
};

} // namespace engine::ui
