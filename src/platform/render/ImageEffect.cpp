/*
 * Draws a camera's full-screen passes from the properties of a material. Blit picks the pass by
 * shader name, resolves texture names through the scene and hands the drawing to the painter. A
 * pass whose strength is zero or whose texture can't be resolved is skipped, leaving the image as
 * it was. The dual overlay lays its black sheet, then its white one, and negates last, so the
 * overlays are inverted along with the image under them.
 */
#include "platform/render/ImageEffect.h"

#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/math/Mathf.h"
#include "platform/render/CameraView.h"
#include "platform/render/Material.h"
#include "platform/render/Painter.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"

#include <algorithm>

namespace engine {

namespace {

// One overlay of the dual overlay pass: the frame of a rows x columns sheet that the time and speed pick,
// stretched over the output, its opacity lowered by the blending (the untouched pixel showing through).
void drawOverlaySheet(ImageEffectContext& ctx, const Material& m, const char* prefix) {
    // Builds the property name for one sheet: prefix "Black" and "Rows" give "_BlackRows".
    auto prop = [prefix](const char* what) { return std::string("_") + prefix + what; };
    float opacity = Mathf::Clamp01(m.GetFloat(prop("EffectOpacity")));
    float blending = Mathf::Clamp01(m.GetFloat(prop("Blending")));
    // Opacity 0.8 with blending 0.25 leaves an alpha of 0.6; blending 1 hides the sheet
    // altogether.
    float alpha = opacity * (1 - blending);
    if (alpha <= 0) return;
    const Texture* tex = ctx.scene.texture(m.GetTexture(prop("OverlayTexture")));
    if (!tex || !tex->valid()) return;
    int rows = std::max(1, m.GetInt(prop("Rows"), 1));
    int cols = std::max(1, m.GetInt(prop("Colums"), 1));
    float speed = Mathf::Clamp(m.GetFloat(prop("AnimationSpeed"), 1), 0.0f, 60.0f);
    int frames = rows * cols;
    // Frames run along a row, then down. With 2 rows, 4 columns, speed 10 and time 1.5 the count
    // is 15, which wraps to frame 7: column 3 of row 1, so u0 is 0.75 and v0 is 0.5.
    int frame = static_cast<int>(m.GetFloat("_Time") * speed) % frames;
    // The remainder takes the sign of the time, so a negative time is brought back into 0..frames
    // - 1.
    if (frame < 0) frame += frames;
    float u0 = static_cast<float>(frame % cols) / static_cast<float>(cols);
    float v0 = static_cast<float>(frame / cols) / static_cast<float>(rows);
    ctx.painter->drawScreenRegion(*tex, u0, v0, u0 + 1.0f / static_cast<float>(cols),
                                  v0 + 1.0f / static_cast<float>(rows), Color(1, 1, 1, alpha));
}

} // namespace

void ImageEffect::drawDualOverlay(ImageEffectContext& ctx, const Material& m) {
    drawOverlaySheet(ctx, m, "Black");
    drawOverlaySheet(ctx, m, "White");
    float blend = Mathf::Clamp01(m.GetFloat("_NegateBlend"));
    const Texture* mask = ctx.scene.texture(m.GetTexture("_NegateTexture"));
    if (blend <= 0 || !mask || !mask->valid()) return;
    if (!m.HasColor("_NegateRect")) {
        ctx.painter->negateMask(*mask, blend);
        return;
    }
    // The colour's channels carry the rectangle: r, g, b, a are u0, v0, u1, v1.
    Color r = m.GetColor("_NegateRect");
    ctx.painter->negateMask(*mask, blend, r.r, r.g, r.b, r.a);
}

void ImageEffect::Blit(ImageEffectContext& ctx, const Material& m) {
    if (!ctx.painter) return;
    if (m.shader.empty() || m.shader == "Fade") {
        float progress = Mathf::Clamp01(m.GetFloat("_FadeProgress"));
        if (progress <= 0) return;
        const std::string& texName = m.GetTexture("_CameraTextureToModify");
        // A named texture that can't be resolved draws nothing; only an empty name falls through
        // to the colour.
        if (!texName.empty()) {
            const Texture* tex = ctx.scene.texture(texName);
            if (tex && tex->valid()) ctx.painter->drawScreenTexture(*tex, progress);
            return;
        }
        Color c = m.GetColor("_FadeColor", Color::black());
        // The colour's own alpha caps the fade: alpha 0.5 at progress 0.5 covers the screen at
        // 0.25.
        ctx.painter->fillScreen(c.withAlpha(c.a * progress));
        return;
    }
    if (m.shader == kDualTextureOverlay) {
        drawDualOverlay(ctx, m);
        return;
    }
    if (m.shader == "Negate") {
        float blend = Mathf::Clamp01(m.GetFloat("_NegateBlend", 1.0f));
        const Texture* mask = ctx.scene.texture(m.GetTexture("_NegateTexture"));
        if (blend > 0 && mask && mask->valid()) ctx.painter->negateMask(*mask, blend);
        return;
    }
    ctx.scene.warnOnce("render: unknown shader \"" + m.shader + "\"");
}

VELUN_REGISTER_TYPE(ImageEffect, Component) {}

} // namespace engine
