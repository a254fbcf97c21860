// The dual overlay's switch and mask size, the negate registry's groups, the shared render textures, the
// sprite mask animation and the phones' particle budget.
#include "input/CameraController.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/World.h"
#include "presentation/MaskSpriteAnim.h"
#include "presentation/NegateTextureOverlay.h"
#include "presentation/NegateTextureOverlayManager.h"
#include "presentation/PP_DualEffectController.h"
#include "presentation/PostProcessEffect_DualOverlay.h"
#include "presentation/QualityManager.h"
#include "presentation/ShaderTextureManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sets only the width and height; the other engine options keep their defaults. The sizes expected
// below are fractions of these two numbers.
engine::EngineOptions screen(int w, int h) {
    engine::EngineOptions o;
    o.width = w;
    o.height = h;
    return o;
}

// Each row gets a new engine, so a mask texture left by one row cannot satisfy the next. An effect
// counts as on when either opacity is above zero. IsEnabledAndSupported and the existence of
// "_NegateTexture" after a frame must agree, which ties the switch to what the renderer really
// does.
TEST(DualOverlay, RunsOnlyWithAVisibleOverlayAndMasksAtFifteenPercent) {
    struct Case {
        float black, white;
        bool on;
    };
    // The row with 0.01 shows that there is no threshold above zero, and the row with -1 that a
    // negative opacity is not taken as visible.
    const Case cases[] = {
        {0, 0, false}, {0.5f, 0, true}, {0, 0.01f, true}, {0.5f, 0.5f, true}, {-1, 0, false}};
    for (const Case& c : cases) {
        velun::test::EngineFixture f(velun::test::fixtureAssets(), screen(1920, 1080));
        engine::SceneObject* cam = f->world().CreateObject("Main Camera");
        cam->setTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        auto* fx = cam->AddComponent<PostProcessEffect_DualOverlay>();
        fx->blackOpacity = c.black;
        fx->whiteOpacity = c.white;
        EXPECT_EQ(fx->IsEnabledAndSupported(), c.on) << c.black << " " << c.white;
        // The texture size is asked for after a full frame, because the mask is a product of
        // drawing and not of adding the component.
        f.step();
        int w = 0, h = 0;
        bool masked = f->renderer().renderTextureSize("_NegateTexture", w, h);
        EXPECT_EQ(masked, c.on) << "the stack skips a disabled effect";
        if (c.on) {
            // 0.15 of 1920 is 288 and 0.15 of 1080 is 162.
            EXPECT_EQ(w, 288);
            EXPECT_EQ(h, 162);
            EXPECT_FLOAT_EQ(fx->renderer().sheet().GetFloat("_BlackEffectOpacity"), c.black);
        }
        // The component's own switch wins over the opacities, also in the rows where one of them
        // is above zero.
        fx->setEnabled(false);
        EXPECT_FALSE(fx->IsEnabledAndSupported());
    }
    int w = 0, h = 0;
    // 0.15 of 1279 is 191.85 and 0.15 of 719 is 107.85, so rounding to nearest would give 192 and
    // 108 instead.
    DualOverlayRenderer::MaskSize(1279, 719, 0.15f, w, h);
    EXPECT_EQ(w, 191) << "truncated";
    EXPECT_EQ(h, 107);
}

// The fields themselves accept any number; the limits are applied on the way into the material
// sheet. The checks therefore read the sheet after a frame and not the fields.
TEST(DualOverlay, SettingsOutsideTheirRangesAreClampedIntoThePass) {
    velun::test::EngineFixture f;
    engine::SceneObject* cam = f->world().CreateObject("Main Camera");
    cam->AddComponent<engine::Camera>();
    auto* fx = cam->AddComponent<PostProcessEffect_DualOverlay>();
    // One value above or below its range for each kind of limit: 3 becomes 1, -2 becomes 0, 100
    // becomes 60 and 7 becomes 1.
    fx->blackOpacity = 3;
    fx->whiteBlending = -2;
    fx->blackAnimationSpeed = 100;
    fx->negateBlend = 7;
    f.step();
    const engine::Material& m = fx->renderer().sheet();
    EXPECT_EQ(m.shader, "Hidden/Custom/DualTextureOverlay");
    EXPECT_FLOAT_EQ(m.GetFloat("_BlackEffectOpacity"), 1);
    EXPECT_FLOAT_EQ(m.GetFloat("_WhiteBlending"), 0);
    EXPECT_FLOAT_EQ(m.GetFloat("_BlackAnimationSpeed"), 60);
    EXPECT_FLOAT_EQ(m.GetFloat("_NegateBlend"), 1);
    EXPECT_EQ(m.GetTexture("_NegateTexture"), "_NegateTexture");
}

TEST(NegateRegistry, GroupsDrawEarlyNormalLateAndSkipWhatIsGone) {
    velun::test::EngineFixture f;
    auto& reg = NegateTextureOverlayManager::Instance();
    // The object is created inactive and switched on last, so drawTime and notRenderedOnMobile
    // already hold their values when the overlay comes alive. Set afterwards, they could miss the
    // moment at which it joins a group.
    auto make = [&](const char* name, NegateTextureTime t, bool mobileOff = false) {
        engine::SceneObject* o = f->world().CreateObject(name, nullptr, false);
        o->AddComponent<engine::SpriteRenderer>();
        auto* n = o->AddComponent<NegateTextureOverlay>();
        n->drawTime = t;
        n->notRenderedOnMobile = mobileOff;
        o->SetActive(true);
        return n;
    };
    // Created against the drawing order, so the expected list cannot come from creation order
    // alone. Inside the Early group creation order does hold: early comes before early2.
    auto* late = make("Late", NegateTextureTime::Late);
    auto* normal = make("Normal", NegateTextureTime::Normal);
    auto* early = make("Early", NegateTextureTime::Early);
    // Belongs to the Early group but carries the mobile flag, and it must be missing from the
    // orders checked below.
    make("Hidden", NegateTextureTime::Early, true);
    auto* early2 = make("Early2", NegateTextureTime::Early);
    EXPECT_EQ(reg.drawOrder(), (std::vector<NegateTextureOverlay*>{early, early2, normal, late}));
    EXPECT_EQ(early->Renderer(), early->GetComponent<engine::SpriteRenderer>());

    early2->setEnabled(false);
    reg.Register(normal, static_cast<NegateTextureTime>(7)); // not a group: ignored
    EXPECT_EQ(reg.drawOrder(), (std::vector<NegateTextureOverlay*>{early, normal, late}));
    // Destroys the renderer and leaves the overlay component in place. The registry keeps its
    // entry, so drawOrder has to test the renderer at the time it builds the list.
    f->world().Destroy(normal->GetComponent<engine::SpriteRenderer>());
    f.step();
    EXPECT_EQ(reg.drawOrder(), (std::vector<NegateTextureOverlay*>{early, late})) << "its renderer is gone";
    EXPECT_EQ(reg._NORMALoverlayNegatedRenderer.size(), 1u) << "still listed";
    // Here the whole object goes, overlay included, and the Late group adds nothing more.
    f->world().Destroy(&late->gameObject());
    f.step();
    EXPECT_EQ(reg.drawOrder(), (std::vector<NegateTextureOverlay*>{early}));
}

// A quarter of 1920 x 1080 is 480 x 270. The camera target made by the second controller has the
// full screen size instead.
TEST(ShaderTextures, QuarterSizeSharedTextureAndFullSizeCameraTarget) {
    velun::test::EngineFixture f(velun::test::fixtureAssets(), screen(1920, 1080));
    auto* first = f->world().CreateObject("A")->AddComponent<ShaderTextureManager>();
    auto* second = f->world().CreateObject("B")->AddComponent<ShaderTextureManager>();
    EXPECT_EQ(ShaderTextureManager::Instance.get(), second) << "the last one created";
    (void)first;
    int w = 0, h = 0;
    ASSERT_TRUE(f->renderer().renderTextureSize(second->tex, w, h));
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 270);

    auto* cam = f->world().CreateObject("Cam")->AddComponent<engine::Camera>();
    auto* pp = f->world().CreateObject("PP")->AddComponent<PP_DualEffectController>();
    // The camera is handed over before the first frame; the texture and the camera's targetTexture
    // are checked after it.
    pp->cam = engine::Ref<engine::Camera>(cam);
    f.step();
    ASSERT_FALSE(pp->rt.empty());
    EXPECT_EQ(cam->targetTexture, pp->rt);
    ASSERT_TRUE(f->renderer().renderTextureSize(pp->rt, w, h));
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
}

// The string holds 13 samples, one taken before any step and one after each of 12 steps. Sample 12
// falls in the fourth change, 12 / 3 = 4, and 4 modulo 3 is sprite 1, the closing "b".
TEST(MaskSpriteAnim, StepsThroughItsSpritesAndLoopsFromTheFirstOnEachEnable) {
    velun::test::EngineFixture f;
    engine::SceneObject* o = f->world().CreateObject("Mask", nullptr, false);
    auto* mask = o->AddComponent<engine::SpriteRenderer>();
    auto* anim = o->AddComponent<MaskSpriteAnim>();
    anim->mask = engine::Ref<engine::SpriteRenderer>(mask);
    anim->sprites = {"a", "b", "c"};
    anim->vel = 0.1f; // three frames at 1/30 s
    o->SetActive(true);
    // Read before any step: enabling alone must already show the first sprite.
    std::string seen = mask->image;
    for (int i = 0; i < 12; ++i) {
        f.step();
        seen += mask->image;
    }
    EXPECT_EQ(seen, "aaabbbcccaaab");
    // The animation stands on "b" at this point. Twenty frames are more than enough to reach "c"
    // and to wrap round if the loop flag were ignored.
    anim->loop = false;
    f.step(20);
    EXPECT_EQ(mask->image, "c") << "stops on the last sprite";
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(mask->image, "a");
    // An empty sprite list has no expectation after it; enabling and stepping must simply get
    // through without reading a first sprite.
    anim->sprites.clear();
    o->SetActive(false);
    o->SetActive(true);
    f.step(3);
}

// The reduction stops at zero: 60 - 100 gives 0 and not -40. The PC and television rows keep their
// 300.
TEST(QualityManager, PhonesAndTabletsGetAHundredFewerParticles) {
    struct Case {
        Platform platform;
        int from, to;
    };
    const Case cases[] = {{Platform::Smartphone, 300, 200},
                          {Platform::Tablet, 300, 200},
                          {Platform::Smartphone, 60, 0},
                          {Platform::PC, 300, 300},
                          {Platform::SmartTV, 300, 300}};
    for (const Case& c : cases) {
        velun::test::EngineFixture f;
        auto* cc = f->world().CreateObject("Holder")->AddComponent<CameraController>();
        cc->currentPlatform = c.platform;
        auto* ps = f->world().CreateObject("Sparks")->AddComponent<engine::ParticleSystem>();
        ps->maxParticles = c.from;
        auto* q = f->world().CreateObject("Quality")->AddComponent<QualityManager>();
        q->particlesSys = {engine::Ref<engine::ParticleSystem>(ps)};
        // A reference that reads as false once its component is destroyed, so it can be tested
        // where the raw pointer q could not.
        engine::Ref<QualityManager> ref(q);
        f.step(2);
        EXPECT_EQ(ps->maxParticles, c.to) << static_cast<int>(c.platform);
        EXPECT_FALSE(ref) << "removes itself";
    }
}

} // namespace
