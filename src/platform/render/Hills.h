#pragma once
// Hill or mountain silhouettes laid out from a seed: one ridge per colour, back to front, each `count`
// crests across `width` (centred on the object), standing on the object's y and filled down `depth` below
// it. Hills round off between crests; mountains (`peaks`) run straight to sharp tops.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/ProceduralRenderer.h"
#include "platform/render/Shape.h"

#include <vector>

namespace engine {

class Hills : public ProceduralRenderer {
public:
    int seed = 1;
    int count = 6;
    float width = 16;
    // Crest heights above the object's y, lowest and highest.
    Vector2 heightRange{0.4f, 1.2f};
    float depth = 1;
    // The farthest ridge first; each nearer one stands `layerStep` lower.
    std::vector<Color> colors{Color(0.05f, 0.05f, 0.13f)};
    float layerStep = 0.35f;
    bool peaks = false;

    void render(RenderItemContext& ctx) override;

private:
    void layOut();
    // The outline of ridge `layer` in the Painter's local units (y down), into shape_.path.
    void buildRidge(size_t layer);

    std::vector<float> crests_; // 0..1 of heightRange, count + 1 per ridge
    int laidSeed_ = 0;
    int laidCount_ = -1;
    size_t laidLayers_ = 0;
    Shape shape_;
};

} // namespace engine
