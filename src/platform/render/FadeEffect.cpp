/*
 * Hands the fade progress to the material and draws the camera's image through it.
 */
#include "platform/render/FadeEffect.h"

#include "platform/data/Registry.h"
#include "platform/render/MaterialCodec.h"

namespace engine {

FadeEffect::FadeEffect() : material("Fade") {
    material.SetFloat("_FadeProgress", 0);
    material.SetColor("_FadeColor", Color::black());
}

void FadeEffect::OnRenderImage(ImageEffectContext& ctx) {
    // Values above 1 are sent as 1, and the field itself is left unchanged.
    if (progress >= 0) material.SetFloat("_FadeProgress", progress > 1 ? 1.0f : progress);
    Blit(ctx, material);
}

VELUN_REGISTER_TYPE(FadeEffect, ImageEffect) {
    type.field("progress", &FadeEffect::progress).field("material", &FadeEffect::material);
}

} // namespace engine
