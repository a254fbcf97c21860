#pragma once
// Base of the full-screen passes a camera runs in its render step, after it has drawn the world: fades,
// overlays, the negate mask. Effects are components on the camera's object, run in component order while
// enabled. The step runs every rendered frame even when there is no renderer (the painter is then null),
// because game effects advance their progress there.
#include "platform/scene/Component.h"

namespace engine {

class Camera;
class Material;
class Painter;
class SceneRenderer;
class TextRenderer;
class Texture;
struct CameraView;

struct ImageEffectContext {
    const Camera& camera;
    const CameraView& view;
    SceneRenderer& scene;
    // Null without a renderer; the camera's output (screen or target) is the current target otherwise.
    Painter* painter = nullptr;
    TextRenderer* text = nullptr;
};

class ImageEffect : public Component {
public:
    virtual void OnRenderImage(ImageEffectContext& ctx) = 0;

    // Draws the camera's image through a material of a built-in shader:
    //   "Fade" (or no shader): mixes the image with "_CameraTextureToModify" (a texture name) by
    //     "_FadeProgress" (0..1); without a texture, with the colour "_FadeColor" (default black).
    //   "Negate": inverts the image under the mask texture "_NegateTexture" by "_NegateBlend" (0..1).
    //   kDualTextureOverlay: lays "_BlackOverlayTexture" then "_WhiteOverlayTexture" over the image, each
    //     a sheet of "_<Black|White>Rows" x "_<...>Colums" frames shown in turn at "_<...>AnimationSpeed"
    //     frames per second of "_Time", with opacity "_<...>EffectOpacity" lowered by "_<...>Blending"
    //     (how much of the untouched pixel shows), then negates under "_NegateTexture" by "_NegateBlend"
    //     (only inside
    //     "_NegateRect", (u0, v0, u1, v1) of the mask, when the material has it: nothing when it is empty).
    // Does nothing without a painter or for an unknown shader (logged once).
    static void Blit(ImageEffectContext& ctx, const Material& material);
    static constexpr const char* kDualTextureOverlay = "Hidden/Custom/DualTextureOverlay";

private:
    static void drawDualOverlay(ImageEffectContext& ctx, const Material& m);
};

} // namespace engine
