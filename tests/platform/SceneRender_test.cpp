// The scene renderer on the software renderer: draw order, render textures, fades, the negate overlay,
// image-effect steps with and without a renderer, overlay passes, screenshots, sorting layers, particles
// and lines.
#include "SceneRenderFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/FadeEffect.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/NegateOverlayEffect.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace engine;
using namespace velun::test;

namespace {

// Members are initialised from top to bottom, and each needs the one above it: e refers into *f,
// and cam lives in the world of e. Keep this order when adding members.
struct SceneRenderTest : ::testing::Test {
    std::unique_ptr<EngineFixture> f = renderEngine(EngineRender::Software);
    // The first star opens the unique_ptr, the second yields the fixture's Engine.
    Engine& e = **f;
    // Half height 4.5 gives 90 / 9 = 10. The world origin lands on pixel (80, 45), and the view
    // spans x from -8 to 8.
    Camera* cam = addCamera(e, "Main Camera", {0, 0, -10}, 4.5f); // 10 pixels per unit on 160x90

    // A fatal ASSERT cannot be used in a constructor, so the device check sits here. The white
    // background makes uncovered pixels read 255, 255, 255.
    void SetUp() override {
        ASSERT_NE(e.renderDevice(), nullptr);
        cam->backgroundColor = Color::white();
    }
};

// A fade the way game code writes one: it advances its progress inside the camera's render step.
struct StepFade : ImageEffect {
    // Starts without a _FadeProgress; the tests count on that reading as 0, so that three calls
    // end at 0.75.
    Material mat{"Fade"};
    int calls = 0;
    bool hadPainter = false;
    // hadPainter is overwritten on each call and so tells about the latest one. It stays false
    // without a renderer, where the step still runs and the progress still advances.
    void OnRenderImage(ImageEffectContext& ctx) override {
        Blit(ctx, mat); // drawn with last frame's value, then advanced
        // Capped at 1, which is reached after four calls, so later frames stay fully faded.
        mat.SetFloat("_FadeProgress", std::min(1.0f, mat.GetFloat("_FadeProgress") + 0.25f));
        hadPainter = ctx.painter != nullptr;
        ++calls;
    }
};

} // namespace

TEST_F(SceneRenderTest, DrawsBySortingLayerThenOrderThenCreation) {
    struct Case {
        const char* layerA;
        int orderA;
        const char* layerB;
        int orderB;
        bool aOnTop;
    } cases[] = {
        {"Default", 0, "Default", 0, false},    // equal: the later created lies on top
        {"Default", 1, "Default", 0, true},     // higher order on top
        {"Foreground", 0, "Default", 50, true}, // the layer decides before the order
        {"Background", 9, "Default", -3, false},
        {"NoSuchLayer", 1, "Default", 0, true}, // unknown layers draw in Default
    };
    // A is created before B and covers the same pixels, so whichever is on top decides the colour
    // at the centre. On a full tie B wins; with Foreground 0 against Default 50, A wins in spite
    // of its lower order.
    for (auto& c : cases) {
        SpriteRenderer* a = addRect(e, "A", {0, 0, 0}, {2, 2}, Color(1, 0, 0));
        SpriteRenderer* b = addRect(e, "B", {0, 0, 0}, {2, 2}, Color(0, 0, 1));
        a->sortingLayer = c.layerA;
        a->sortingOrder = c.orderA;
        b->sortingLayer = c.layerB;
        b->sortingOrder = c.orderB;
        Image img = stepAndGrab(*f);
        EXPECT_TRUE(rgbNear(pixel(img, 80, 45),
                            c.aOnTop ? std::array<int, 3>{255, 0, 0} : std::array<int, 3>{0, 0, 255}, 0))
            << c.layerA << " " << c.orderA << " vs " << c.layerB << " " << c.orderB;
        // Both squares go, and a frame passes, before the next pair is made; a leftover square
        // would cover the same pixel and spoil the next case.
        e.world().Destroy(&a->gameObject());
        e.world().Destroy(&b->gameObject());
        f->step();
    }
    bool logged = std::any_of(e.log().lines().begin(), e.log().lines().end(), [](const std::string& l) {
        return l.find("render: unknown sorting layer \"NoSuchLayer\"") != std::string::npos;
    });
    EXPECT_TRUE(logged);
}

TEST_F(SceneRenderTest, PlacesWorldPointsThroughTheCamera) {
    // A unit square at world (2, 1) lands 10 px per unit right of and above the centre: y turns down once.
    addRect(e, "Square", {2, 1, 0}, {1, 1}, Color(0, 0, 0));
    // With the camera at x = 1 the square's centre is at 80 + (2 - 1) * 10 = 90 across and 45 - 1
    // * 10 = 35 down.
    cam->transform().setPosition({1, 0, -10});
    Image img = stepAndGrab(*f);
    EXPECT_TRUE(rgbNear(pixel(img, 90, 35), {0, 0, 0}, 0)); // world (2, 1) after the camera moved to x = 1
    // The square spans 85 to 95 across and 30 to 40 down, so x = 84 here and y = 41 below lie just
    // outside it.
    EXPECT_TRUE(rgbNear(pixel(img, 84, 35), {255, 255, 255}, 0));
    EXPECT_TRUE(rgbNear(pixel(img, 90, 41), {255, 255, 255}, 0));
    // Behind the camera's near plane nothing is drawn.
    cam->transform().setPosition({1, 0, 0.1f});
    // The camera looks along +z. From z = 0.1 the square at z = 0 is behind it, while from -10 it
    // was in front.
    img = stepAndGrab(*f);
    EXPECT_TRUE(rgbNear(pixel(img, 90, 35), {255, 255, 255}, 0));
}

TEST_F(SceneRenderTest, RenderTextureCameraIsSampledBySpriteInTheSameFrame) {
    // Placed at x = 100, far outside the main camera's view, so its square can reach the screen
    // only through the texture. It gets no MainCamera tag.
    Camera* far = addCamera(e, "Far Camera", {100, 0, -10}, 1, false);
    far->backgroundColor = Color(1, 0, 0);
    far->targetTexture = "FarWorld";
    far->targetWidth = 20;
    far->targetHeight = 20;
    far->depth = 50; // a target camera still draws before every screen camera
    // The far view spans x from 99 to 101. A square one unit wide around 100.5 fills its right
    // half and leaves the red background on the left.
    addRect(e, "Far Square", {100.5f, 0, 0}, {1, 2}, Color(0, 1, 0));
    // A sprite can name its source in two ways: by the camera's object, as here, or by the target
    // texture, as ByName does below.
    SpriteRenderer* byCamera = addRect(e, "ByCamera", {-3, 0, 0}, {2, 2}, Color::white());
    byCamera->image = "Far Camera";
    SpriteRenderer* byName = addRect(e, "ByName", {3, 0, 0}, {2, 2}, Color::white());
    byName->image = "FarWorld";
    Image img = stepAndGrab(*f);
    // ByCamera is centred on pixel 50 and 20 pixels wide, so 45 and 55 fall in its two halves.
    // ByName spans 100 to 120, which puts 115 in its right half.
    EXPECT_TRUE(rgbNear(pixel(img, 45, 45), {255, 0, 0}, 2)); // left half of the far view: background
    EXPECT_TRUE(rgbNear(pixel(img, 55, 45), {0, 255, 0}, 2)); // right half: the square
    EXPECT_TRUE(rgbNear(pixel(img, 115, 45), {0, 255, 0}, 2));
    ASSERT_EQ(e.renderer().lastFrameCameras().size(), 2u);
    // First in the list although its depth is 50: having a target texture counts before depth.
    EXPECT_EQ(e.renderer().lastFrameCameras()[0], far);
}

TEST_F(SceneRenderTest, FadeAtHalfMixesTheImageWithAColourOrATexture) {
    // Covers x from -8 to 0, the left half of the screen. Pixel 20 therefore starts out red and
    // pixel 140 white.
    addRect(e, "Red", {-4, 0, 0}, {8, 9}, Color(1, 0, 0));
    auto* fade = cam->gameObject().AddComponent<FadeEffect>();
    fade->progress = 0.5f;
    Image img = stepAndGrab(*f);
    // With no texture set, the fade goes towards black: 255 * 0.5 = 127.5 in red here, and in all
    // three channels over the white half below.
    EXPECT_TRUE(rgbNear(pixel(img, 20, 45), {128, 0, 0}, 2));
    EXPECT_TRUE(rgbNear(pixel(img, 140, 45), {128, 128, 128}, 2));

    Camera* other = addCamera(e, "Other", {50, 0, -10}, 1, false);
    other->backgroundColor = Color(0, 0, 1);
    other->targetTexture = "Other";
    // The blue picture of the second camera now takes the place of the colour: half red plus half
    // blue gives (128, 0, 128), and white plus blue gives (128, 128, 255).
    fade->material.SetTexture("_CameraTextureToModify", "Other");
    img = stepAndGrab(*f);
    EXPECT_TRUE(rgbNear(pixel(img, 20, 45), {128, 0, 128}, 2));
    EXPECT_TRUE(rgbNear(pixel(img, 140, 45), {128, 128, 255}, 2));

    fade->progress = 0; // 0 shows the camera's image unchanged
    img = stepAndGrab(*f);
    EXPECT_TRUE(rgbNear(pixel(img, 20, 45), {255, 0, 0}, 0));
}

TEST_F(SceneRenderTest, GameEffectStepsRunAfterTheFrameLogicAndDrawLastFramesValue) {
    auto* fade = cam->gameObject().AddComponent<StepFade>();
    Image img = stepAndGrab(*f); // drawn at 0, then 0.25
    EXPECT_EQ(fade->calls, 1);
    EXPECT_TRUE(fade->hadPainter);
    EXPECT_TRUE(rgbNear(pixel(img, 5, 5), {255, 255, 255}, 0));
    img = stepAndGrab(*f); // drawn at 0.25
    // White mixed a quarter of the way to black: 255 * 0.75 = 191.25.
    EXPECT_TRUE(rgbNear(pixel(img, 5, 5), {191, 191, 191}, 2));
    fade->setEnabled(false);
    img = stepAndGrab(*f);
    // The progress already stands at 0.5, so white pixels together with an unchanged call count
    // show that a disabled effect is skipped altogether.
    EXPECT_EQ(fade->calls, 2);
    EXPECT_TRUE(rgbNear(pixel(img, 5, 5), {255, 255, 255}, 0));
}

TEST(SceneRenderHeadless, WithoutARendererCamerasAndEffectStepsStillRun) {
    auto f = renderEngine(EngineRender::None);
    Engine& e = **f;
    EXPECT_EQ(e.renderDevice(), nullptr);
    EXPECT_EQ(e.renderer().painter(), nullptr);
    EXPECT_EQ(e.renderer().text(), nullptr);
    Camera* cam = addCamera(e, "Main Camera", {0, 0, -10}, 5);
    auto* fade = cam->gameObject().AddComponent<StepFade>();
    addRect(e, "Square", {}, {1, 1}, Color::white());
    e.renderer().createRenderTexture("Shared", 32, 18);
    const auto shot = velun::test::tempDir("no-device") / "never-written.png";
    // With no device there is nothing to write. The request must still be taken off the queue, or
    // requests would pile up in a run without a renderer.
    e.renderer().requestScreenshot(shot.string());
    f->step(3);
    EXPECT_EQ(fade->calls, 3);
    EXPECT_FALSE(fade->hadPainter);
    EXPECT_FLOAT_EQ(fade->mat.GetFloat("_FadeProgress"), 0.75f);
    int w = 0, h = 0;
    // The size is remembered without a device, so layout code can ask for it, while the texture
    // itself is null.
    EXPECT_TRUE(e.renderer().renderTextureSize("Shared", w, h));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(e.renderer().texture("Shared"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_EQ(e.renderer().pendingScreenshots(), 0u);
}

TEST_F(SceneRenderTest, NegateOverlayInvertsOnlyUnderTheMaskWithinOne) {
    // Colour bands, then a mask over the right half drawn only into the mask (layer 8 is culled).
    const Color bands[] = {Color::fromBytes(230, 60, 50), Color::fromBytes(40, 200, 90),
                           Color::fromBytes(70, 90, 230), Color::fromBytes(128, 128, 128)};
    // Centres at -6, -2, 2 and 6 with a width of 4 give four bands of 40 pixels, whose middles are
    // x = 20, 60, 100 and 140.
    for (int i = 0; i < 4; ++i)
        addRect(e, "Band", {-6.0f + 4 * i, 0, 0}, {4, 9}, bands[i]);
    // Clears the bit of layer 8, so the camera never draws the mask sprite itself; the effect
    // reaches it through maskRenderers. Without this the mask's own colour would cover the right
    // half.
    cam->cullingMask = ~(1 << 8);
    SpriteRenderer* mask = addRect(e, "Mask", {4, 0, 0}, {8, 9}, Color(0.2f, 0.3f, 0.4f));
    mask->gameObject().setLayer(8);
    auto* neg = cam->gameObject().AddComponent<NegateOverlayEffect>();
    neg->maskRenderers.push_back(mask);
    neg->maskScale = 0.5f;
    Image img = stepAndGrab(*f);
    // The mask covers x from 80 to 160, so bands 0 and 1 keep their colour and bands 2 and 3 turn
    // into 255 minus it.
    for (int i = 0; i < 4; ++i) {
        int x = 20 + 40 * i;
        const Color& b = bands[i];
        // Adding 0.5 rounds to the nearest byte; a plain cast would cut 229.99 down to 229.
        std::array<int, 3> c{int(b.r * 255 + 0.5f), int(b.g * 255 + 0.5f), int(b.b * 255 + 0.5f)};
        std::array<int, 3> inv{255 - c[0], 255 - c[1], 255 - c[2]};
        EXPECT_TRUE(rgbNear(pixel(img, x, 45), i < 2 ? c : inv, 1)) << "band " << i;
    }
    // Half strength mixes the image and its negative.
    neg->negateBlend = 0.5f;
    // At half strength each channel becomes (c + 255 - c) / 2 = 127.5, so the band comes out grey
    // whatever its colour was.
    img = stepAndGrab(*f);
    EXPECT_TRUE(rgbNear(pixel(img, 100, 45), {128, 128, 128}, 2));
}

TEST_F(SceneRenderTest, OverlayPassesDrawAfterEveryCameraInOrder) {
    addRect(e, "World", {}, {16, 9}, Color(0, 0, 1));
    std::vector<int> order;
    // Painter coordinates here are screen pixels counted from the top left, not world units, and
    // the camera has no say in them.
    e.renderer().addOverlayPass([&](Painter& p) {
        order.push_back(1);
        p.draw(Shape::rectangle(20, 20).fill(Color(1, 0, 0)), DrawTransform::at({10, 10}));
    });
    int second = e.renderer().addOverlayPass([&](Painter&) { order.push_back(2); });
    Image img = stepAndGrab(*f);
    // The pass that stepAndGrab adds for itself does not write to order. Being added last, it
    // still reads the red square drawn by the first pass.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(rgbNear(pixel(img, 10, 10), {255, 0, 0}, 0));
    EXPECT_TRUE(rgbNear(pixel(img, 80, 45), {0, 0, 255}, 0));
    e.renderer().removeOverlayPass(second);
    f->step();
    // After the removal one more frame adds a 1 and no 2, so the passes that remain keep running.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
}

TEST_F(SceneRenderTest, ScreenshotIsWrittenAtItsFrameBeforePresent) {
    auto dir = tempDir("shots");
    std::string at3 = (dir / "at3.png").string(), next = (dir / "next.png").string();
    addRect(e, "Green", {}, {4, 4}, Color(0, 1, 0));
    // The second argument is the frame to capture. Without it, as in the next request, the
    // following frame is taken.
    e.renderer().requestScreenshot(at3, 3);
    e.renderer().requestScreenshot(next);
    f->step();
    EXPECT_TRUE(std::filesystem::exists(next));
    EXPECT_FALSE(std::filesystem::exists(at3));
    // One frame has run already, so two more reach frame 3.
    f->step(2);
    ASSERT_TRUE(std::filesystem::exists(at3));
    Image shot;
    ASSERT_TRUE(shot.loadPNG(at3));
    EXPECT_EQ(shot.width(), 160);
    // The square spans 60 to 100 across and 25 to 65 down: (80, 45) is inside it and (2, 2) is
    // background.
    EXPECT_TRUE(rgbNear(pixel(shot, 80, 45), {0, 255, 0}, 0));
    EXPECT_TRUE(rgbNear(pixel(shot, 2, 2), {255, 255, 255}, 0));
    bool logged = std::any_of(e.log().lines().begin(), e.log().lines().end(), [&](const std::string& l) {
        return l.find("screenshot: " + at3) != std::string::npos;
    });
    EXPECT_TRUE(logged);
}

TEST_F(SceneRenderTest, DebugOverlayDrawsLabelsAndColliderOutlinesWithoutDisturbingTheScene) {
    addRect(e, "Square", {}, {2, 2}, Color(0, 0, 1));
    e.renderer().setDebugOverlay(true);
    Image img = stepAndGrab(*f); // read before the overlay: the scene itself is unchanged
    // The square covers 70 to 90 across and 35 to 55 down, so this pixel lies inside it.
    EXPECT_TRUE(rgbNear(pixel(img, 85, 50), {0, 0, 255}, 0));
    f->step(); // draws the overlay; must not fail without events or colliders
    EXPECT_TRUE(e.renderer().debugOverlay());
}

TEST(SceneRenderSortingLayers, BadFilesAreRefusedWholeWithFileAndPath) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"[\"Back\", 3]", "Settings/SortingLayers.json: /1: expected a layer name"},
        {"[\"Back\", \"Back\"]", "Settings/SortingLayers.json: /1: duplicate layer \"Back\""},
        {"{\"Back\": 1}", "Settings/SortingLayers.json: /: expected an array of sorting layer names"},
        {"[\"Back\",", "Settings/SortingLayers.json: /1: line 1, column 9: invalid JSON"},
    };
    // The first text starts with a good name, yet the expected list is just "Default": one bad
    // entry discards the whole file. The path counts from zero, so /1 is the second entry. The
    // cut-off text is 8 characters long, which makes the end of input column 9.
    for (auto& c : cases) {
        auto root = tempDir("layers");
        std::filesystem::create_directories(root / "Settings");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the engine below reads it.
        std::ofstream(root / "Settings" / "SortingLayers.json") << c.text;
        EngineFixture f(root.string());
        EXPECT_EQ(f->renderer().sortingLayers(), (std::vector<std::string>{"Default"})) << c.text;
        bool logged = std::any_of(f->log().lines().begin(), f->log().lines().end(),
                                  [&](const std::string& l) { return l.find(c.error) != std::string::npos; });
        EXPECT_TRUE(logged) << c.error;
    }
    // A good file without "Default" gets it first.
    auto root = tempDir("layers");
    std::filesystem::create_directories(root / "Settings");
    std::ofstream(root / "Settings" / "SortingLayers.json") << "[\"Back\", \"Front\"]";
    EngineFixture good(root.string());
    // Default is put in front, behind both named layers, and the file's own order is kept after
    // it.
    EXPECT_EQ(good->renderer().sortingLayers(), (std::vector<std::string>{"Default", "Back", "Front"}));
}

TEST(SceneRenderParticles, EmitOverTheDurationThenDieOut) {
    auto f = renderEngine(EngineRender::None);
    Engine& e = **f;
    // Created inactive so that the fields can be set first; on an active object the system would
    // start playing with its defaults.
    SceneObject* o = e.world().CreateObject("Sparks", nullptr, false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 1;
    ps->emissionRate = 30;
    ps->startLifetime = 0.5f;
    EXPECT_FALSE(ps->IsAlive());
    o->SetActive(true); // plays on enable
    EXPECT_TRUE(ps->isEmitting());
    // A step is 1/30 s, so 15 steps make 0.5 s and 30 * 0.5 = 15 particles. The range below leaves
    // one either way for rounding.
    f->step(15);
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_GE(ps->particleCount(), 14);
    EXPECT_LE(ps->particleCount(), 16); // half a second of life at 30 per second
    // Now 31 frames, about 1.03 s: past the duration of 1 s, but within the 0.5 s that the latest
    // particles live.
    f->step(16);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive()); // the last ones still live
    // Now 47 frames, about 1.57 s. A particle emitted at 1 s is gone by 1.5 s.
    f->step(16);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(ps->particleCount(), 0);

    // A maximum lowered past zero emits nothing, and the setter clamps.
    ps->maxParticles = -40;
    // The field was written directly, past the setter, so the system has to clamp it while it
    // runs; the checks below find 0 and not -40.
    ps->Play();
    f->step(10);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(ps->maxParticles, 0);
    ps->setMaxParticles(-3);
    EXPECT_EQ(ps->maxParticles, 0);
    ps->setMaxParticles(5);
    // Ten frames would emit 10 particles at this rate, and none is old enough to die, so the count
    // of 5 comes from the maximum.
    f->step(10);
    EXPECT_EQ(ps->particleCount(), 5);
    // Lowering the maximum removes the surplus at once; no step lies between this call and the
    // check.
    ps->setMaxParticles(2);
    EXPECT_EQ(ps->particleCount(), 2);
    // Passing true also clears the living particles, so the system is not alive right after the
    // call.
    ps->Stop(true);
    EXPECT_FALSE(ps->IsAlive());
}

TEST(SceneRenderParticles, SameSeedSameParticles) {
    auto run = [] {
        auto f = renderEngine(EngineRender::None);
        auto* ps = (*f)->world().CreateObject("Sparks")->AddComponent<ParticleSystem>();
        ps->startSpeed = 3;
        f->step(20);
        // Packs count and time into one number: the time goes in as hundredths, about 66 after 20
        // frames, below the thousands that hold the count.
        return ps->particleCount() * 1000 + static_cast<int>(ps->time() * 100);
    };
    EXPECT_EQ(run(), run());
}

TEST(SceneRenderLines, PositionsBySetAndGet) {
    auto f = renderEngine(EngineRender::None);
    Engine& e = **f;
    auto* line = e.world().CreateObject("Rope")->AddComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 0);
    line->setPositionCount(3);
    line->SetPosition(0, {1, 2, 0});
    // Point 1 is left unset on purpose of the order: points can be written in any sequence once
    // the count covers them.
    line->SetPosition(2, {3, 4, 0});
    EXPECT_EQ(line->GetPosition(2), Vector3(3, 4, 0));
    line->setPositionCount(4); // grows with copies of the last point
    EXPECT_EQ(line->GetPosition(3), Vector3(3, 4, 0));
    // An index past the end changes nothing and does not grow the line; reading it back gives a
    // zero vector.
    line->SetPosition(7, {9, 9, 9});
    EXPECT_EQ(line->GetPosition(7), Vector3());
    EXPECT_EQ(line->positionCount(), 4);
    // Looks at the last log line, after the read of index 7 above, so that read must not log
    // anything of its own.
    EXPECT_NE(e.log().lines().back().find("LineRenderer Rope: SetPosition(7) out of range (4 positions)"),
              std::string::npos);
    // A negative count is taken as 0 and empties the line.
    line->setPositionCount(-1);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(SceneRenderTest, LinesAndWorldTextDraw) {
    auto* line = e.world().CreateObject("Rope")->AddComponent<LineRenderer>();
    // At y = 2 the line runs along pixel row 45 - 20 = 25, and its width of 0.6 covers about 6
    // rows.
    line->positions = {{-6, 2, 0}, {6, 2, 0}};
    line->width = 0.6f;
    line->color = Color(1, 0, 1);
    auto* text = e.world().CreateObject("Title")->AddComponent<TextMesh>();
    text->text = "HHHH";
    text->fontSize = 20;
    text->color = Color(0, 0, 0);
    text->transform().setPosition({0, -2, 0});
    Image img = stepAndGrab(*f);
    EXPECT_TRUE(rgbNear(pixel(img, 80, 25), {255, 0, 255}, 0));
    EXPECT_EQ(text->effectiveLanguage(), "EN");
    // Counts dark pixels in a box around row 65, where world y = -2 lands. The box starts at row
    // 55, well below the line, and each comparison adds 0 or 1.
    int dark = 0;
    for (int y = 55; y < 80; ++y)
        for (int x = 50; x < 110; ++x)
            dark += pixel(img, x, y)[0] < 100;
    EXPECT_GT(dark, 40); // ink of the text around world (0, -2)
    text->color.a = 0;   // an invisible text draws nothing
    img = stepAndGrab(*f);
    dark = 0;
    for (int y = 55; y < 80; ++y)
        for (int x = 50; x < 110; ++x)
            dark += pixel(img, x, y)[0] < 100;
    EXPECT_EQ(dark, 0);
}

TEST_F(SceneRenderTest, HairSpacesDrawASpreadTextNarrowerAndKeepItsText) {
    auto* text = e.world().CreateObject("Words")->AddComponent<TextMesh>();
    text->text = "H      H";
    text->fontSize = 10;
    text->color = Color(0, 0, 0);
    // Measures from the leftmost to the rightmost dark column. If nothing is drawn, the start
    // values give -1 - 160 = -161, which the check for a positive width catches.
    auto inkWidth = [&] {
        Image img = stepAndGrab(*f);
        int left = img.width(), right = -1;
        for (int y = 30; y < 60; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (pixel(img, x, y)[0] < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left;
    };
    const int plain = inkWidth();
    text->hairSpaces = true;
    const int hair = inkWidth();
    EXPECT_GT(hair, 0);
    // Whole-number form of "narrower than three quarters of the plain width", so no rounding
    // enters. The gap shrinks while the two letters keep their size.
    EXPECT_LT(hair * 4, plain * 3) << "six spaces shrink to six hair spaces: " << hair << " vs " << plain;
    // The replacement is made for drawing alone; code that reads the text back still finds
    // ordinary spaces.
    EXPECT_EQ(text->text, "H      H");
}

TEST(SceneRenderData, MaterialsAndRenderersReadStrictlyFromScenes) {
    auto root = tempDir("render-data");
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "Good.json") << R"({ "scene": "Good", "objects": [
        { "name": "Cam", "tag": "MainCamera", "components": [
            { "type": "Camera", "orthographicSize": 3, "clearFlags": "Nothing", "targetTexture": "" },
            { "type": "FadeEffect", "material": { "shader": "Fade", "_FadeProgress": 0.25,
                                                  "_FadeColor": [1, 0, 0], "_CameraTextureToModify": "Far" } } ] },
        { "name": "Shot", "components": [ { "type": "VirtualCamera", "priority": 12, "follow": "Target",
                                             "followOffset": [1, 2], "blendTime": 0 } ] },
        { "name": "Target", "position": [3, 3, 0] },
        { "name": "Glyph", "components": [ { "type": "TextMesh", "text": "hi", "alignment": "Left",
                                              "anchor": "Bottom", "sortingLayer": "Default", "sortingOrder": 3 } ] } ] })";
    std::ofstream(root / "scenes" / "Bad.json") << R"({ "scene": "Bad", "objects": [
        { "name": "Cam", "components": [ { "type": "FadeEffect", "material": { "_FadeProgress": true } } ] } ] })";
    // Built after both files are written, with the temporary directory as its asset root.
    EngineFixture f(root.string());
    ASSERT_TRUE(f->scenes().LoadSceneNow("Good"));
    auto* fade = f->world().Find("Cam")->GetComponent<FadeEffect>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->material.shader, "Fade");
    // The JSON value picks the kind of property: a number is read as a float, an array as a colour
    // and a string as a texture name.
    EXPECT_FLOAT_EQ(fade->material.GetFloat("_FadeProgress"), 0.25f);
    EXPECT_FLOAT_EQ(fade->material.GetColor("_FadeColor").r, 1);
    EXPECT_EQ(fade->material.GetTexture("_CameraTextureToModify"), "Far");
    EXPECT_EQ(f->world().Find("Cam")->GetComponent<Camera>()->clearFlags, CameraClearFlags::Nothing);
    auto* text = f->world().Find("Glyph")->GetComponent<TextMesh>();
    EXPECT_EQ(text->alignment, TextAlignment::Left);
    EXPECT_EQ(text->sortingOrder, 3);
    f.step();
    // Target (3, 3, 0) plus the offset (1, 2) gives (4, 5, 0). With a blendTime of 0 the main
    // camera is there after a single frame.
    EXPECT_EQ(f->world().Find("Shot")->transform().position(), Vector3(4, 5, 0));
    EXPECT_EQ(f->world().Find("Cam")->transform().position(), Vector3(4, 5, 0));

    EXPECT_FALSE(f->scenes().LoadSceneNow("Bad"));
    // true is none of the three kinds, so the scene is refused, and the count of 1 shows that the
    // error is logged a single time.
    EXPECT_EQ(
        f->log().count("scenes/Bad.json: /objects/0/components/0/material/_FadeProgress: expected a number, "
                       "a colour or a texture name, found"),
        1u);
}
