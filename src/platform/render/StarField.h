#pragma once
// A sky full of stars laid out from a seed: `count` stars over `area` (centred on the object), each with
// its own size, tint, brightness and, for some, a slow twinkle. The same seed gives the same sky on every
// machine and every run.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/ProceduralRenderer.h"
#include "platform/render/Shape.h"

#include <vector>

namespace engine {

class StarField : public ProceduralRenderer {
public:
    int seed = 1;
    int count = 50;
    // Width and height in world units, centred on the object.
    Vector2 area{20, 10};
    // Smallest and largest diameter, world units.
    Vector2 sizeRange{0.09f, 0.26f};
    // Points of each star; below 3, round dots.
    int points = 4;
    // A star's inner radius as a share of its outer one.
    float innerRatio = 0.32f;
    // Each star takes one of these at random; its alpha is then scaled by the star's brightness.
    std::vector<Color> colors{Color::white()};
    // Brightness range (multiplies the colour's alpha).
    Vector2 alphaRange{0.45f, 0.95f};
    // Share of the stars that twinkle, 0..1.
    float twinkle = 0.25f;
    // Seconds of one twinkle at speed 1; each twinkling star runs at a speed picked from `twinkleSpeed`.
    float twinklePeriod = 3;
    Vector2 twinkleSpeed{0.5f, 1.4f};
    // How far a twinkle dims the star at its faintest: 0 not at all, 1 out.
    float twinkleDepth = 0.6f;

    void render(RenderItemContext& ctx) override;

    // The stars as laid out for the current seed and count: in 0..1 shares of the ranges above.
    struct Star {
        Vector2 at;       // -0.5..0.5 of the area
        float size;       // 0..1 of sizeRange
        float brightness; // 0..1 of alphaRange
        float tint;       // 0..1, picks a colour
        float speed;      // 0..1 of twinkleSpeed; below 0, the star holds still
        float phase;      // 0..1 of a twinkle
    };
    const std::vector<Star>& stars();

private:
    void layOut();
    std::vector<Star> stars_;
    int laidSeed_ = 0;
    int laidCount_ = -1;
    float laidTwinkle_ = -1;
    Shape shape_;
};

} // namespace engine
