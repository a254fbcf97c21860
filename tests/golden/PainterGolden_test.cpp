// Reference pictures of every kind of drawing, per renderer (GL and the software rasteriser differ on edges),
// plus a loose comparison of the two renderers against each other.
#include "platform/PainterFixture.h"

#include "platform/math/Mathf.h"
#include "platform/render/TextureCache.h"
#include "support/GoldenImage.h"

#include <cmath>

using namespace engine;
using velun::test::PainterTest;

namespace {

// Same-renderer references: a few edge pixels may move with driver updates, nothing more.
constexpr velun::test::GoldenTolerance kSameRenderer{3, 0.003};

void drawPrimitives(Painter& p, RenderDevice& dev, const Texture& sprite) {
    dev.clear(Color::fromBytes(24, 28, 44));
    // Top row: the round and box shapes.
    p.draw(Shape::rectangle(22, 14).fill(Color::fromBytes(240, 140, 40)).outline(Color::white(), 2),
           DrawTransform::at({14, 15}, 15));
    p.draw(Shape::roundedRectangle(24, 18, 6).gradient(Color::fromBytes(220, 40, 60),
                                                       Color::fromBytes(40, 80, 220), 0),
           DrawTransform::at({42, 15}));
    p.draw(Shape::circle(9).fill(Color::fromBytes(60, 200, 90)).outline(Color::black(), 2),
           DrawTransform::at({68, 15}));
    p.draw(Shape::ellipse(12, 6).fill(Color::fromBytes(60, 210, 220)), DrawTransform::at({94, 15}, -20));
    p.draw(Shape::ring(10, 5).fill(Color::fromBytes(240, 220, 60)).outline(Color::fromBytes(120, 60, 0), 1),
           DrawTransform::at({120, 15}));
    p.draw(
        Shape::star(5, 4.5f, 11).gradient(Color::fromBytes(255, 230, 80), Color::fromBytes(230, 90, 20), 90),
        DrawTransform::at({146, 16}));

    // Middle row: polygons and lines.
    std::vector<Vector2> hex;
    for (int i = 0; i < 6; ++i) {
        float a = i * 60.0f * Mathf::Deg2Rad;
        hex.push_back({std::cos(a) * 11, std::sin(a) * 11});
    }
    p.draw(Shape::polygon(hex).fill(Color::fromBytes(150, 90, 220)), DrawTransform::at({14, 45}));
    p.draw(Shape::polygon({{-12, -10}, {12, -10}, {12, 10}, {4, 10}, {4, -2}, {-4, -2}, {-4, 10}, {-12, 10}})
               .fill(Color::fromBytes(230, 230, 230))
               .outline(Color::fromBytes(200, 40, 40), 1.5f),
           DrawTransform::at({42, 45}));
    p.draw(Shape::line({{0, 8}, {8, -8}, {16, 8}, {24, -8}, {32, 8}}, 3)
               .gradient(Color::fromBytes(80, 255, 120), Color::fromBytes(40, 120, 255), 0),
           DrawTransform::at({58, 45}));
    p.draw(Shape::line({{0, -10}, {11, 8}, {-11, 8}}, 2, true).fill(Color::fromBytes(255, 120, 200)),
           DrawTransform::at({110, 46}));
    ImageDraw turned;
    turned.transform = DrawTransform::at({140, 45}, 30, {1.5f, 1.5f});
    p.drawImage(sprite, turned);

    // Bottom row: image variations and overlaps in call order.
    ImageDraw flipped;
    flipped.transform = DrawTransform::at({14, 75}, 0, {1.5f, 1.5f});
    flipped.transform.flipX = true;
    p.drawImage(sprite, flipped);
    ImageDraw cut;
    cut.transform = DrawTransform::at({42, 75});
    cut.srcX = 0, cut.srcY = 8, cut.srcW = 8, cut.srcH = 8;
    cut.size = {20, 20};
    p.drawImage(sprite, cut);
    p.draw(Shape::circle(10).fill(Color::fromBytes(230, 50, 50)), DrawTransform::at({72, 72}));
    p.draw(Shape::circle(10).fill(Color::fromBytes(50, 200, 70)), DrawTransform::at({84, 72}));
    p.draw(Shape::circle(10).fill(Color::fromBytes(60, 90, 230)), DrawTransform::at({78, 80}));
    p.draw(Shape::rectangle(34, 14).fill(Color(1, 1, 1, 0.4f)), DrawTransform::at({112, 76}, -10));
    ImageDraw faint;
    faint.transform = DrawTransform::at({144, 76}, 0, {1.25f, 1.25f});
    faint.tint = Color(1, 0.8f, 0.8f, 0.6f);
    p.drawImage(sprite, faint);
}

void drawEffects(Painter& p, RenderDevice& dev, bool smooth = true) {
    dev.clear(Color::black());
    const Color bands[] = {Color::fromBytes(230, 60, 50), Color::fromBytes(240, 200, 40),
                           Color::fromBytes(60, 190, 80), Color::fromBytes(50, 120, 230),
                           Color::fromBytes(170, 70, 200)};
    for (int i = 0; i < 5; ++i)
        p.draw(Shape::rectangle(32, 90).fill(bands[i]), DrawTransform::at({16.0f + 32 * i, 45}));

    // A second camera's picture: drawn into a target first, shown as an image after.
    Texture target = dev.createTarget(40, 30);
    target.setSmooth(smooth);
    dev.setTarget(target);
    dev.clear(Color::fromBytes(20, 20, 60));
    p.draw(Shape::circle(10).fill(Color::white()), DrawTransform::at({12, 12}));
    p.draw(Shape::star(4, 3, 9).fill(Color::fromBytes(255, 200, 0)), DrawTransform::at({29, 19}));
    dev.resetTarget();
    ImageDraw shown;
    shown.transform = DrawTransform::at({34, 30}, 0, {1.25f, 1.25f});
    p.drawImage(target, shown);

    // Half-way fade to black over everything so far, then the negated shapes.
    p.fillScreen(Color(0, 0, 0, 0.5f));
    p.negate(Shape::circle(22), DrawTransform::at({112, 40}));
    p.negate(Shape::rectangle(44, 12), DrawTransform::at({80, 80}, 8), 0.6f);
    p.draw(Shape::line({{0, 0}, {40, 0}}, 2).fill(Color::white()), DrawTransform::at({92, 66}));
}

class PainterGolden : public PainterTest {
protected:
    const Texture* sprite() {
        cache = std::make_unique<TextureCache>(*device);
        const Texture* t = cache->get(std::string(VELUN_TEST_DATA) + "/fixtures/render/quadrants.png");
        EXPECT_NE(t, nullptr);
        return t;
    }
    std::unique_ptr<TextureCache> cache;
};

} // namespace

TEST_P(PainterGolden, Primitives) {
    const Texture* s = sprite();
    ASSERT_NE(s, nullptr);
    drawPrimitives(*painter, *device, *s);
    EXPECT_TRUE(velun::test::matchesGolden(grab(), "painter_primitives" + suffix(), kSameRenderer));
}

TEST_P(PainterGolden, Effects) {
    drawEffects(*painter, *device);
    EXPECT_TRUE(velun::test::matchesGolden(grab(), "painter_effects" + suffix(), kSameRenderer));
}

INSTANTIATE_TEST_SUITE_P(Backends, PainterGolden,
                         ::testing::Values(velun::test::Backend::Software, velun::test::Backend::GL),
                         velun::test::backendName);

// GL and the software rasteriser must tell the same picture. Edges may move by a pixel, and the software
// renderer drops the last texel row or column of a scaled image (about 1 % of this scene).
TEST(PainterBackends, SoftwareAndGLAgree) {
    Log log;
    auto render = [&](RenderMode mode, bool effects, bool& gl) {
        RenderDevice dev(log);
        RenderDeviceOptions o;
        o.mode = mode;
        EXPECT_TRUE(dev.open(o));
        gl = !dev.isSoftware();
        Painter p(dev);
        TextureCache cache(dev);
        const Texture* s = cache.get(std::string(VELUN_TEST_DATA) + "/fixtures/render/quadrants.png");
        // The software renderer samples the nearest texel whatever is asked, so compare like with like.
        if (s) const_cast<Texture*>(s)->setSmooth(false);
        if (effects)
            drawEffects(p, dev, false);
        else if (s)
            drawPrimitives(p, dev, *s);
        Image img;
        dev.readPixels(img);
        return img;
    };
    for (bool effects : {false, true}) {
        bool gl = false, sw = false;
        Image a = render(RenderMode::Software, effects, sw);
        Image b = render(RenderMode::Headless, effects, gl);
        if (!gl) GTEST_SKIP() << "no headless GL here";
        EXPECT_TRUE(velun::test::imagesMatch(a, b, effects ? "backends_effects" : "backends_primitives",
                                             {8, 0.015, 1}));
    }
}

// The read-back inversion of the software renderer gives what GL's blend gives, within one step per channel.
TEST(PainterBackends, NegateOnSoftwareMatchesGLWithinOne) {
    Log log;
    auto render = [&](RenderMode mode, bool& gl) {
        RenderDevice dev(log);
        RenderDeviceOptions o;
        o.mode = mode;
        EXPECT_TRUE(dev.open(o));
        gl = dev.supportsCustomBlend();
        Painter p(dev);
        dev.clear(Color::fromBytes(10, 100, 200));
        for (int i = 0; i < 8; ++i)
            p.draw(Shape::rectangle(20, 90).fill(
                       Color::fromBytes(uint8_t(30 * i), uint8_t(255 - 29 * i), uint8_t(77 + 20 * i))),
                   DrawTransform::at({10.0f + 20 * i, 45}));
        p.negate(Shape::rectangle(50, 30), DrawTransform::at({40, 25}));
        p.negate(Shape::star(6, 12, 26), DrawTransform::at({110, 45}, 10), 0.7f);
        p.negate(Shape::circle(14), DrawTransform::at({40, 68}), 0.35f);
        Image img;
        dev.readPixels(img);
        return img;
    };
    bool gl = false, sw = false;
    Image a = render(RenderMode::Software, sw);
    Image b = render(RenderMode::Headless, gl);
    if (!gl) GTEST_SKIP() << "no headless GL here";
    EXPECT_FALSE(sw);
    EXPECT_TRUE(velun::test::imagesMatch(a, b, "negate_sw_vs_gl", {1, 0.0, 1}));
    EXPECT_TRUE(velun::test::imagesMatch(a, b, "negate_sw_vs_gl_exact_edges", {1, 0.006, 0}));
}
