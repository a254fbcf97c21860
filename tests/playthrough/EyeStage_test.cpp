// The eye stage over its shipped scene: the star pattern's showings and resets, the little men's tasks and
// the music they move on, the prayer that brings the sun out once, and the sun's drop on and off its target.
#include "audio/FMODParameterLerper.h"
#include "audio/FMODSoundManager.h"
#include "input/CameraController.h"
#include "input/IC_Click_Tasker.h"
#include "input/IC_Drag.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/ObjectController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/audio/AudioEngine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "stages/StageEyeController.h"
#include "support/RunVelun.h"
#include "support/StageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

namespace {

const char* const kStar = "SubStage_StarSays/Stars/Star_";

engine::EngineOptions screen(int w, int h, float dpi) {
    engine::EngineOptions o;
    o.width = w;
    o.height = h;
    o.dpi = dpi;
    return o;
}

struct Eye : velun::test::StageFixture {
    explicit Eye(engine::EngineOptions o = {}) : velun::test::StageFixture(o) {}
    StageEyeController* stage = nullptr;
    std::vector<std::string> oneShots;

    // Frames from now until interaction comes back (-1: not within the limit).
    int framesUntilAllowed(int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (interaction()) return i;
            step();
        }
        return -1;
    }
    engine::Vector2 screenAt(engine::Vector3 world) {
        engine::Vector3 p = engine::Camera::main(*engine)->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    engine::Vector2 screenOf(const std::string& path) { return screenAt(find(path)->transform().position()); }
    // A real finger: down on the object for a frame, then up.
    void touch(const std::string& path) {
        engine::Vector2 at = screenOf(path);
        engine->input().fingerDown(0, at);
        step();
        engine->input().fingerUp(0, at);
        step();
    }
    // A real finger dragging an object to a world point over 30 frames, held there 10 more.
    void drag(const std::string& path, engine::Vector3 to) {
        engine::Vector2 from = screenOf(path), end = screenAt(to);
        engine->input().fingerDown(0, from);
        step();
        for (int i = 1; i <= 30; ++i) {
            engine->input().fingerMove(0, from + (end - from) * (static_cast<float>(i) / 30));
            step();
        }
        for (int i = 0; i < 10; ++i) {
            engine->input().fingerMove(0, end);
            step();
        }
        engine->input().fingerUp(0, end);
        step();
    }
    std::string star(int n) { return kStar + std::to_string(n) + "/LightSays"; }
    ObjectController* starOC(int n) { return find(star(n))->GetComponent<ObjectController>(); }
    engine::Animator* starAnim(int n) { return find(star(n))->GetComponent<engine::Animator>(); }
    std::string man(int n) { return "SubStage_Eye/Littlemen/Littleman" + std::to_string(n); }
    void load() {
        ASSERT_TRUE(engine->scenes().LoadSceneNow("5_Eye"));
        stage = dynamic_cast<StageEyeController*>(StageBaseController::Instance.get());
        ASSERT_NE(stage, nullptr);
        FMODSoundManager::Instance->oneShotObserver = [this](const std::string& path, engine::Vector3) {
            oneShots.push_back(path);
        };
        step();
    }
    void touchPattern(size_t count = 100) {
        const std::vector<int> pattern = stage->patterns;
        for (size_t i = 0; i < pattern.size() && i < count; ++i)
            touch(star(pattern[i]));
    }
    // Plays the star game and the memory up to the eye world, which then takes touches.
    void toTheEye() {
        load();
        fromTheStarsToTheEye();
    }
    void fromTheStarsToTheEye() {
        ASSERT_GE(framesUntilAllowed(400), 0);
        touchPattern();
        ASSERT_TRUE(stepUntil([&] { return interaction(); }, 400));
        touch("SubStage_Remember/Ronsoco");
        ASSERT_TRUE(stepUntil([&] { return interaction(); }, 400));
        step(30);
        touch("SubStage_Remember/Text");
        ASSERT_FALSE(interaction());
        ASSERT_TRUE(stepUntil([&] { return interaction(); }, 400));
    }
    // Sends every little man to work, in an order where each sleeper has been woken first, and calls
    // `eachFrame` on every frame meanwhile.
    void allTasks(const std::function<void()>& eachFrame = [] {}) {
        for (int n : {1, 2, 3, 6, 4, 5}) {
            touch(man(n));
            for (int i = 0; i < 100; ++i) {
                eachFrame();
                step();
            }
        }
    }
    void toTheSun() {
        toTheEye();
        allTasks();
        ASSERT_TRUE(stepUntil([&] { return interaction(); }, 300)) << "the sun comes out and can be dragged";
    }
};

TEST(EyeStage, ThePatternShowsAtASecondAStarFirstAndHalfASecondAfterEveryReset) {
    Eye f;
    f.load();
    const int n = static_cast<int>(f.stage->patterns.size());
    ASSERT_EQ(n, 5);
    // The first showing: 1 s, then a second per star, with the stars' input off all along.
    EXPECT_NEAR(f.framesUntilAllowed(400) + 1, 30 * (1 + n), 2);
    EXPECT_FLOAT_EQ(f.stage->appearTime, 0.5f);
    EXPECT_FLOAT_EQ(f.starAnim(1)->GetFloat("Speed"), 2.5f);

    // A wrong star first (the second of the pattern): everything resets and shows again, faster.
    f.touch(f.star(f.stage->patterns[1]));
    EXPECT_EQ(f.stage->currentPatternID, 0);
    EXPECT_FALSE(f.starOC(f.stage->patterns[1])->activated);
    EXPECT_NEAR(f.framesUntilAllowed(400) + 1, 30 * 1 + 15 * n, 2);

    // Two right stars, then a touch on the lying man: both go dark, his sound plays, the showing again.
    f.touchPattern(2);
    EXPECT_EQ(f.stage->currentPatternID, 2);
    const int lit = f.stage->patterns[1];
    EXPECT_TRUE(f.starOC(lit)->activated);
    f.touch("SubStage_Principal/ManLying");
    EXPECT_EQ(f.starAnim(lit)->GetCurrentStateName(), "IC_Disappear");
    EXPECT_FALSE(f.starOC(lit)->activated);
    EXPECT_EQ(f.stage->currentPatternID, 0);
    EXPECT_NE(std::find(f.oneShots.begin(), f.oneShots.end(), f.stage->manLyingTouchSFX), f.oneShots.end());
    EXPECT_NEAR(f.framesUntilAllowed(400) + 1, 30 * 1 + 15 * n, 2);

    // The whole pattern: input goes at once and the memory begins.
    f.touchPattern();
    EXPECT_FALSE(f.interaction());
    EXPECT_TRUE(f.find("SubStage_Remember")->activeSelf());
}

TEST(EyeStage, SixTasksMoveTheEyeMusicOnFiveTimes) {
    Eye f;
    f.toTheEye();
    ASSERT_TRUE(f->audio().hasEvent(f.stage->eyeTransitionMusic));
    std::set<std::pair<const FMODParameterLerper*, std::string>> seen; // a freed ramp's address comes back
    std::vector<std::string> taskRamps;
    f.allTasks([&] {
        for (const auto& lerp : FMODSoundManager::Instance->toLerpParameters)
            if (lerp->EventName() == f.stage->eyeTransitionMusic &&
                seen.insert({lerp.get(), lerp->ParameterName()}).second && lerp->ParameterName().size() == 1)
                taskRamps.push_back(lerp->ParameterName());
    });
    EXPECT_EQ(taskRamps, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(f.stage->eyePuzzleStage, 6);
    for (int n = 1; n <= 6; ++n)
        EXPECT_FALSE(f.find(f.man(n))->GetComponent<IC_Click_Tasker>()->CanMove()) << "every man is done";
}

TEST(EyeStage, TheSunDroppedOffItsTargetGlidesBackAndOnItTheFlowerGrows) {
    Eye f;
    f.toTheSun();
    auto* sun = f.find("SubStage_Eye/SunHome/Sun")->GetComponent<IC_Drag>();
    const engine::Vector3 home = f.find("SubStage_Eye/SunHome")->transform().position();
    f.drag("SubStage_Eye/SunHome/Sun", home + engine::Vector3(-2.5, -4.5, 0)); // well clear of the pupil
    EXPECT_GT((sun->transform().position() - home).magnitude(), 3) << "the sun followed the finger";
    f.step(120);
    EXPECT_LT((sun->transform().position() - home).magnitude(), 0.1f);
    EXPECT_TRUE(sun->GetComponent<engine::Collider2D>()->enabled());
    EXPECT_TRUE(f.interaction());

    f.drag("SubStage_Eye/SunHome/Sun", f.find("SubStage_Eye/Pupil")->transform().position());
    EXPECT_FALSE(f.interaction());
    EXPECT_FALSE(sun->ReturnToOriginalPosition());
    EXPECT_TRUE(f.find("SubStage_Eye/SunBackground")->activeSelf());
    EXPECT_TRUE(f.find("Directors/FlowerGrowsUp")->GetComponent<engine::CinematicDirector>()->isPlaying());
}

TEST(EyeStage, OnlyTheSunOnATaggedTargetIsAHandledDrop) {
    Eye f;
    f.load();
    auto* sun = f.find("SubStage_Eye/SunHome/Sun")->GetComponent<engine::Collider2D>();
    auto* pupil = f.find("SubStage_Eye/Pupil")->GetComponent<engine::Collider2D>();
    auto* man = f.find(f.man(1))->GetComponent<engine::Collider2D>();
    struct Case {
        engine::Collider2D* dragged;
        engine::Collider2D* target;
    };
    for (Case c : {Case{sun, man}, Case{man, pupil}, Case{sun, nullptr}, Case{nullptr, pupil}})
        EXPECT_FALSE(f.stage->Drag_DoAction(c.dragged, c.target));
    EXPECT_TRUE(sun->enabled()) << "a refused drop changes nothing";
    EXPECT_TRUE(f.stage->Drag_DoAction(sun, pupil));
    EXPECT_FALSE(sun->enabled());
}

TEST(EyeStage, TheTwoPrayingMenBringTheSunOutOnce) {
    Eye f;
    f.toTheEye();
    auto* lm4 = f.find(f.man(4))->GetComponent<ObjectController>();
    auto* lm5 = f.find(f.man(5))->GetComponent<ObjectController>();
    f.stage->DoAction(lm4);
    EXPECT_FALSE(f.stage->HasPrayed()) << "one man alone does not pray the sun out";
    EXPECT_TRUE(f.interaction());
    f.stage->DoAction(lm5);
    EXPECT_TRUE(f.stage->HasPrayed());
    ASSERT_TRUE(f.stepUntil([&] { return f.interaction(); }, 300));
    f.step();
    // The sun cinematic is over and gone; the men reaching their places again start nothing.
    EXPECT_EQ(f.find("Directors/SunAppear"), nullptr);
    f.stage->DoAction(lm4);
    f.stage->DoAction(lm5);
    f.step();
    EXPECT_TRUE(f.interaction());
    EXPECT_EQ(std::count(f.oneShots.begin(), f.oneShots.end(), f.stage->sunAppearsMusic), 1);
}

TEST(EyeStage, TheTaskListenerGoesWithTheStage) {
    Eye f;
    const int before = IC_Click_Tasker::onTaskStarted.listenerCount();
    f.load();
    EXPECT_EQ(IC_Click_Tasker::onTaskStarted.listenerCount(), before + 1);
    ASSERT_TRUE(f->scenes().LoadSceneNow("4_LighthouseShines"));
    f.step();
    EXPECT_EQ(IC_Click_Tasker::onTaskStarted.listenerCount(), before);
    IC_Click_Tasker::onTaskStarted(); // no stage to call: nothing happens
}

TEST(EyeStage, APatternMustNameEveryStarOnce) {
    Eye f;
    f.load();
    EXPECT_TRUE(f.stage->IsPatternSound());
    const std::vector<std::vector<int>> bad = {{}, {1, 2, 3}, {1, 2, 3, 4, 9}, {0, 1, 2, 3, 4}};
    for (const auto& pattern : bad) {
        f.stage->patterns = pattern;
        EXPECT_FALSE(f.stage->IsPatternSound()) << pattern.size();
    }
}

// On every screen the stars and the lying man, and then the eye world's targets (the little men at home and
// at work, the wolves, the sun at its place), are whole on screen and at least 48 dp; a wide screen shows the
// whole almond with the sun beside it, and a tall one frames the eye closer with the sun below it. The level
// camera, which draws the eye for the fades, frames it as the view it cuts to on a tall screen and keeps its
// own size on a wide one.
TEST(EyeStage, OnEveryScreenTheEyeWorldIsInViewAndItsTargetsKeepAFingersSize) {
    struct Shape {
        int w, h;
        float dpi;
    };
    for (Shape sh :
         {Shape{400, 740, 160}, Shape{360, 800, 160}, Shape{720, 1560, 320}, Shape{1536, 2048, 264},
          Shape{1280, 720, 320}, Shape{1024, 768, 160}, Shape{2560, 1080, 400}}) {
        SCOPED_TRACE(std::to_string(sh.w) + "x" + std::to_string(sh.h));
        const bool tall = sh.h > sh.w;
        Eye f(screen(sh.w, sh.h, sh.dpi));
        f.load();
        engine::Camera* cam = engine::Camera::main(*f);
        auto inView = [&](engine::Vector3 p) {
            engine::Vector3 v = cam->WorldToViewportPoint(p);
            return v.x >= -1e-4f && v.x <= 1 + 1e-4f && v.y >= -1e-4f && v.y <= 1 + 1e-4f;
        };
        const float pxPerDp = sh.dpi / 160;
        std::vector<std::string> targets = {"SubStage_Eye/SunHome/Sun", "SubStage_Eye/Wolves/Wolf1",
                                            "SubStage_Eye/Wolves/Wolf2"};
        for (int n = 1; n <= 6; ++n)
            targets.push_back(f.man(n));
        auto checkTargets = [&](const char* when) {
            SCOPED_TRACE(when);
            const float pxPerUnit =
                cam->WorldToScreenPoint({1, 0, 0}).x - cam->WorldToScreenPoint({0, 0, 0}).x;
            for (const std::string& path : targets) {
                if (!f.find(path)->activeInHierarchy()) continue; // the sun, until it rises
                const engine::Collider2D* c = f.find(path)->GetComponent<engine::Collider2D>();
                engine::ColliderShape shape;
                ASSERT_TRUE(c->describe(shape)) << path;
                std::vector<engine::Vector2> outline =
                    shape.pieces.empty() ? std::vector<engine::Vector2>{} : shape.pieces[0];
                if (shape.circle)
                    for (engine::Vector2 d : {engine::Vector2(-1, -1), engine::Vector2(1, 1)})
                        outline.push_back(shape.center + d * shape.radius);
                float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
                for (engine::Vector2 q : outline) {
                    const engine::Vector3 w = c->transform().TransformPoint({q.x, q.y, 0});
                    EXPECT_TRUE(inView(w)) << path << " reaches " << w.x << " " << w.y;
                    x0 = std::min(x0, w.x), x1 = std::max(x1, w.x), y0 = std::min(y0, w.y),
                    y1 = std::max(y1, w.y);
                }
                EXPECT_GE(std::min(x1 - x0, y1 - y0) * pxPerUnit / pxPerDp, 48) << path;
            }
        };
        std::vector<std::string> eyeTargets = targets;
        targets.clear();
        for (int n = 1; n <= 5; ++n)
            targets.push_back(f.star(n));
        targets.push_back("SubStage_Principal/ManLying");
        checkTargets("the stars");
        f.fromTheStarsToTheEye();
        f.step(30);
        targets = eyeTargets;
        checkTargets("the eye begins");
        const engine::Vector3 pupil = f.find("SubStage_Eye/Pupil")->transform().position();
        const engine::Vector3 sunHome = f.find("SubStage_Eye/SunHome")->transform().position();
        if (!tall) {
            for (engine::Vector3 p :
                 {pupil + engine::Vector3(-6.3f, 0, 0), pupil + engine::Vector3(6.3f, 0, 0)})
                EXPECT_TRUE(inView(p)) << "the almond's corners";
            EXPECT_GT(sunHome.x, pupil.x + 5) << "the sun beside the eye";
        } else {
            EXPECT_LT(sunHome.y, pupil.y - 5) << "the sun below the eye";
        }
        engine::Camera* level = f.find("LevelCamera")->GetComponent<engine::Camera>();
        if (tall) {
            EXPECT_NEAR(level->orthographicSize, cam->orthographicSize, 1e-3f);
            EXPECT_NEAR(level->transform().position().x, cam->transform().position().x, 1e-3f);
            EXPECT_NEAR(level->transform().position().y, cam->transform().position().y, 1e-3f);
            // Turned to a wide shape, the level camera gets its own framing back (the stage puts it on the
            // phone shot on a phone); turned tall again, the eye's shot.
            const std::string tex = level->targetTexture;
            level->targetTexture = "WideForTheTest";
            level->targetWidth = 1280;
            level->targetHeight = 720;
            f.step();
            EXPECT_EQ(level->orthographicSize, 5.4f);
            const float wideY = CameraController::Instance->currentPlatform == Platform::Smartphone
                                    ? f.find("Cameras/vc_levelCellphone")->transform().position().y
                                    : 0;
            EXPECT_NEAR(level->transform().position().y, wideY, 1e-4f);
            level->targetTexture = tex;
            f.step();
            EXPECT_NEAR(level->orthographicSize, cam->orthographicSize, 1e-3f);
        } else {
            EXPECT_EQ(level->orthographicSize, 5.4f) << "as authored";
        }
        f.allTasks();
        ASSERT_TRUE(f.stepUntil([&] { return f.interaction(); }, 300)) << "the sun is out";
        ASSERT_TRUE(f.find("SubStage_Eye/SunHome/Sun")->activeInHierarchy());
        checkTargets("the men at work, the sun at its place");
    }
}

// One test per seed, so the runs go in parallel under ctest.
class EyeMonkey : public ::testing::TestWithParam<int> {};

TEST_P(EyeMonkey, RandomPlayNeverBreaksTheGame) {
    const int seed = GetParam();
    auto prefs = velun::test::tempDir("eye-monkey-" + std::to_string(seed)) / "prefs.json";
    auto r = velun::test::runVelun("--headless --monkey 3000 --seed " + std::to_string(seed) +
                                   " --scene 5_Eye --prefs '" + prefs.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}
INSTANTIATE_TEST_SUITE_P(EyeStage, EyeMonkey, ::testing::Values(1, 2, 3));

TEST(EyeStage, TheBotAndItsTwoDetoursPlayTheStageIntoTheInfiniteLighthouse) {
    const std::string dir = std::string(VELUN_TEST_DATA) + "/playthrough/";
    struct Run {
        const char* what;
        std::string args;
        const char* level; // the bot goes on through the tower's windows to the end of the story
    };
    for (const Run& run :
         {Run{"autoplay", "--autoplay", "\"level\": 0"},
          Run{"wrong star", "--frames 2400 --input '" + dir + "eye/WrongStar.json'", "\"level\": 6"},
          Run{"lying man", "--frames 2400 --input '" + dir + "eye/ManLying.json'", "\"level\": 6"}}) {
        SCOPED_TRACE(run.what);
        auto prefs = velun::test::tempDir(std::string("eye-") + run.what) / "prefs.json";
        auto r = velun::test::runVelun("--headless --scene 5_Eye " + run.args + " --prefs '" +
                                       prefs.string() + "'");
        std::istringstream out(r.out);
        std::vector<std::string> scenes;
        for (std::string line; std::getline(out, line);)
            if (line.rfind("scene", 0) == 0) scenes.push_back(line);
        ASSERT_GE(scenes.size(), 2u) << r.out << r.err;
        EXPECT_EQ(scenes[0], "scene: 5_Eye");
        EXPECT_EQ(scenes[1], "scene: 6_NonInfinityLighthouse");
        std::ifstream in(prefs);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find(run.level), std::string::npos) << text.str();
        // The memory's words and the sun in the eye, each reported once.
        for (const char* id : {"achievement_gateway", "achievement_remember"}) {
            size_t first = r.err.find(std::string("achievement unlocked: ") + id);
            EXPECT_NE(first, std::string::npos) << id;
            EXPECT_EQ(r.err.find(std::string("achievement unlocked: ") + id, first + 1), std::string::npos)
                << id;
        }
        EXPECT_EQ(r.err.find("StageEyeController:"), std::string::npos) << "no stage warning: " << r.err;
    }
}

TEST(EyeStage, TheClosingRampRunsEvenWhenItIsLongerThanTheClosingCinematic) {
    Eye f;
    f.load();
    f.stage->PlayTransitionToInfiniteLighthouse();
    const engine::EventHandle music = FMODSoundManager::Instance->FindEvent(f.stage->pnextLevelMusicName);
    ASSERT_TRUE(music.valid());
    // The closing lasts 3 s; a 10 s ramp would otherwise wait a negative time, which never ends.
    f.stage->nextLevelMusicNameTransitionTime = 10;
    f.stage->Activate_End();
    f.step(60);
    const float level = f->audio().getParameter(music, "Faro infinito");
    EXPECT_LT(level, 90);
    EXPECT_GT(level, 70);
}

} // namespace
