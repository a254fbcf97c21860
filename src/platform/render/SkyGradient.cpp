/*
 * Paints a vertical gradient as one rectangle per pair of neighbouring colours, stacked upwards by
 * their stops; a single colour becomes one flat rectangle.
 */
#include "platform/render/SkyGradient.h"

#include "platform/data/Registry.h"
#include "platform/render/Painter.h"

namespace engine {

float SkyGradient::stop(size_t i) const {
    if (stops.size() == colors.size()) return stops[i];
    // Three colours fall at 0, 0.5 and 1; the size check avoids dividing by zero.
    return colors.size() < 2 ? 0 : static_cast<float>(i) / static_cast<float>(colors.size() - 1);
}

void SkyGradient::render(RenderItemContext& ctx) {
    if (colors.empty()) return;
    band_.kind = Shape::Kind::Rectangle;
    if (colors.size() == 1) {
        band_.size = size;
        band_.hasGradient = false;
        band_.fillColor = shade(ctx, colors[0]);
        ctx.painter.draw(band_, place(ctx, {0, 0}));
        return;
    }
    band_.hasGradient = !ctx.silhouette;
    band_.gradientAngle = 90;
    for (size_t i = 0; i + 1 < colors.size(); ++i) {
        const float from = stop(i), to = stop(i + 1);
        // Equal stops make a hard colour edge, with no band to draw.
        if (to <= from) continue;
        band_.size = {size.x, (to - from) * size.y};
        band_.fillColor = shade(ctx, colors[i]);
        band_.gradientFrom = shade(ctx, colors[i]);
        band_.gradientTo = shade(ctx, colors[i + 1]);
        // Stops 0.5 and 1 with a height of 14 centre a 7-high band at 3.5.
        ctx.painter.draw(band_, place(ctx, {0, ((from + to) * 0.5f - 0.5f) * size.y}));
    }
}

VELUN_REGISTER_TYPE(SkyGradient, ProceduralRenderer) {
    type.field("size", &SkyGradient::size)
        .field("colors", &SkyGradient::colors)
        .field("stops", &SkyGradient::stops);
}

} // namespace engine
