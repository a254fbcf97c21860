// The golden scene: every shape kind, images (flipped, faded, turned), sorting layers and orders, a line, a
// world text, particles, a render-texture camera with a fade at 50 % sampled by a sprite, and the negate
// overlay, loaded from a scene file and taken through the screenshot path. One reference per renderer, and a
// loose check that both renderers tell the same picture.
#include "platform/SceneRenderFixture.h"

#include "platform/data/SceneManager.h"
#include "support/GoldenImage.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace velun::test;

namespace {

// Same renderer: a few edge pixels may move with driver or font updates, nothing more.
constexpr GoldenTolerance kSameRenderer{3, 0.004};

Image renderGolden(EngineRender mode, bool& isGL) {
    auto f = renderEngine(mode);
    Image img;
    isGL = false;
    if (!(*f)->renderDevice()) return img;
    isGL = !(*f)->renderDevice()->isSoftware();
    EXPECT_TRUE((*f)->scenes().LoadSceneNow("Golden"));
    EXPECT_EQ((*f)->scenes().dataErrors(), 0);
    std::string path = (tempDir("golden") / "scene.png").string();
    (*f)->renderer().requestScreenshot(path, 6);
    f->step(6);
    EXPECT_TRUE(img.loadPNG(path));
    EXPECT_EQ((*f)->log().count("render: unknown"), 0u);
    EXPECT_EQ((*f)->log().count("render: no texture"), 0u);
    return img;
}

} // namespace

TEST(SceneRenderGolden, SoftwareRenderer) {
    bool gl = false;
    Image img = renderGolden(EngineRender::Software, gl);
    ASSERT_FALSE(img.empty());
    EXPECT_TRUE(matchesGolden(img, "scene_render_sw", kSameRenderer));
}

TEST(SceneRenderGolden, HeadlessGL) {
    bool gl = false;
    Image img = renderGolden(EngineRender::Headless, gl);
    if (!gl) GTEST_SKIP() << "no headless GL here";
    ASSERT_FALSE(img.empty());
    EXPECT_TRUE(matchesGolden(img, "scene_render_gl", kSameRenderer));
}

TEST(SceneRenderGolden, SoftwareAndGLTellTheSamePicture) {
    bool gl = false;
    Image hw = renderGolden(EngineRender::Headless, gl);
    if (!gl) GTEST_SKIP() << "no headless GL here";
    bool unused = false;
    Image sw = renderGolden(EngineRender::Software, unused);
    // Edges may move by a pixel between rasterisers and text is hinted differently; shapes may not go
    // missing.
    EXPECT_TRUE(imagesMatch(sw, hw, "scene_render_sw_vs_gl", {24, 0.03, 1}));
}
