// What the drawing layer puts in the pixels, checked by sampling, on the software renderer and on headless
// GL.
#include "PainterFixture.h"

#include "platform/render/TextureCache.h"
#include "support/GoldenImage.h"

#include <filesystem>

using namespace engine;
using velun::test::channelsNear;
using velun::test::PainterTest;

namespace {

const Color kBack = Color::fromBytes(20, 30, 40);
const std::array<int, 4> kBackPx{20, 30, 40, 255};

std::string fixture(const char* name) {
    return std::string(VELUN_TEST_DATA) + "/fixtures/render/" + name;
}

} // namespace

TEST_P(PainterTest, ShapesCoverTheirAreaAndKeepCallOrder) {
    device->clear(kBack);
    // Later draws lie on top: green over red where they overlap.
    painter->draw(Shape::rectangle(40, 20).fill(Color::fromBytes(255, 0, 0)), DrawTransform::at({30, 20}));
    painter->draw(Shape::circle(10).fill(Color::fromBytes(0, 255, 0)), DrawTransform::at({45, 20}));
    // A thin bar turned a quarter counter-clockwise stands upright.
    painter->draw(Shape::rectangle(40, 4).fill(Color::white()), DrawTransform::at({100, 45}, 90));
    // A concave L: the notch stays empty.
    painter->draw(Shape::polygon({{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}})
                      .fill(Color::fromBytes(0, 0, 255)),
                  DrawTransform::at({120, 10}));
    // Ring: the hole shows the background.
    painter->draw(Shape::ring(12, 6).fill(Color::fromBytes(255, 255, 0)), DrawTransform::at({30, 65}));
    // Open line, 4 px wide.
    painter->draw(Shape::line({{0, 0}, {40, 0}}, 4).fill(Color::fromBytes(255, 0, 255)),
                  DrawTransform::at({60, 80}));
    Image img = grab();

    EXPECT_TRUE(channelsNear(px(img, 15, 20), {255, 0, 0, 255}));
    EXPECT_TRUE(channelsNear(px(img, 45, 20), {0, 255, 0, 255}));
    EXPECT_TRUE(channelsNear(px(img, 5, 20), kBackPx));
    EXPECT_TRUE(channelsNear(px(img, 100, 30), {255, 255, 255, 255}));
    EXPECT_TRUE(channelsNear(px(img, 115, 45), kBackPx));
    EXPECT_TRUE(channelsNear(px(img, 125, 35), {0, 0, 255, 255}));
    EXPECT_TRUE(channelsNear(px(img, 140, 30), kBackPx)); // the notch
    EXPECT_TRUE(channelsNear(px(img, 30, 65), kBackPx));  // the hole
    EXPECT_TRUE(channelsNear(px(img, 39, 65), {255, 255, 0, 255}));
    EXPECT_TRUE(channelsNear(px(img, 80, 79), {255, 0, 255, 255}));
    EXPECT_TRUE(channelsNear(px(img, 80, 84), kBackPx));
}

TEST_P(PainterTest, OutlineAndGradientFollowTheShape) {
    device->clear(kBack);
    painter->draw(Shape::circle(20).fill(Color::fromBytes(0, 0, 255)).outline(Color::white(), 4),
                  DrawTransform::at({30, 45}));
    // Angle 0 runs from left to right; 90 from bottom to top.
    painter->draw(
        Shape::rectangle(60, 20).gradient(Color::fromBytes(255, 0, 0), Color::fromBytes(0, 0, 255), 0),
        DrawTransform::at({110, 20}));
    painter->draw(
        Shape::rectangle(20, 40).gradient(Color::fromBytes(255, 0, 0), Color::fromBytes(0, 0, 255), 90),
        DrawTransform::at({110, 65}));
    Image img = grab();
    EXPECT_TRUE(channelsNear(px(img, 30, 45), {0, 0, 255, 255}));
    EXPECT_TRUE(channelsNear(px(img, 50, 45), {255, 255, 255, 255})); // on the boundary
    EXPECT_TRUE(channelsNear(px(img, 30, 26), {255, 255, 255, 255}));
    EXPECT_TRUE(channelsNear(px(img, 55, 45), kBackPx));
    auto left = px(img, 81, 20), mid = px(img, 110, 20), right = px(img, 138, 20);
    EXPECT_GT(left[0], 230);
    EXPECT_GT(right[2], 230);
    EXPECT_TRUE(channelsNear(mid, {128, 0, 128, 255}, 6));
    EXPECT_GT(px(img, 110, 83)[0], 220); // bottom is the start colour
    EXPECT_GT(px(img, 110, 46)[2], 220);
}

TEST_P(PainterTest, ImagesFlipRotateTintAndCut) {
    TextureCache cache(*device);
    const Texture* tex = cache.get(fixture("quadrants.png"));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(cache.get(fixture("quadrants.png")), tex);
    const_cast<Texture*>(tex)->setSmooth(false);

    device->clear(Color::black());
    auto at = [](Vector2 p, float rot = 0, float s = 1) {
        ImageDraw d;
        d.transform = DrawTransform::at(p, rot, {s, s});
        return d;
    };
    painter->drawImage(*tex, at({20, 20}, 0, 2)); // 32 px: red top-left, green top-right
    ImageDraw flipped = at({60, 20}, 0, 2);
    flipped.transform.flipX = true;
    painter->drawImage(*tex, flipped);              // green now top-left
    painter->drawImage(*tex, at({100, 20}, 90, 2)); // counter-clockwise: red goes bottom-left
    ImageDraw cut = at({140, 20});
    cut.srcX = 8, cut.srcY = 0, cut.srcW = 8, cut.srcH = 8; // green quadrant only
    cut.size = {24, 24};
    painter->drawImage(*tex, cut);
    ImageDraw faint = at({20, 60}, 0, 2);
    faint.tint = Color(1, 1, 1, 0.5f);
    painter->drawImage(*tex, faint);
    Image img = grab();

    EXPECT_TRUE(channelsNear(px(img, 12, 12), {230, 40, 40, 255}));
    EXPECT_TRUE(channelsNear(px(img, 28, 12), {40, 200, 60, 255}));
    EXPECT_TRUE(channelsNear(px(img, 52, 12), {40, 200, 60, 255}));
    EXPECT_TRUE(channelsNear(px(img, 68, 12), {230, 40, 40, 255}));
    EXPECT_TRUE(channelsNear(px(img, 92, 28), {230, 40, 40, 255}));
    EXPECT_TRUE(channelsNear(px(img, 92, 12), {40, 200, 60, 255}));
    EXPECT_TRUE(channelsNear(px(img, 140, 20), {40, 200, 60, 255}));
    EXPECT_TRUE(channelsNear(px(img, 131, 11), {40, 200, 60, 255})); // no white border in the cut
    // Half opacity over black; the translucent quadrant is halved again.
    EXPECT_TRUE(channelsNear(px(img, 12, 52), {115, 20, 20, 255}, 2));
    EXPECT_TRUE(channelsNear(px(img, 28, 68), {63, 55, 10, 255}, 2));
}

TEST_P(PainterTest, RenderTargetIsSampledTheRightWayUp) {
    Texture target = device->createTarget(40, 30);
    ASSERT_TRUE(target.valid());
    target.setSmooth(false);
    ASSERT_TRUE(device->setTarget(target));
    EXPECT_EQ(device->targetWidth(), 40);
    device->clear(Color::fromBytes(0, 0, 80));
    painter->draw(Shape::rectangle(40, 10).fill(Color::fromBytes(255, 0, 0)), DrawTransform::at({20, 5}));
    painter->fillScreen(Color(0, 0, 0, 0)); // a zero fade draws nothing
    device->resetTarget();
    EXPECT_EQ(device->targetWidth(), 160);

    device->clear(kBack);
    ImageDraw d;
    d.transform = DrawTransform::at({80, 45}, 0, {2, 2});
    painter->drawImage(target, d);
    Image img = grab();
    EXPECT_TRUE(channelsNear(px(img, 80, 20), {255, 0, 0, 255})); // top band stays on top
    EXPECT_TRUE(channelsNear(px(img, 80, 60), {0, 0, 80, 255}));
    EXPECT_TRUE(channelsNear(px(img, 20, 45), kBackPx));
}

TEST_P(PainterTest, FadesBlendByTheirAlpha) {
    device->clear(Color::fromBytes(200, 100, 50));
    painter->fillScreen(Color(0, 0, 0, 0.5f));
    Image img = grab();
    EXPECT_TRUE(channelsNear(px(img, 0, 0), {100, 50, 25, 255}));
    EXPECT_TRUE(channelsNear(px(img, 159, 89), {100, 50, 25, 255}));

    // Cross-fade a quarter of the way to a second image.
    Texture second = device->createTarget(16, 9);
    device->setTarget(second);
    device->clear(Color::fromBytes(0, 0, 255));
    device->resetTarget();
    device->clear(Color::fromBytes(255, 0, 0));
    painter->drawScreenTexture(second, 0.25f);
    img = grab();
    EXPECT_TRUE(channelsNear(px(img, 80, 45), {191, 0, 64, 255}));
    EXPECT_TRUE(channelsNear(px(img, 1, 88), {191, 0, 64, 255}));
}

TEST_P(PainterTest, NegateInvertsOnlyUnderTheMask) {
    device->clear(Color::fromBytes(10, 100, 200));
    painter->draw(Shape::rectangle(80, 90).fill(Color::fromBytes(250, 128, 0)), DrawTransform::at({120, 45}));
    painter->negate(Shape::rectangle(60, 40), DrawTransform::at({80, 30}));
    painter->negate(Shape::rectangle(60, 20), DrawTransform::at({80, 75}), 0.5f);
    Image img = grab();
    EXPECT_TRUE(channelsNear(px(img, 60, 30), {245, 155, 55, 255}));
    EXPECT_TRUE(channelsNear(px(img, 100, 30), {5, 127, 255, 255}));
    EXPECT_TRUE(channelsNear(px(img, 20, 30), {10, 100, 200, 255}));
    EXPECT_TRUE(channelsNear(px(img, 60, 55), {10, 100, 200, 255}));
    // Half strength meets in the middle grey whatever was below.
    EXPECT_TRUE(channelsNear(px(img, 60, 75), {128, 128, 128, 255}, 2));
    EXPECT_TRUE(channelsNear(px(img, 100, 75), {128, 128, 128, 255}, 2));
}

TEST_P(PainterTest, NegateMaskTextureInvertsWhereWhite) {
    // A coarse mask (as drawn at a fraction of the screen size) with its left half white.
    Texture mask = device->createTarget(16, 9);
    mask.setSmooth(false);
    device->setTarget(mask);
    device->clear(Color::clear());
    painter->draw(Shape::rectangle(8, 9).fill(Color::white()), DrawTransform::at({4, 4.5f}));
    device->resetTarget();

    device->clear(Color::fromBytes(10, 100, 200));
    painter->negateMask(mask);
    Image img = grab();
    EXPECT_TRUE(channelsNear(px(img, 20, 45), {245, 155, 55, 255}));
    EXPECT_TRUE(channelsNear(px(img, 140, 45), {10, 100, 200, 255}));
}

TEST_P(PainterTest, NegateReadBackMatchesTheBlendWithinOne) {
    if (!device->supportsCustomBlend()) GTEST_SKIP() << "the software renderer only has the read-back";
    auto scene = [&](Painter::NegateMethod method) {
        painter->setNegateMethod(method);
        device->clear(Color::fromBytes(10, 100, 200));
        painter->draw(Shape::rectangle(80, 90).gradient(Color::fromBytes(250, 128, 0),
                                                        Color::fromBytes(3, 77, 190), 30),
                      DrawTransform::at({120, 45}));
        painter->negate(Shape::star(5, 14, 34), DrawTransform::at({80, 45}, 12));
        painter->negate(Shape::circle(12), DrawTransform::at({30, 20}), 0.3f);
        return grab();
    };
    Image blended = scene(Painter::NegateMethod::Blend);
    Image readBack = scene(Painter::NegateMethod::ReadBack);
    EXPECT_TRUE(velun::test::imagesMatch(blended, readBack, "negate_blend_vs_readback", {1, 0.0}));
}

TEST_P(PainterTest, HeldScreenLayersLookLikeOnePassEach) {
    // An odd size, so the quarter-size layer does not divide it evenly.
    open(203, 117);
    if (IsSkipped()) return;
    Texture world = device->createTarget(51, 30); // what a second camera draws at a quarter of the screen
    device->setTarget(world);
    device->clear(Color::fromBytes(240, 230, 200));
    device->resetTarget();
    Texture big = device->createTarget(203, 117);
    device->setTarget(big);
    device->clear(Color::fromBytes(0, 200, 90));
    device->resetTarget();

    auto scene = [&](bool compose, auto layers) {
        painter->setComposeScreenLayers(compose);
        device->clear(Color::fromBytes(10, 60, 120));
        painter->draw(Shape::rectangle(90, 117).fill(Color::fromBytes(250, 128, 0)),
                      DrawTransform::at({45, 58}));
        painter->resetStats();
        painter->beginScreenLayers();
        layers();
        painter->draw(Shape::rectangle(20, 20).fill(Color::fromBytes(255, 255, 255)),
                      DrawTransform::at({190, 100}));
        int passes = painter->screenPasses();
        painter->flushScreenLayers();
        return std::make_pair(grab(), passes);
    };
    auto fadeAndSheet = [&] {
        painter->drawScreenTexture(world, 0.45f);
        painter->drawScreenRegion(world, 0, 0, 0.5f, 0.5f, Color(1, 1, 1, 0.3f));
        painter->fillScreen(Color(0, 0, 0, 0.2f));
    };
    auto [separate, separatePasses] = scene(false, fadeAndSheet);
    auto [composed, composedPasses] = scene(true, fadeAndSheet);
    // The square drawn after the layers laid them first, and stays on top of them.
    EXPECT_EQ(separatePasses, 3);
    EXPECT_EQ(composedPasses, 1);
    EXPECT_TRUE(velun::test::imagesMatch(composed, separate, "screen_layers" + suffix(), {2, 0.0}));
    EXPECT_TRUE(channelsNear(px(composed, 190, 100), {255, 255, 255, 255}));

    // A texture with more pixels than the layer would lose detail: each goes down on its own.
    int bigPasses = scene(true, [&] {
                        painter->drawScreenTexture(big, 0.5f);
                        painter->fillScreen(Color(0, 0, 0, 0.2f));
                    }).second;
    EXPECT_EQ(bigPasses, 2);
    // An opaque colour hides what is held beneath it.
    auto [covered, coveredPasses] = scene(true, [&] {
        painter->drawScreenTexture(world, 0.45f);
        painter->fillScreen(Color::fromBytes(7, 8, 9));
    });
    EXPECT_EQ(coveredPasses, 1);
    EXPECT_TRUE(channelsNear(px(covered, 10, 10), {7, 8, 9, 255}));
}

TEST_P(PainterTest, LoneHeldCrossFadeIsStretchedBilinear) {
    // A second world at a quarter of the 160x90 screen: black, with white texels 20 to 29 and 39 (the last).
    Texture world = device->createTarget(40, 23);
    ASSERT_TRUE(device->setTarget(world));
    device->clear(Color::fromBytes(0, 0, 0));
    const Color white = Color::fromBytes(255, 255, 255);
    painter->draw(Shape::rectangle(10, 23).fill(white), DrawTransform::at({25, 11.5f}));
    painter->draw(Shape::rectangle(1, 23).fill(white), DrawTransform::at({39.5f, 11.5f}));
    device->resetTarget();

    device->clear(Color::fromBytes(0, 0, 200));
    painter->resetStats();
    painter->beginScreenLayers();
    painter->drawScreenTexture(world, 0.5f);
    painter->flushScreenLayers();
    EXPECT_EQ(painter->screenPasses(), 1);
    Image img = grab();
    // Screen column x samples the world at (x + 0.5) / 4 - 0.5, clamped to the edge, as GL's linear filter
    // does: the edges ramp in quarters, and the last texel column reaches the screen's right edge in full.
    const struct {
        int x, white;
    } ramp[] = {{70, 0},    {77, 0},    {78, 32},   {79, 96},   {80, 159},  {81, 223}, {82, 255},
                {117, 255}, {118, 223}, {119, 159}, {120, 96},  {121, 32},  {122, 0},  {153, 0},
                {154, 32},  {155, 96},  {156, 159}, {157, 223}, {158, 255}, {159, 255}};
    for (const auto& c : ramp)
        for (int y : {10, 45, 80}) {
            SCOPED_TRACE("x " + std::to_string(c.x) + " y " + std::to_string(y));
            const int half = (c.white + 1) / 2;
            EXPECT_TRUE(channelsNear(px(img, c.x, y), {half, half, 100 + half, 255}, 3));
        }
}

TEST_P(PainterTest, DeviceBasicsAndScreenshots) {
    EXPECT_EQ(device->width(), 160);
    EXPECT_EQ(device->height(), 90);
    EXPECT_EQ(device->driverName(), GetParam() == velun::test::Backend::Software ? "software" : "opengl");
    // The triangle that sets the GL driver up while the device opens is cleared away again.
    auto first = px(grab(), 0, 0);
    EXPECT_EQ((std::array<int, 3>{first[0], first[1], first[2]}), (std::array<int, 3>{0, 0, 0}));
    device->clear(Color::fromBytes(1, 2, 3));
    std::string path = velun::test::goldenActualDir() + "/device_shot" + suffix() + ".png";
    ASSERT_TRUE(device->savePNG(path));
    Image back;
    ASSERT_TRUE(back.loadPNG(path));
    EXPECT_EQ(back.width(), 160);
    EXPECT_TRUE(channelsNear(px(back, 7, 7), {1, 2, 3, 255}, 0));
    std::filesystem::remove(path);

    // Textures made before closing are left for the renderer to free.
    Texture t = device->createTarget(4, 4);
    device->close();
    EXPECT_FALSE(t.valid());
    EXPECT_FALSE(device->setTarget(t));
}

TEST_P(PainterTest, MissingImageIsLoggedOnceAndDrawsNothing) {
    TextureCache cache(*device);
    EXPECT_EQ(cache.get(fixture("no_such.png")), nullptr);
    EXPECT_EQ(cache.get(fixture("no_such.png")), nullptr);
    EXPECT_EQ(log.count("cannot load image"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Backends, PainterTest,
                         ::testing::Values(velun::test::Backend::Software, velun::test::Backend::GL),
                         velun::test::backendName);
