/*
 * Computes the pixels per reference unit for a canvas, either as a fixed factor or from the
 * screen's ratio to the reference resolution.
 */
#include "platform/ui/CanvasScaler.h"

#include "platform/data/Registry.h"

#include <cmath>

namespace engine::ui {

VELUN_REGISTER_ENUM(ScaleMode, {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});

VELUN_REGISTER_TYPE(CanvasScaler, engine::Component) {
    type.field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::scaleFactorFor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // Keeps the divisions and logarithms below on positive numbers.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return 1;
    float m = matchWidthOrHeight < 0 ? 0 : matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight;
    float logW = std::log2(screenWidth / referenceResolution.x);
    float logH = std::log2(screenHeight / referenceResolution.y);
    // For a 3840x540 screen against 1920x1080 the logs are 1 and -1; a match of 0.5 gives 0, so
    // the factor is 1.
    return std::exp2(logW + (logH - logW) * m);
}

} // namespace engine::ui
