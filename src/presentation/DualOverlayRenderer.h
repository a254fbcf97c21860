#pragma once
// Draws a camera's dual overlay each frame: sets the overlay pass's properties from the settings, draws the
// registered negating objects into a low-resolution mask ("_NegateTexture", downscaleFactor of the
// camera's size, cleared to transparent), then runs the pass over the camera's image. One material is kept
// and reused, so a frame creates none.
#include "platform/render/Material.h"

#include <string>

namespace engine {
struct ImageEffectContext;
}
class PostProcessEffect_DualOverlay;

class DualOverlayRenderer {
public:
    // Our materials name their properties; this is the mask's.
    std::string _negateOverlayTexID;
    float downscaleFactor = 0.15f;

    void Init();
    void Render(engine::ImageEffectContext& ctx, const PostProcessEffect_DualOverlay& settings);

    // The last mask's size in pixels, and the pass's material as last drawn.
    int maskWidth() const { return maskWidth_; }
    int maskHeight() const { return maskHeight_; }
    const engine::Material& sheet() const { return sheet_; }

    // The mask's size for a camera output: each side times the factor, truncated.
    static void MaskSize(float width, float height, float factor, int& w, int& h);

private:
    void setSheet(const char* which, const std::string& texture, float opacity, float blending, int rows,
                  int colums, float speed);

    engine::Material sheet_;
    bool initialised_ = false;
    int maskWidth_ = 0;
    int maskHeight_ = 0;
};
