#pragma once
// A full-screen fade on its camera: mixes the camera's image with a texture (a render texture, another
// camera's target, an image) or a colour by a progress from 0 (the image unchanged) to 1. The progress and
// the texture are the material's "_FadeProgress" and "_CameraTextureToModify" ("_FadeColor" when there is
// no texture), so code and animations can drive either the field or the material.
#include "platform/math/Color.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Material.h"

#include <string>

namespace engine {

class FadeEffect : public ImageEffect {
public:
    FadeEffect();

    // Copied into "_FadeProgress" before each pass unless negative (then the material's value is used).
    float progress = -1;
    Material material;

    void OnRenderImage(ImageEffectContext& ctx) override;
};

} // namespace engine
