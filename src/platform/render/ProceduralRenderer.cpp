/*
 * Gives derived renderers their shared placement, tint and clock, combining the object's transform
 * and colour with the camera view in the context.
 */
#include "platform/render/ProceduralRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/render/CameraView.h"
#include "platform/scene/Transform.h"

namespace engine {

DrawTransform ProceduralRenderer::place(const RenderItemContext& ctx, Vector2 local) const {
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();
    const Vector2 ppu = ctx.view.pixelScale();
    // Scale is pixels per local unit on each axis: an object scale of 2 at 50 pixels per unit
    // gives 100.
    return DrawTransform::at(ctx.view.worldToPixel(t.TransformPoint({local.x, local.y, 0})),
                             t.eulerAngles().z - ctx.view.rollDegrees(), {s.x * ppu.x, s.y * ppu.y});
}

Color ProceduralRenderer::shade(const RenderItemContext& ctx, Color c) const {
    // Alpha is multiplied in both cases, so a faded piece also fades in a mask: 0.5 under a tint
    // of 0.5 gives 0.25.
    const float a = c.a * color.a;
    return ctx.silhouette ? Color(1, 1, 1, a) : Color(c.r * color.r, c.g * color.g, c.b * color.b, a);
}

float ProceduralRenderer::sceneTime() {
    return static_cast<float>(engine().time().timeSinceLevelLoad());
}

VELUN_REGISTER_TYPE(ProceduralRenderer, Renderer) {
    type.field("color", &ProceduralRenderer::color);
}

} // namespace engine
