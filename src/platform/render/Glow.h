#pragma once
// A soft light: `rings` discs of the tint, from `size` across down to a small core, laid one over another so
// the light is strongest at the centre and fades out without an edge. Fading `color` fades the whole light.
#include "platform/math/Vector2.h"
#include "platform/render/ProceduralRenderer.h"
#include "platform/render/Shape.h"

namespace engine {

class Glow : public ProceduralRenderer {
public:
    // Diameter of the outermost disc, world units.
    float size = 1;
    // Discs, each `1 / rings` of the size smaller than the last.
    int rings = 5;

    void render(RenderItemContext& ctx) override;

private:
    Shape disc_;
};

} // namespace engine
