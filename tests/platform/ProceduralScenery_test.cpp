// The scenery renderers drawn through a real camera: a seed gives the same picture on every run and another
// seed another; stars stay inside their area; sky colours sit at their stops; twinkling moves, still stars
// do not; a glow is brightest at its centre and fades as one.
#include "SceneRenderFixture.h"
#include "platform/render/Glow.h"
#include "platform/render/Hills.h"
#include "platform/render/Sea.h"
#include "platform/render/SkyGradient.h"
#include "platform/render/StarField.h"

#include <cmath>
#include <cstring>
#include <functional>

using namespace engine;
using velun::test::addCamera;
using velun::test::EngineFixture;
using velun::test::pixel;
using velun::test::rgbNear;

namespace {

// One frame of a view 10 units high over whatever `build` puts in the scene, on the software renderer.
Image drawn(const std::function<void(SceneObject&)>& build, int frames = 1) {
    auto f = velun::test::renderEngine(EngineRender::Software);
    addCamera(**f, "Cam", {0, 0, -10}, 5)->backgroundColor = Color::black();
    build(*(*f)->world().CreateObject("Scenery"));
    for (int i = 1; i < frames; ++i)
        f->step();
    return velun::test::stepAndGrab(*f);
}

bool samePixels(const Image& a, const Image& b) {
    return !a.empty() && a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), static_cast<size_t>(a.pitch()) * a.height()) == 0;
}

void stars(SceneObject& o, int seed) {
    auto* s = o.AddComponent<StarField>();
    s->seed = seed;
    s->count = 40;
    s->area = {16, 9};
    s->sizeRange = {0.3f, 0.6f};
}

void sea(SceneObject& o, int seed) {
    auto* s = o.AddComponent<Sea>();
    s->waveSeed = seed;
    s->waveCount = 20;
    s->waveArea = {16, 4};
    s->waveCenter = {0, -2};
    s->waveWidth = 0.15f;
    s->glintCount = 6;
    s->glintX = 3;
}

void hills(SceneObject& o, int seed) {
    auto* h = o.AddComponent<Hills>();
    h->seed = seed;
    h->width = 18;
    h->heightRange = {0.5f, 4};
    h->depth = 5;
    h->colors = {Color(0.3f, 0.3f, 0.5f), Color(0.1f, 0.1f, 0.2f)};
}

} // namespace

TEST(ProceduralScenery, ASeedGivesOnePictureAndAnotherSeedAnother) {
    struct Case {
        const char* name;
        void (*build)(SceneObject&, int);
    };
    for (const Case& c : {Case{"StarField", stars}, Case{"Sea", sea}, Case{"Hills", hills}}) {
        SCOPED_TRACE(c.name);
        const Image first = drawn([&](SceneObject& o) { c.build(o, 7); });
        EXPECT_TRUE(samePixels(first, drawn([&](SceneObject& o) { c.build(o, 7); })));
        EXPECT_FALSE(samePixels(first, drawn([&](SceneObject& o) { c.build(o, 8); })));
    }
}

TEST(ProceduralScenery, StarsFollowTheirCountAndStayInsideTheirArea) {
    StarField field;
    for (int count : {0, 1, 150}) {
        field.count = count;
        ASSERT_EQ(field.stars().size(), static_cast<size_t>(count));
        for (const StarField::Star& s : field.stars()) {
            EXPECT_LE(std::abs(s.at.x), 0.5f);
            EXPECT_LE(std::abs(s.at.y), 0.5f);
        }
    }
    const float x = field.stars()[0].at.x;
    field.seed = 2;
    EXPECT_NE(field.stars()[0].at.x, x) << "a new seed lays the sky out anew";
}

TEST(ProceduralScenery, SkyColoursSitAtTheirStops) {
    // Red at the bottom edge blending to blue halfway up, then blue to the top: the 160x90 view is 10 high.
    const Image img = drawn([](SceneObject& o) {
        auto* sky = o.AddComponent<SkyGradient>();
        sky->size = {20, 10};
        sky->colors = {Color(1, 0, 0), Color(0, 0, 1), Color(0, 0, 1)};
        sky->stops = {0, 0.5f, 1};
    });
    EXPECT_TRUE(rgbNear(pixel(img, 80, 89), {255, 0, 0}, 12));
    EXPECT_TRUE(rgbNear(pixel(img, 80, 67), {128, 0, 128}, 16));
    EXPECT_TRUE(rgbNear(pixel(img, 80, 30), {0, 0, 255}, 2));
    EXPECT_TRUE(rgbNear(pixel(img, 80, 1), {0, 0, 255}, 2));
}

TEST(ProceduralScenery, TwinklingStarsChangeFromFrameToFrameAndStillOnesDoNot) {
    for (float twinkle : {0.0f, 1.0f}) {
        SCOPED_TRACE(twinkle);
        auto build = [twinkle](SceneObject& o) {
            stars(o, 3);
            o.GetComponent<StarField>()->twinkle = twinkle;
        };
        // A quarter of a twinkle apart at speed 1 or more.
        EXPECT_EQ(samePixels(drawn(build, 1), drawn(build, 25)), twinkle == 0);
    }
}

TEST(ProceduralScenery, AGlowIsBrightestAtItsCentreAndFadesAsOne) {
    // 8 units across on a view 10 high (9 pixels a unit): the centre at (80, 45), the rim 36 pixels out.
    auto glow = [](float alpha) {
        return drawn([alpha](SceneObject& o) {
            auto* g = o.AddComponent<Glow>();
            g->size = 8;
            g->color = Color(1, 1, 1, alpha);
        });
    };
    const Image lit = glow(0.2f);
    const int centre = pixel(lit, 80, 45)[0], inner = pixel(lit, 80 + 12, 45)[0],
              rim = pixel(lit, 80 + 33, 45)[0];
    EXPECT_GT(centre, inner);
    EXPECT_GT(inner, rim);
    EXPECT_GT(rim, 0);
    EXPECT_EQ(pixel(lit, 80 + 40, 45)[0], 0);
    const Image faded = glow(0);
    EXPECT_EQ(pixel(faded, 80, 45)[0], 0);
}
