/*
 * Draws water in layers from back to front: a gradient rectangle, the horizon line, drifting wave
 * crests, then rows of glints. The random layout is kept in normalised form and rebuilt by layOut
 * only when the seed or a count differs from the last one laid; areas, lengths, colours and drift
 * are applied afresh on each render, so they can change without moving the pattern. All drawing
 * reuses the one scratch shape, so each step must set the fields it depends on.
 */
#include "platform/render/Sea.h"

#include "platform/data/Registry.h"
#include "platform/math/Random.h"
#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Sea::layOut() {
    laidSeed_ = waveSeed;
    laidWaves_ = waveCount;
    laidGlints_ = glintCount;
    // One generator feeds the waves first and the glints after them, so the same seed and counts
    // repeat the same sea, while a changed waveCount also shifts the glints. Adding or reordering
    // a draw here rearranges every existing layout.
    Random rng(static_cast<uint64_t>(static_cast<uint32_t>(waveSeed)));
    // A negative count becomes zero; cast straight to size_t it would ask for an enormous vector.
    waves_.resize(static_cast<size_t>(std::max(waveCount, 0)));
    for (Wave& w : waves_) {
        w.at = {rng.value() - 0.5f, rng.value() - 0.5f};
        w.length = rng.value();
        w.alpha = rng.value();
    }
    glintShift_.resize(static_cast<size_t>(std::max(glintCount, 0)));
    for (float& g : glintShift_)
        g = rng.value() - 0.5f;
}

void Sea::drawLine(RenderItemContext& ctx, Vector2 at, float halfLength, float bow, float width, Color c) {
    shape_.kind = Shape::Kind::Line;
    shape_.filled = true;
    shape_.closed = false;
    shape_.lineWidth = width;
    shape_.hasGradient = false;
    shape_.fillColor = shade(ctx, c);
    // The Painter's local y runs down: a bow upwards is a negative y.
    if (bow != 0) {
        // The middle point alone is raised, so a crest is two straight segments meeting at its
        // peak.
        shape_.path.resize(3);
        shape_.path[0] = {-halfLength, 0};
        shape_.path[1] = {0, -bow};
        shape_.path[2] = {halfLength, 0};
    } else {
        shape_.path.resize(2);
        shape_.path[0] = {-halfLength, 0};
        shape_.path[1] = {halfLength, 0};
    }
    ctx.painter.draw(shape_, place(ctx, at));
}

void Sea::render(RenderItemContext& ctx) {
    if (waveSeed != laidSeed_ || waveCount != laidWaves_ || glintCount != laidGlints_) layOut();

    // The water's top edge meets the horizon line's upper edge, so no sky shows between them.
    shape_.kind = Shape::Kind::Rectangle;
    shape_.size = size;
    shape_.hasGradient = !ctx.silhouette;
    shape_.gradientAngle = 90;
    // The plain fill shows only in a silhouette, where the gradient is off.
    shape_.fillColor = shade(ctx, bottomColor);
    shape_.gradientFrom = shade(ctx, bottomColor);
    shape_.gradientTo = shade(ctx, topColor);
    // With the default sizes the centre lies at 0.02 - 6 = -5.98, which puts the top edge at 0.02.
    ctx.painter.draw(shape_, place(ctx, {0, horizonWidth * 0.5f - size.y * 0.5f}));

    if (horizonWidth > 0) drawLine(ctx, {0, 0}, size.x * 0.5f, 0, horizonWidth, horizonColor);

    // Measured in widths of the wave box, hence the guard against a box of no width.
    const float drift = waveArea.x > 0 ? waveDrift * sceneTime() / waveArea.x : 0;
    for (const Wave& w : waves_) {
        float x = w.at.x + 0.5f + drift;
        // Wraps the crest's centre into -0.5..0.5: 0.4 with a drift of 0.3 gives 1.2, then 0.2,
        // then -0.3. Using floor keeps this right for a negative drift too.
        x = x - std::floor(x) - 0.5f;
        Color c = waveColor;
        c.a *= waveAlpha.x + (waveAlpha.y - waveAlpha.x) * w.alpha;
        const float half = 0.5f * (waveLength.x + (waveLength.y - waveLength.x) * w.length);
        drawLine(ctx, {waveCenter.x + x * waveArea.x, waveCenter.y + w.at.y * waveArea.y}, half, waveHeight,
                 waveWidth, c);
    }

    const size_t rows = glintShift_.size();
    for (size_t i = 0; i < rows; ++i) {
        // Runs from 0 at the first row to 1 at the last; a single row takes 0, which avoids
        // dividing by zero and leaves it untapered.
        const float share = rows > 1 ? static_cast<float>(i) / static_cast<float>(rows - 1) : 0;
        Color c = glintColor;
        c.a *= 1 + (glintTaper.y - 1) * share;
        // With the default taper of 0.4, the middle of five rows has share 0.5 and 0.7 of the full
        // length: 1.54, so a half of 0.77.
        const float half = 0.5f * glintLength * (1 + (glintTaper.x - 1) * share);
        drawLine(ctx,
                 {glintX + glintShift_[i] * glintJitter, -glintStart - glintSpacing * static_cast<float>(i)},
                 half, 0, glintWidth, c);
    }
}

VELUN_REGISTER_TYPE(Sea, ProceduralRenderer) {
    type.field("size", &Sea::size)
        .field("topColor", &Sea::topColor)
        .field("bottomColor", &Sea::bottomColor)
        .field("horizonColor", &Sea::horizonColor)
        .field("horizonWidth", &Sea::horizonWidth)
        .field("waveSeed", &Sea::waveSeed)
        .field("waveCount", &Sea::waveCount)
        .field("waveArea", &Sea::waveArea)
        .field("waveCenter", &Sea::waveCenter)
        .field("waveLength", &Sea::waveLength)
        .field("waveHeight", &Sea::waveHeight)
        .field("waveWidth", &Sea::waveWidth)
        .field("waveColor", &Sea::waveColor)
        .field("waveAlpha", &Sea::waveAlpha)
        .field("waveDrift", &Sea::waveDrift)
        .field("glintCount", &Sea::glintCount)
        .field("glintX", &Sea::glintX)
        .field("glintStart", &Sea::glintStart)
        .field("glintSpacing", &Sea::glintSpacing)
        .field("glintLength", &Sea::glintLength)
        .field("glintTaper", &Sea::glintTaper)
        .field("glintJitter", &Sea::glintJitter)
        .field("glintWidth", &Sea::glintWidth)
        .field("glintColor", &Sea::glintColor);
}

} // namespace engine
