#include "platform/render/ImageEffect.h"

#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/Painter.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"

namespace engine {

void ImageEffect::Blit(ImageEffectContext& ctx, const Material& m) {
    if (!ctx.painter) return;
    if (m.shader.empty() || m.shader == "Fade") {
        float progress = Mathf::Clamp01(m.GetFloat("_FadeProgress"));
        if (progress <= 0) return;
        const std::string& texName = m.GetTexture("_CameraTextureToModify");
        if (!texName.empty()) {
            const Texture* tex = ctx.scene.texture(texName);
            if (tex && tex->valid()) ctx.painter->drawScreenTexture(*tex, progress);
            return;
        }
        Color c = m.GetColor("_FadeColor", Color::black());
        ctx.painter->fillScreen(c.withAlpha(c.a * progress));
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
