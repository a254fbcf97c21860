// Screen fades at 1/30 s: when the trigger points fire, when the pass switches off, the events and the
// stage callback, the image drawn a frame behind the material, and a callback that changes cameras and
// destroys objects in the middle of rendering.
#include "core/EventManager.h"
#include "core/StageBaseController.h"
#include "platform/SceneRenderFixture.h"
#include "platform/core/EventTrace.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
#include "platform/scene/World.h"
#include "presentation/CameraFadeEffect.h"
#include "presentation/CameraFadeEffect_Cinematic.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

int frameNow = 0;

class FadeStage : public StageBaseController {
public:
    std::vector<std::pair<std::string, int>> calls;
    std::function<void(const std::string&)> onAction;
    void ShaderEffectAction(const std::string& name) override {
        calls.push_back({name, frameNow});
        if (onAction) onAction(name);
    }
};

// Notes the frames in which its camera drew (outside itself: a destroyed camera's notes stay readable).
class DrawCounter : public engine::ImageEffect {
public:
    std::vector<long long>* frames = nullptr;
    void OnRenderImage(engine::ImageEffectContext&) override {
        if (frames) frames->push_back(engine().time().frameCount());
    }
};

struct Fades : velun::test::EngineFixture {
    explicit Fades(engine::EngineOptions o = {})
        : velun::test::EngineFixture(velun::test::fixtureAssets(), o) {
        engine->world().CreateObject("Bus")->AddComponent<EventManager>();
        stage = engine->world().CreateObject("Stage")->AddComponent<FadeStage>();
        engine->events().observe([](std::string_view n) { events.push_back({std::string(n), frameNow}); });
        events.clear();
        engine::SceneObject* camObj = engine->world().CreateObject("Main Camera");
        camObj->setTag("MainCamera");
        camera = camObj->AddComponent<engine::Camera>();
        engine::SceneObject* otherObj = engine->world().CreateObject("White Camera");
        other = otherObj->AddComponent<engine::Camera>();
        other->targetTexture = "WhiteWorld";
        other->backgroundColor = engine::Color::white();
        other->setEnabled(false);
        fade = camObj->AddComponent<CameraFadeEffect>();
        fade->setEnabled(false);
        fade->id = "1";
        fade->isEventKey_EffectStarted = true;
        fade->isEventKey_EffectDone = true;
        fade->cam_aditional = engine::Ref<engine::Camera>(other);
        frameNow = 0;
    }
    void next(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++frameNow;
            step();
        }
    }
    int at(const std::string& name) const {
        for (auto& [n, f] : events)
            if (n == name) return f;
        return -1;
    }
    // Runs until the fade switches itself off (or a limit) and gives the frame.
    int runToEnd(int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            next();
            if (!fade->enabled()) return frameNow;
        }
        return -1;
    }

    static inline std::vector<std::pair<std::string, int>> events;
    FadeStage* stage = nullptr;
    engine::Camera* camera = nullptr;
    engine::Camera* other = nullptr;
    CameraFadeEffect* fade = nullptr;
};

TEST(CameraFade, TriggerAndEndFramesAtThirtyFramesASecond) {
    struct Case {
        const char* name;
        bool fadeIn;
        float from;
        bool stopWhenTrigger;
        bool useStage;
        int triggerFrame; // the stage's call and the done event
        int endFrame;     // the component switches off; -1 when it holds
        float held;       // progress it holds at (stopWhenTrigger)
    };
    const Case cases[] = {
        // Each frame adds 1/60; 54/60 in single precision is a hair below 0.9, so 55 increments come first.
        {"fade-in", true, 0, false, true, 56, 61, 0},
        // (1 - 1.3/30)^80 is the first power at or below 0.03, ^156 the first at or below 0.001.
        {"fade-out from 1", false, 1, false, true, 81, 157, 0},
        {"fade-out from 0.5", false, 0.5f, false, true, 65, 142, 0},
        {"fade-in holding at its trigger", true, 0, true, true, 56, -1, 56.0f / 60.0f},
        {"fade-in without the stage", true, 0, false, false, 56, 61, 0},
    };
    for (const Case& c : cases) {
        Fades f;
        f.fade->useStageControllerFunction = c.useStage;
        if (c.fadeIn)
            f.fade->Start_FadeIn(0.5f, 0.9f, c.stopWhenTrigger);
        else
            f.fade->Start_FadeOut(c.from);
        EXPECT_TRUE(f.other->enabled()) << c.name;
        f.fade->setEnabled(true);
        const std::string begin = c.fadeIn ? "1FadeInBegin" : "1FadeOutBegin";
        const std::string done = c.fadeIn ? "1FadeInDone" : "1FadeOutDone";
        EXPECT_EQ(f.at(begin), 0) << c.name << ": raised as it is switched on";
        int end = f.runToEnd(c.endFrame < 0 ? 120 : 400);
        EXPECT_EQ(f.at(done), c.triggerFrame) << c.name;
        EXPECT_EQ(end, c.endFrame) << c.name;
        if (c.useStage) {
            ASSERT_EQ(f.stage->calls.size(), 1u) << c.name;
            EXPECT_EQ(f.stage->calls[0].first, c.fadeIn ? "FadeOn" : "FadeOff");
            EXPECT_EQ(f.stage->calls[0].second, c.triggerFrame) << c.name;
        } else {
            EXPECT_TRUE(f.stage->calls.empty()) << c.name;
        }
        if (c.endFrame > 0) {
            EXPECT_FALSE(f.other->enabled()) << c.name << ": the additional camera goes off";
        }
        if (c.stopWhenTrigger) {
            EXPECT_TRUE(f.fade->enabled());
            EXPECT_FLOAT_EQ(f.fade->mat_fade.GetFloat("_FadeProgress"), c.held);
            EXPECT_TRUE(f.other->enabled()) << "the picture holds on the second image";
        }
    }
}

TEST(CameraFade, AFadeStartedWhileOneRunsTakesItsPlaceWithoutASecondBegin) {
    Fades f;
    f.fade->Start_FadeIn();
    f.fade->setEnabled(true);
    f.next(30);
    float reached = f.fade->fadeProgress;
    f.fade->Start_FadeOut(reached);
    f.fade->setEnabled(true);
    f.next();
    EXPECT_LT(f.fade->fadeProgress, reached) << "only the fade-out runs on the material";
    f.fade->Start_FadeIn();
    f.fade->setEnabled(true);
    int begins = 0;
    for (auto& [n, fr] : Fades::events)
        begins += n == "1FadeInBegin" || n == "1FadeOutBegin";
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(f.runToEnd(), 31 + 61);
    EXPECT_EQ(f.stage->calls.size(), 1u) << "the restarted fade-in triggers once, the cut-off fade-out never";
}

TEST(CameraFade, CinematicVariantRaisesOnSwitchingAndCopiesItsProgressInRange) {
    Fades f;
    auto* cine = f.camera->gameObject().AddComponent<CameraFadeEffect_Cinematic>();
    cine->setEnabled(false);
    f.fade->setEnabled(false);
    cine->id = "p";
    cine->isEventKey_EffectStarted = true;
    cine->cam_aditional = engine::Ref<engine::Camera>(f.other);
    EXPECT_FLOAT_EQ(cine->mat_fade.GetFloat("_FadeProgress", -1), 0.0f);

    cine->Start_FadeOut(1);
    cine->setEnabled(true);
    EXPECT_EQ(f.at("pFadeOutBegin"), 0);
    EXPECT_EQ(cine->mat_fade.GetTexture("_CameraTextureToModify"), "WhiteWorld");
    cine->fadeProgress = 0.5f;
    f.next();
    EXPECT_FLOAT_EQ(cine->mat_fade.GetFloat("_FadeProgress"), 0.5f);
    cine->fadeProgress = 0.0005f;
    f.next();
    EXPECT_FLOAT_EQ(cine->mat_fade.GetFloat("_FadeProgress"), 0.5f) << "out of range keeps the last value";
    // The cinematic switches it off half-way: the done event comes all the same.
    cine->setEnabled(false);
    EXPECT_EQ(f.at("pFadeOutDone"), 2);
    EXPECT_FALSE(cine->desactivateFade);
    EXPECT_FALSE(f.other->enabled());

    cine->Start_FadeIn(false);
    cine->setEnabled(true);
    cine->fadeProgress = 0.995f;
    f.next();
    cine->setEnabled(false);
    EXPECT_EQ(f.at("pFadeInDone"), 3);
}

// What the screen shows at each frame is the material of the frame before: the progress written in a
// frame's step is drawn in the next one.
TEST(CameraFade, TheImageIsDrawnOneFrameBehindTheMaterial) {
    auto f = velun::test::renderEngine(engine::EngineRender::Software, 64, 36);
    auto& e = **f;
    engine::SceneObject* camObj = e.world().CreateObject("Main Camera");
    camObj->setTag("MainCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->backgroundColor = engine::Color::black();
    auto* white = e.world().CreateObject("White Camera")->AddComponent<engine::Camera>();
    white->targetTexture = "WhiteWorld";
    white->backgroundColor = engine::Color::white();
    white->setEnabled(false);
    auto* fade = camObj->AddComponent<CameraFadeEffect>();
    fade->useStageControllerFunction = false;
    fade->cam_aditional = engine::Ref<engine::Camera>(white);
    fade->Start_FadeIn();
    for (int frame = 1; frame <= 40; ++frame) {
        float before = fade->mat_fade.GetFloat("_FadeProgress");
        engine::Image img = velun::test::stepAndGrab(*f);
        int expected = static_cast<int>(before * 255 + 0.5f);
        EXPECT_TRUE(velun::test::rgbNear(velun::test::pixel(img, 32, 18), {expected, expected, expected}, 2))
            << "frame " << frame;
        EXPECT_GT(fade->mat_fade.GetFloat("_FadeProgress"), before);
    }
}

// A stage callback, called from inside rendering, that switches cameras and destroys objects: every camera
// enabled at the frame's start draws once, unless the callback switched it off first; what it destroys goes
// at the end of the frame; a camera it switches on draws from the next frame.
TEST(CameraFade, ACallbackThatChangesCamerasAndDestroysObjectsDuringRendering) {
    Fades f;
    f.camera->depth = 0;
    std::vector<long long> beforeFrames, afterFrames, laterFrames, wokenFrames, mainFrames;
    auto makeCam = [&](const char* name, float depth, std::vector<long long>* frames) {
        engine::SceneObject* o = f->world().CreateObject(name);
        auto* c = o->AddComponent<engine::Camera>();
        c->depth = depth;
        o->AddComponent<DrawCounter>()->frames = frames;
        return c;
    };
    engine::Camera* before = makeCam("Before", -1, &beforeFrames);
    engine::Camera* after = makeCam("After", 1, &afterFrames);
    makeCam("Later", 2, &laterFrames);
    engine::Camera* woken = makeCam("Woken", 3, &wokenFrames);
    woken->setEnabled(false);
    f.camera->gameObject().AddComponent<DrawCounter>()->frames = &mainFrames;
    engine::SceneObject* doomed = f->world().CreateObject("Doomed");
    engine::Ref<engine::SceneObject> doomedRef(doomed);
    bool seenDuringFrame = false;
    f.stage->onAction = [&](const std::string&) {
        after->setEnabled(false);
        woken->setEnabled(true);
        f->world().Destroy(doomed);
        f->world().Destroy(&before->gameObject());
        seenDuringFrame = static_cast<bool>(doomedRef);
        f.fade->setEnabled(false);
    };
    f.fade->Start_FadeIn(0.5f, 0.0f, false); // triggers in its first frame
    f.fade->setEnabled(true);
    f.next();
    long long frame = f->time().frameCount();
    EXPECT_TRUE(seenDuringFrame) << "destroyed at the end of the frame, not inside rendering";
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(beforeFrames, std::vector<long long>{frame});
    EXPECT_EQ(mainFrames, std::vector<long long>{frame});
    EXPECT_TRUE(afterFrames.empty()) << "switched off before its turn";
    EXPECT_EQ(laterFrames, std::vector<long long>{frame}) << "not skipped";
    EXPECT_TRUE(wokenFrames.empty()) << "switched on during the frame: draws from the next";
    f.next();
    EXPECT_EQ(laterFrames.size(), 2u);
    EXPECT_EQ(wokenFrames, std::vector<long long>{frame + 1});
    EXPECT_EQ(mainFrames.size(), 2u);
}

} // namespace
