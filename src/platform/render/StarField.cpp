/*
 * Scatters stars from a seeded random sequence and draws them one by one. The layout depends on
 * seed, count and twinkle alone: render() asks stars() for it, which reruns layOut() when one of
 * those three differs from the values last used. Ranges, area and colours are applied while
 * drawing, so changing them moves no star to a new random place.
 */
#include "platform/render/StarField.h"

#include "platform/data/Registry.h"
#include "platform/math/Random.h"
#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float between(Vector2 range, float share) {
    return range.x + (range.y - range.x) * share;
}

} // namespace

void StarField::layOut() {
    laidSeed_ = seed;
    laidCount_ = count;
    laidTwinkle_ = twinkle;
    Random rng(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
    // A negative count gives an empty sky.
    stars_.resize(static_cast<size_t>(std::max(count, 0)));
    for (Star& s : stars_) {
        s.at = {rng.value() - 0.5f, rng.value() - 0.5f};
        s.size = rng.value();
        s.brightness = rng.value();
        s.tint = rng.value();
        const bool twinkles = rng.value() < twinkle;
        // Drawn even for a star that holds still: each star takes seven values, so changing
        // `twinkle` does not shift those of later stars.
        const float speed = rng.value();
        s.speed = twinkles ? speed : -1;
        s.phase = rng.value();
    }
}

const std::vector<StarField::Star>& StarField::stars() {
    if (seed != laidSeed_ || count != laidCount_ || twinkle != laidTwinkle_) layOut();
    return stars_;
}

void StarField::render(RenderItemContext& ctx) {
    const std::vector<Star>& all = stars();
    // Without this, size() - 1 below would wrap around.
    if (colors.empty()) return;
    const float t = sceneTime();
    const bool round = points < 3;
    shape_.kind = round ? Shape::Kind::Circle : Shape::Kind::Star;
    shape_.points = points;
    for (const Star& s : all) {
        const float r = between(sizeRange, s.size) * 0.5f;
        // Sizes here are radii, hence the halving above.
        shape_.size = {r, r};
        shape_.radius = r * innerRatio;
        // With three colours, tint 0.7 gives 2.1 and picks index 2; the min keeps a tint of 1 in
        // range.
        const size_t pick =
            std::min(colors.size() - 1, static_cast<size_t>(s.tint * static_cast<float>(colors.size())));
        Color c = colors[pick];
        c.a *= between(alphaRange, s.brightness);
        // The period check also guards the division.
        if (s.speed >= 0 && twinklePeriod > 0) {
            const float turns = t * between(twinkleSpeed, s.speed) / twinklePeriod + s.phase;
            // A smooth dip and back: full at the start of each twinkle, faintest halfway.
            const float dip = 0.5f - 0.5f * std::cos(turns * 6.2831853f);
            c.a *= 1 - twinkleDepth * dip;
        }
        shape_.fillColor = shade(ctx, c);
        ctx.painter.draw(shape_, place(ctx, {s.at.x * area.x, s.at.y * area.y}));
    }
}

VELUN_REGISTER_TYPE(StarField, ProceduralRenderer) {
    type.field("seed", &StarField::seed)
        .field("count", &StarField::count)
        .field("area", &StarField::area)
        .field("sizeRange", &StarField::sizeRange)
        .field("points", &StarField::points)
        .field("innerRatio", &StarField::innerRatio)
        .field("colors", &StarField::colors)
        .field("alphaRange", &StarField::alphaRange)
        .field("twinkle", &StarField::twinkle)
        .field("twinklePeriod", &StarField::twinklePeriod)
        .field("twinkleSpeed", &StarField::twinkleSpeed)
        .field("twinkleDepth", &StarField::twinkleDepth);
}

} // namespace engine
