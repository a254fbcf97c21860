/*
 * Builds a small mask from renderer silhouettes and an optional texture, then inverts the camera's
 * image under it. The mask is redrawn each time the effect runs, and its texture is replaced only
 * when its size changes. The device's target is switched to the mask and has to be switched back
 * before the negation.
 */
#include "platform/render/NegateOverlayEffect.h"

#include "platform/data/Registry.h"
#include "platform/render/CameraView.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"

#include <algorithm>

namespace engine {

void NegateOverlayEffect::OnRenderImage(ImageEffectContext& ctx) {
    RenderDevice* dev = ctx.scene.device();
    if (!ctx.painter || !dev || negateBlend <= 0) return;
    // Remembered before the target changes; null means the screen.
    const Texture* out = dev->target();
    // At 1920 x 1080 and scale 0.15 the mask is 288 x 162. The minimum of 1 keeps tiny outputs
    // from asking for an empty texture.
    int w = std::max(1, static_cast<int>(ctx.view.width * maskScale));
    int h = std::max(1, static_cast<int>(ctx.view.height * maskScale));
    if (!mask_.valid() || mask_.width() != w || mask_.height() != h) mask_ = dev->createTarget(w, h);
    if (!mask_.valid()) return;

    dev->setTarget(mask_);
    dev->clear(Color::clear());
    // A copy, so the renderers are laid out for the mask's pixels while the camera's own view
    // stays unchanged.
    CameraView maskView = ctx.view;
    maskView.width = static_cast<float>(w);
    maskView.height = static_cast<float>(h);
    for (auto& r : maskRenderers)
        if (Renderer* rr = r.get(); rr && rr->isActiveAndEnabled())
            ctx.scene.drawRenderer(*rr, maskView, true);
    if (!maskTexture.empty())
        if (const Texture* t = ctx.scene.texture(maskTexture)) ctx.painter->drawScreenTexture(*t, 1.0f);

    // negateMask sizes its quad from the current target and inverts what is there, so the camera's
    // output has to be back first.
    if (out)
        dev->setTarget(*out);
    else
        dev->resetTarget();
    ctx.painter->negateMask(mask_, std::min(1.0f, negateBlend));
}

VELUN_REGISTER_TYPE(NegateOverlayEffect, ImageEffect) {
    type.field("negateBlend", &NegateOverlayEffect::negateBlend)
        .field("maskRenderers", &NegateOverlayEffect::maskRenderers)
        .field("maskTexture", &NegateOverlayEffect::maskTexture)
        .field("maskScale", &NegateOverlayEffect::maskScale);
}

} // namespace engine
