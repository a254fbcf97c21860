// A half-way cross-fade between two cameras under the dual overlay (an animated black sheet and the negate
// mask), from tests/fixtures/fades/scenes/FadeOverlay.json, against a reference per renderer; the two
// renderers must tell the same picture.
#include "platform/core/Engine.h"
#include "platform/data/SceneManager.h"
#include "platform/render/Image.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "support/EngineFixture.h"
#include "support/GoldenImage.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace velun::test;

namespace {

// quarterWorld: the second world drawn at a quarter of the screen, as the stages draw it, so the fade and
// the overlay's sheet go down through one composed layer (compose false: one full-size pass each).
Image renderFadeOverlay(EngineRender mode, bool& isGL, bool quarterWorld = false, bool compose = true) {
    EngineOptions o;
    o.render = mode;
    o.width = 320;
    o.height = 180;
    EngineFixture f(std::string(VELUN_TEST_DATA) + "/fixtures/fades", o);
    Image img;
    isGL = false;
    if (!f->renderDevice()) return img;
    isGL = !f->renderDevice()->isSoftware();
    EXPECT_TRUE(f->scenes().LoadSceneNow("FadeOverlay"));
    EXPECT_EQ(f->scenes().dataErrors(), 0);
    if (quarterWorld) f->renderer().createRenderTexture("WhiteWorld", 80, 45);
    f->renderer().painter()->setComposeScreenLayers(compose);
    std::string path = (tempDir("golden-fade") / "fade.png").string();
    // The first frame writes the progress into the material; the second draws it.
    f->renderer().requestScreenshot(path, 3);
    f.step(3);
    EXPECT_TRUE(img.loadPNG(path));
    return img;
}

constexpr GoldenTolerance kSameRenderer{3, 0.004};

} // namespace

TEST(FadeOverlayGolden, HeadlessGL) {
    bool gl = false;
    Image img = renderFadeOverlay(EngineRender::Headless, gl);
    if (!gl) GTEST_SKIP() << "no headless GL here";
    ASSERT_FALSE(img.empty());
    EXPECT_TRUE(matchesGolden(img, "fade_overlay_gl", kSameRenderer));
}

TEST(FadeOverlayGolden, SoftwareRendererAgreesWithGL) {
    bool gl = false;
    Image hw = renderFadeOverlay(EngineRender::Headless, gl);
    if (!gl) GTEST_SKIP() << "no headless GL here";
    bool unused = false;
    Image sw = renderFadeOverlay(EngineRender::Software, unused);
    ASSERT_FALSE(sw.empty());
    EXPECT_TRUE(matchesGolden(sw, "fade_overlay_sw", kSameRenderer));
    // The negate runs as a blend on GL and by reading pixels back on software, and the software renderer
    // samples the stretched low-resolution mask and sheet without filtering: the soft rim of the negated
    // disk and the last row and column of the sheet differ. A missing or miscoloured shape does not pass.
    EXPECT_TRUE(imagesMatch(sw, hw, "fade_overlay_sw_vs_gl", {24, 0.05, 1}));
}

TEST(FadeOverlayGolden, ComposedLayersMatchOnePassEach) {
    bool gl = false;
    Image composed = renderFadeOverlay(EngineRender::Headless, gl, true, true);
    if (!gl) GTEST_SKIP() << "no headless GL here";
    Image separate = renderFadeOverlay(EngineRender::Headless, gl, true, false);
    ASSERT_FALSE(composed.empty());
    EXPECT_TRUE(imagesMatch(composed, separate, "fade_overlay_composed_gl", {3, 0.004}));
    // The software renderer composes with its own bilinear stretch: the same picture as GL's.
    bool unused = false;
    Image sw = renderFadeOverlay(EngineRender::Software, unused, true, true);
    EXPECT_TRUE(imagesMatch(sw, composed, "fade_overlay_composed_sw_vs_gl", {24, 0.05, 1}));
}
