/*
 * Draws ridges as filled polygons, one for each colour, with later layers painted over earlier
 * ones. The crests are random fractions kept between frames and drawn again only when the seed,
 * the count or the number of colours changes. Width, heights and depth are applied as each polygon
 * is built, so changing them reshapes the hills without changing their pattern.
 */
#include "platform/render/Hills.h"

#include "platform/data/Registry.h"
#include "platform/math/Random.h"
#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Segments between two crests of a rounded ridge: enough that the curve reads smooth at any size.
constexpr int kRoundSteps = 8;

} // namespace

void Hills::layOut() {
    laidSeed_ = seed;
    laidCount_ = count;
    laidLayers_ = colors.size();
    // Passing through uint32_t keeps a negative seed from being sign-extended: -1 becomes
    // 4294967295.
    Random rng(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
    // Each layer needs one crest more than it has spans, as both ends count: 4 spans and 3 colours
    // take 15 values. A count below 1 is treated as 1, here and in buildRidge alike, so that the
    // indexing agrees.
    crests_.resize(static_cast<size_t>(std::max(count, 1) + 1) * colors.size());
    for (float& c : crests_)
        c = rng.value();
}

void Hills::buildRidge(size_t layer) {
    const int spans = std::max(count, 1);
    const float* crest = crests_.data() + layer * static_cast<size_t>(spans + 1);
    // The first layer is raised most: 3 colours with a layerStep of 2 get lifts of 4, 2 and 0.
    const float lift = layerStep * static_cast<float>(colors.size() - 1 - layer);
    auto height = [&](int i) { return lift + heightRange.x + (heightRange.y - heightRange.x) * crest[i]; };
    const float step = width / static_cast<float>(spans);
    const float left = -width * 0.5f;
    const int per = peaks ? 1 : kRoundSteps;
    // The three extra points are the two bottom corners and the last crest. Four rounded spans
    // give 4 * 8 + 3 = 35 points, four peaked ones 7.
    shape_.path.resize(static_cast<size_t>(spans * per + 3));
    size_t n = 0;
    shape_.path[n++] = {left, depth};
    for (int i = 0; i < spans; ++i) {
        for (int k = 0; k < per; ++k) {
            const float f = static_cast<float>(k) / static_cast<float>(per);
            // Cosine easing gives every crest and dip a flat top, so the ridge rolls instead of zigzagging.
            const float e = peaks ? f : 0.5f - 0.5f * std::cos(f * 3.14159265f);
            const float y = height(i) + (height(i + 1) - height(i)) * e;
            // Heights grow upwards but y runs down in shape space, hence the minus.
            shape_.path[n++] = {left + step * (static_cast<float>(i) + f), -y};
        }
    }
    // The inner loop stops short of each span's end, which the next span supplies; the last span
    // has none after it, so its end is added here.
    shape_.path[n++] = {-left, -height(spans)};
    shape_.path[n++] = {-left, depth};
}

void Hills::render(RenderItemContext& ctx) {
    if (seed != laidSeed_ || count != laidCount_ || colors.size() != laidLayers_) layOut();
    shape_.kind = Shape::Kind::Polygon;
    shape_.filled = true;
    shape_.hasGradient = false;
    for (size_t layer = 0; layer < colors.size(); ++layer) {
        buildRidge(layer);
        shape_.fillColor = shade(ctx, colors[layer]);
        ctx.painter.draw(shape_, place(ctx, {0, 0}));
    }
}

VELUN_REGISTER_TYPE(Hills, ProceduralRenderer) {
    type.field("seed", &Hills::seed)
        .field("count", &Hills::count)
        .field("width", &Hills::width)
        .field("heightRange", &Hills::heightRange)
        .field("depth", &Hills::depth)
        .field("colors", &Hills::colors)
        .field("layerStep", &Hills::layerStep)
        .field("peaks", &Hills::peaks);
}

} // namespace engine
