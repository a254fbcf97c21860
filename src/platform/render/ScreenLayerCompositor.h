#pragma once
// Lays several full-screen layers (a texture region or a plain colour, each with its tint and opacity) over
// a target in a single full-size pass: they are blended, in order, into a quarter-size layer that keeps
// premultiplied colour, and that layer is stretched over the target once (a premultiplied blend on GL, a
// bilinear blend into the surface's pixels on the software renderer). A rasteriser running on the CPU pays
// about a frame of sprites for every full-size blended pass, so n layers cost one such pass instead of n.
#include "platform/math/Color.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <vector>

namespace engine {

class RenderDevice;

class ScreenLayerCompositor {
public:
    struct Layer {
        const Texture* texture = nullptr; // null: a plain colour
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        Color tint = Color::white(); // multiplies the texels; its alpha is the layer's opacity
    };

    explicit ScreenLayerCompositor(RenderDevice& device);
    ~ScreenLayerCompositor();
    ScreenLayerCompositor(const ScreenLayerCompositor&) = delete;
    ScreenLayerCompositor& operator=(const ScreenLayerCompositor&) = delete;

    // The size of the layer for a target of w x h: a quarter of each side, rounded up.
    static void layerSize(int targetWidth, int targetHeight, int& w, int& h);
    // Whether `layers` can go through the layer onto the current target without losing detail: at least
    // two of them (or, on the software renderer's screen surface, a single texture, which SDL stretches
    // more slowly), every texture region no larger than the layer, and a way to lay premultiplied colour on
    // this target (GL; or the software renderer's screen surface).
    bool canCompose(const std::vector<Layer>& layers) const;
    // Lays them onto the current target, which stays current. False (nothing drawn) if the layer could not
    // be made.
    bool compose(const std::vector<Layer>& layers);

private:
    void blendIntoSurface(int layerW, int layerH);
    void stretchRow(int layerRow, int layerW, int w, uint32_t* out) const;
    static void blendRow(const uint32_t* top, const uint32_t* bottom, uint32_t fy, uint32_t* dst, int w);

    RenderDevice& device_;
    Texture layer_;
    Mesh mesh_;
    std::vector<uint32_t> pixels_;    // the layer read back (software), ARGB
    std::vector<uint32_t> stretched_; // two layer rows stretched to the target's width
    std::vector<int> columns_;        // per target column: left layer texel, right one and weight
    std::vector<int16_t> weights_;    // per target column, its weight in each of four channel lanes
    std::vector<int> rows_;           // per target row: upper layer texel and weight
    int tapsW_ = 0, tapsH_ = 0, tapsLayerW_ = 0, tapsLayerH_ = 0; // the sizes the taps were built for
};

} // namespace engine
