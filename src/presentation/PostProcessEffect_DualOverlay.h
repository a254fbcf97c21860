#pragma once
// The dual overlay of a camera ("Custom/DUALTextureOverlay"): an animated black and an animated white
// texture laid over the image, and the image negated where the registered negating objects are drawn. The
// component holds the settings; DualOverlayRenderer draws them. It runs only while a black or white
// opacity is above zero.
#include "platform/render/ImageEffect.h"
#include "presentation/DualOverlayRenderer.h"

#include <string>

class PostProcessEffect_DualOverlay : public engine::ImageEffect {
public:
    static constexpr const char* kMenuName = "Custom/DUALTextureOverlay";

    std::string blackOverlayTexture;
    float blackOpacity = 0.5f;     // 0 to 1
    float blackBlending = 0;       // 0 to 1
    int blackRows = 1;             // frames down the texture
    int blackColums = 1;           // frames across the texture
    float blackAnimationSpeed = 1; // 0 to 60
    std::string whiteOverlayTexture;
    float whiteOpacity = 0.5f;
    float whiteBlending = 0;
    int whiteRows = 1;
    int whiteColums = 1;
    float whiteAnimationSpeed = 1;
    float negateBlend = 0; // 0 to 1

    // Switched on, and at least one overlay visible; whether a texture is set does not matter.
    bool IsEnabledAndSupported() const;
    void OnRenderImage(engine::ImageEffectContext& ctx) override;

    const DualOverlayRenderer& renderer() const { return renderer_; }

private:
    DualOverlayRenderer renderer_;
};
