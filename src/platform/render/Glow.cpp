/*
 * Draws one reused circle shape several times at the same place, smaller each time, so that the
 * overlaps build up towards the middle.
 */
#include "platform/render/Glow.h"

#include "platform/data/Registry.h"
#include "platform/render/Painter.h"

namespace engine {

void Glow::render(RenderItemContext& ctx) {
    disc_.kind = Shape::Kind::Circle;
    disc_.fillColor = shade(ctx, Color::white());
    const DrawTransform at = place(ctx, {0, 0});
    for (int i = 0; i < rings; ++i) {
        // Size 1 with 5 rings gives 0.5, 0.4, 0.3, 0.2 and 0.1. With rings at 0 or below the loop
        // does not run, so nothing is divided by zero.
        const float r = 0.5f * size * (1 - static_cast<float>(i) / static_cast<float>(rings));
        disc_.size = {r, r};
        ctx.painter.draw(disc_, at);
    }
}

VELUN_REGISTER_TYPE(Glow, ProceduralRenderer) {
    type.field("size", &Glow::size).field("rings", &Glow::rings);
}

} // namespace engine
