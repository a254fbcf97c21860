#pragma once
// The sea from the horizon down: a water gradient, the horizon line, wave crests laid out from a seed and,
// if asked, a path of glints under a light (the moon's road on the water). The object sits on the horizon.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/ProceduralRenderer.h"
#include "platform/render/Shape.h"

#include <vector>

namespace engine {

class Sea : public ProceduralRenderer {
public:
    // The water: `size.x` wide and `size.y` deep below the horizon.
    Vector2 size{60, 12};
    Color topColor{0.098f, 0.188f, 0.38f};
    Color bottomColor{0.012f, 0.035f, 0.078f};
    Color horizonColor{0.55f, 0.65f, 0.9f, 0.35f};
    float horizonWidth = 0.04f;

    int waveSeed = 1;
    int waveCount = 16;
    // The waves lie in a box of `waveArea` centred at `waveCenter` (from the object; negative y is below the
    // horizon). Each crest is a shallow bow `waveHeight` high, of a length within `waveLength`.
    Vector2 waveArea{17, 1.4f};
    Vector2 waveCenter{0, -0.7f};
    Vector2 waveLength{0.8f, 2.1f};
    float waveHeight = 0.05f;
    float waveWidth = 0.045f;
    Color waveColor{0.4f, 0.55f, 0.85f, 0.45f};
    // Multiplies each wave's alpha by a value picked in this range.
    Vector2 waveAlpha{1, 1};
    // World units per second the crests drift sideways (wrapping inside their box); 0 holds them.
    float waveDrift = 0;

    // The glints: rows under x `glintX`, the first `glintStart` below the horizon and one every
    // `glintSpacing`, each shorter and fainter down to `glintTaper` (length, alpha) of the first at the last.
    int glintCount = 0;
    float glintX = 0;
    float glintStart = 0.23f;
    float glintSpacing = 0.3f;
    float glintLength = 2.2f;
    Vector2 glintTaper{0.4f, 0.2f};
    // How far each row strays sideways from `glintX`, either way at most half of this.
    float glintJitter = 0.45f;
    float glintWidth = 0.05f;
    Color glintColor{1, 0.9f, 0.6f, 0.42f};

    void render(RenderItemContext& ctx) override;

private:
    struct Wave {
        Vector2 at;   // -0.5..0.5 of the wave box
        float length; // 0..1 of waveLength
        float alpha;  // 0..1 of waveAlpha
    };
    void layOut();
    void drawLine(RenderItemContext& ctx, Vector2 at, float halfLength, float bow, float width, Color c);

    std::vector<Wave> waves_;
    std::vector<float> glintShift_;
    int laidSeed_ = 0;
    int laidWaves_ = -1;
    int laidGlints_ = -1;
    Shape shape_;
};

} // namespace engine
