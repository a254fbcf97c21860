/*
 * Render works in a fixed order: it refreshes the material from the settings, sizes the mask,
 * points the device at it, lets NegateTextureOverlayManager draw there, puts the former target
 * back and only then blits. The blit therefore reads a finished mask and lands on the camera's own
 * output. The material, the mask name and the mask size persist between frames, so a property that
 * one frame doesn't set keeps its earlier value.
 */
#include "presentation/DualOverlayRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/CameraView.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "presentation/NegateTextureOverlayManager.h"
#include "presentation/PostProcessEffect_DualOverlay.h"

#include <algorithm>

void DualOverlayRenderer::Init() {
    _negateOverlayTexID = "_NegateTexture";
    sheet_ = engine::Material(engine::ImageEffect::kDualTextureOverlay);
    initialised_ = true;
}

void DualOverlayRenderer::MaskSize(float width, float height, float factor, int& w, int& h) {
    // The casts drop the fraction: a 1366 by 768 view at 0.15 gives 204.9 by 115.2, hence a mask
    // of 204 by 115. A side of 6 gives 0.9 and so 0, which Render takes as no mask.
    w = static_cast<int>(width * factor);
    h = static_cast<int>(height * factor);
}

void DualOverlayRenderer::setSheet(const char* which, const std::string& texture, float opacity,
                                   float blending, int rows, int colums, float speed) {
    // Builds the property name from the layer and the suffix: "Black" with "OverlayTexture"
    // becomes "_BlackOverlayTexture". Both layers thus share this one method, and the suffixes
    // must match the names the pass reads, "Colums" included.
    auto name = [which](const char* what) { return std::string("_") + which + what; };
    sheet_.SetTexture(name("OverlayTexture"), texture);
    sheet_.SetFloat(name("EffectOpacity"), engine::Mathf::Clamp01(opacity));
    sheet_.SetFloat(name("Blending"), engine::Mathf::Clamp01(blending));
    sheet_.SetInt(name("Rows"), rows);
    sheet_.SetInt(name("Colums"), colums);
    sheet_.SetFloat(name("AnimationSpeed"), engine::Mathf::Clamp(speed, 0.0f, 60.0f));
}

void DualOverlayRenderer::Render(engine::ImageEffectContext& ctx, const PostProcessEffect_DualOverlay& s) {
    // Lazy set-up, so a caller may go straight to Render; the mask name and the material must
    // exist before the first property is set.
    if (!initialised_) Init();
    setSheet("Black", s.blackOverlayTexture, s.blackOpacity, s.blackBlending, s.blackRows, s.blackColums,
             s.blackAnimationSpeed);
    setSheet("White", s.whiteOverlayTexture, s.whiteOpacity, s.whiteBlending, s.whiteRows, s.whiteColums,
             s.whiteAnimationSpeed);
    sheet_.SetFloat("_NegateBlend", engine::Mathf::Clamp01(s.negateBlend));
    sheet_.SetFloat("_Time", static_cast<float>(s.engine().time().time()));

    MaskSize(ctx.view.width, ctx.view.height, downscaleFactor, maskWidth_, maskHeight_);
    // A camera too small for a mask pixel still runs the overlays, without negation.
    if (maskWidth_ < 1 || maskHeight_ < 1) {
        sheet_.SetTexture(_negateOverlayTexID, "");
        engine::ImageEffect::Blit(ctx, sheet_);
        return;
    }
    ctx.scene.createRenderTexture(_negateOverlayTexID, maskWidth_, maskHeight_);
    // The same string plays two parts here: first the material property, then the name of the
    // render texture just created.
    sheet_.SetTexture(_negateOverlayTexID, _negateOverlayTexID);
    engine::RenderDevice* dev = ctx.scene.device();
    const engine::Texture* mask = ctx.scene.texture(_negateOverlayTexID);
    if (dev && mask) {
        // Remembered because the mask pass redirects the device; null stands for the default
        // target, which is restored with resetTarget instead.
        const engine::Texture* out = dev->target();
        dev->setTarget(*mask);
        dev->clear(engine::Color::clear());
        // A copy, so the mask keeps the camera's framing at its own pixel size while ctx.view
        // stays unchanged for the blit.
        engine::CameraView maskView = ctx.view;
        maskView.width = static_cast<float>(maskWidth_);
        maskView.height = static_cast<float>(maskHeight_);
        engine::Painter* painter = ctx.painter;
        // Clears the bounds left by earlier drawing, so that those read below cover the mask's
        // objects alone.
        if (painter) painter->resetDrawnBounds();
        NegateTextureOverlayManager::Instance().PopulateCommandBuffer(ctx.scene, maskView);
        // The pass negates only where the mask has content (a pixel more for the filtering's rim).
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        engine::Color rect = engine::Color::clear();
        if (painter && painter->drawnBounds(x0, y0, x1, y1)) {
            // The colour carries a rectangle as left, top, right and bottom fractions of the mask.
            // Bounds of 50 to 100 by 20 to 60 in a 200 by 100 mask become 0.245, 0.19, 0.505,
            // 0.61. Content at the edge can push a value below 0 or above 1. With nothing drawn
            // the rectangle keeps its clear value.
            float mw = static_cast<float>(maskWidth_), mh = static_cast<float>(maskHeight_);
            rect = engine::Color((x0 - 1) / mw, (y0 - 1) / mh, (x1 + 1) / mw, (y1 + 1) / mh);
        }
        sheet_.SetColor("_NegateRect", rect);
        if (out)
            dev->setTarget(*out);
        else
            dev->resetTarget();
    }
    engine::ImageEffect::Blit(ctx, sheet_);
}
