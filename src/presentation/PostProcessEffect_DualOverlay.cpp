/*
 * Decides for each frame whether the overlay has anything to show and, if so, passes its own
 * settings to the renderer it owns. That renderer lives as long as the component, which lets its
 * material carry over from frame to frame.
 */
#include "presentation/PostProcessEffect_DualOverlay.h"

#include "platform/data/Registry.h"

bool PostProcessEffect_DualOverlay::IsEnabledAndSupported() const {
    // One visible layer is enough: black at 0 and white at 0.3 still runs. With both at 0 or below
    // the pass is skipped, whatever negateBlend says.
    return enabled() && (blackOpacity > 0 || whiteOpacity > 0);
}

void PostProcessEffect_DualOverlay::OnRenderImage(engine::ImageEffectContext& ctx) {
    // Leaves before the renderer is touched, so an invisible overlay costs no mask and no blit.
    if (!IsEnabledAndSupported()) return;
    renderer_.Render(ctx, *this);
}

VELUN_REGISTER_TYPE(PostProcessEffect_DualOverlay, engine::ImageEffect) {
    type.field("blackOverlayTexture", &PostProcessEffect_DualOverlay::blackOverlayTexture)
        .field("blackOpacity", &PostProcessEffect_DualOverlay::blackOpacity)
        .field("blackBlending", &PostProcessEffect_DualOverlay::blackBlending)
        .field("blackRows", &PostProcessEffect_DualOverlay::blackRows)
        .field("blackColums", &PostProcessEffect_DualOverlay::blackColums)
        .field("blackAnimationSpeed", &PostProcessEffect_DualOverlay::blackAnimationSpeed)
        .field("whiteOverlayTexture", &PostProcessEffect_DualOverlay::whiteOverlayTexture)
        .field("whiteOpacity", &PostProcessEffect_DualOverlay::whiteOpacity)
        .field("whiteBlending", &PostProcessEffect_DualOverlay::whiteBlending)
        .field("whiteRows", &PostProcessEffect_DualOverlay::whiteRows)
        .field("whiteColums", &PostProcessEffect_DualOverlay::whiteColums)
        .field("whiteAnimationSpeed", &PostProcessEffect_DualOverlay::whiteAnimationSpeed)
        .field("negateBlend", &PostProcessEffect_DualOverlay::negateBlend);
}
