#include "platform/core/Engine.h"
#include "platform/data/SceneManager.h"
#include "platform/render/Image.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace engine;
using velun::test::EngineFixture;

namespace {

// The picture to look at by eye; the test reads its pixels back.
std::string picturePath() {
    const char* env = std::getenv("VELUN_UI_SCREENSHOT");
    return env && *env ? env : (velun::test::tempDir("ui") / "menu.png").string();
}

struct Drawn {
    EngineFixture f;
    engine::Image img;
    explicit Drawn(const std::function<void(Engine&)>& edit = nullptr)
        : f(std::string(VELUN_TEST_DATA) + "/fixtures/ui", options()) {
        EXPECT_TRUE(f->scenes().LoadSceneNow("Menu"));
        if (edit) edit(*f);
    }
    static EngineOptions options() {
        EngineOptions o;
        o.width = 640;
        o.height = 360;
        o.render = EngineRender::Software;
        return o;
    }
    bool shoot(const std::string& path) {
        f->renderer().requestScreenshot(path);
        f.step();
        return img.loadPNG(path);
    }
    // Pixels in screen coordinates with y up, the way the layout measures.
    const uint8_t* at(int x, int yUp) const { return img.at(x, img.height() - 1 - yUp); }
    int ink(int x0, int y0Up, int x1, int y1Up) const {
        int n = 0;
        for (int y = y0Up; y < y1Up; ++y)
            for (int x = x0; x < x1; ++x)
                if (at(x, y)[0] > 180 && at(x, y)[1] > 180) ++n; // the light title colour on the dark panel
        return n;
    }
};

void expectColor(const uint8_t* p, int r, int g, int b, const char* what) {
    EXPECT_NEAR(p[0], r, 3) << what;
    EXPECT_NEAR(p[1], g, 3) << what;
    EXPECT_NEAR(p[2], b, 3) << what;
}

} // namespace

// The menu at 640x360 (1/3 pixel per unit): the panel, the button and its label, a Latin title and a
// Japanese subtitle, a round marker, and the top canvas's cover blended over the button's left end.
TEST(UiDraw, MenuDrawsPanelButtonAndTextsInTwoScripts) {
    Drawn d;
    std::string path = picturePath();
    if (!d.f->renderDevice()) GTEST_SKIP() << "no software renderer";
    ASSERT_TRUE(d.shoot(path)) << path;
    ASSERT_EQ(d.img.width(), 640);
    std::cout << "UI picture: " << path << "\n";

    expectColor(d.at(5, 180), 0, 0, 0, "outside the panel");
    expectColor(d.at(100, 60), 0x1E, 0x2A, 0x44, "panel");
    expectColor(d.at(370, 180), 0x3C, 0x7A, 0x5A, "button, right of the label");
    // The cover: (0.9, 0.5, 0.2) at 60 % over the button's green.
    expectColor(d.at(270, 172), 0.6 * 229.5 + 0.4 * 0x3C, 0.6 * 127.5 + 0.4 * 0x7A, 0.6 * 51 + 0.4 * 0x5A,
                "cover over the button");
    EXPECT_GT(d.ink(40, 285, 600, 318), 200) << "title";
    EXPECT_GT(d.ink(40, 236, 600, 264), 200) << "Japanese subtitle";
    EXPECT_GT(d.at(73, 73)[0], 200) << "marker";
}

TEST(UiDraw, EmptyOrTransparentTextDrawsNothing) {
    Drawn d([](Engine& e) {
        e.world().Find("Canvas/Panel/Title")->GetComponent<ui::Text>()->text = "";
        e.world().Find("Canvas/Panel/Subtitle")->GetComponent<ui::Text>()->color.a = 0;
    });
    if (!d.f->renderDevice()) GTEST_SKIP() << "no software renderer";
    ASSERT_TRUE(d.shoot((velun::test::tempDir("ui-empty") / "empty.png").string()));
    EXPECT_EQ(d.ink(40, 285, 600, 318), 0);
    EXPECT_EQ(d.ink(40, 236, 600, 264), 0);
}
