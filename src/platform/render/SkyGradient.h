#pragma once
// A sky as bands of colour from the bottom up: `colors` at `stops` (0 the bottom edge, 1 the top), blended
// between neighbours, over a rectangle of `size` centred on the object.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/ProceduralRenderer.h"
#include "platform/render/Shape.h"

#include <vector>

namespace engine {

class SkyGradient : public ProceduralRenderer {
public:
    Vector2 size{60, 14};
    // Bottom to top; one colour fills the rectangle.
    std::vector<Color> colors{Color(0.12f, 0.2f, 0.39f), Color(0.01f, 0.03f, 0.1f)};
    // Where each colour sits, rising from 0 to 1; empty spreads the colours evenly. A list of another
    // length than `colors` is ignored the same way.
    std::vector<float> stops;

    void render(RenderItemContext& ctx) override;

private:
    float stop(size_t i) const;
    Shape band_;
};

} // namespace engine
