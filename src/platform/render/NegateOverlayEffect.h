#pragma once
// Inverts the camera's image where mask renderers are drawn: each frame their silhouettes go into a
// low-resolution mask ("_NegateTexture", maskScale of the camera's size, cleared to transparent), then the
// image under the mask is negated by `negateBlend`. A mask shape or a mask texture name can stand in for
// renderers. On GL the inversion is a blend; on the software renderer the pixels are read back.
#include "platform/render/ImageEffect.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {

class Renderer;

class NegateOverlayEffect : public ImageEffect {
public:
    // 0 leaves the image, 1 inverts it fully under the mask.
    float negateBlend = 1;
    // Drawn into the mask in list order (silhouettes, white with their alpha).
    std::vector<Ref<Renderer>> maskRenderers;
    // An extra mask: a texture name (white where to invert) stretched over the screen.
    std::string maskTexture;
    // Size of the mask against the camera's output.
    float maskScale = 0.15f;

    // The mask of the last frame (for tests and for game passes that reuse it); may be invalid.
    const Texture& mask() const { return mask_; }

    void OnRenderImage(ImageEffectContext& ctx) override;

private:
    Texture mask_;
    Material material_{"Negate"};
};

} // namespace engine
