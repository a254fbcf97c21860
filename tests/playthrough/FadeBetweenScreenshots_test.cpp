// A run that draws only its screenshot frames still steps the screen fades on every frame, so a stage that
// waits for a fade's trigger point goes on whether or not pictures are being taken.
#include "platform/core/Engine.h"
#include "platform/data/SceneManager.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/CameraFadeEffect.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(FadeBetweenScreenshots, AFadeRunsToItsEndOnFramesThatAreNotDrawn) {
    engine::EngineOptions o;
    o.render = engine::EngineRender::Headless;
    o.width = 160;
    o.height = 90;
    velun::test::EngineFixture f(std::string(VELUN_TEST_DATA) + "/fixtures/fades", o);
    if (!f->renderDevice()) GTEST_SKIP() << "no headless renderer here";
    ASSERT_TRUE(f->scenes().LoadSceneNow("FadeOverlay"));
    f->renderer().setDrawOnlyScreenshotFrames(true);
    f->renderer().requestScreenshot((velun::test::tempDir("fade-skip") / "late.png").string(), 100000);
    auto* fade = f->world().Find("Main Camera")->AddComponent<CameraFadeEffect>();
    fade->Start_FadeIn();
    fade->setEnabled(true);
    f.step(70); // at 1/30 s the default fade-in ends on its 61st drawn frame
    EXPECT_FALSE(fade->activateFade);
    EXPECT_FALSE(fade->enabled());
}

} // namespace
