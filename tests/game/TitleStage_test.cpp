// The title stage over the shipped scene: the title kept for the device's language, the six distinct
// clouds that end the sky, the presses that must not count, the music around the title and the end.
#include "audio/FMODSoundManager.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/ObjectController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioEngine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/services/Preferences.h"
#include "stages/SC_Begining.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// The shipped assets, reached from the test data folder, so these tests exercise the game's real
// scene and fail when its objects are renamed or moved.
const std::string kAssets = std::string(VELUN_TEST_DATA) + "/../assets";

// The defaults describe a landscape screen at 160 dpi, the density at which one dp is one pixel.
engine::EngineOptions options(const std::string& lang, int width = 1280, int height = 720, float dpi = 160) {
    engine::EngineOptions o;
    o.language = lang;
    o.width = width;
    o.height = height;
    o.dpi = dpi;
    return o;
}

// Runs the shipped title scene for one step and picks up its stage controller. The language
// constructor delegates to the one taking options, so both load the scene in the same way. Tests
// wait with stepUntil() for the opening to allow input, and then act through press().
struct Title : velun::test::EngineFixture {
    explicit Title(const std::string& lang = "EN") : Title(options(lang)) {}
    explicit Title(engine::EngineOptions o) : velun::test::EngineFixture(kAssets, std::move(o)) {
        EXPECT_TRUE(engine->scenes().LoadSceneNow("1_TittleVelun"));
        step();
        // Null when the current stage is missing or of another type, which is why the tests assert
        // stage before using it.
        stage = dynamic_cast<SC_Begining*>(StageBaseController::Instance.get());
    }
    SC_Begining* stage = nullptr;

    // Null both when the object is not found and when it has lost its interactable, as a cleared
    // cloud has.
    InteractableController* ic(const std::string& path) {
        engine::SceneObject* o = engine->world().Find(path);
        return o ? o->GetComponent<InteractableController>() : nullptr;
    }
    // Counts hidden objects too, so false means the object was removed and not merely switched
    // off. active() answers the other question.
    bool exists(const std::string& path) { return engine->world().FindIncludingInactive(path) != nullptr; }
    bool active(const std::string& path) {
        engine::SceneObject* o = engine->world().FindIncludingInactive(path);
        return o && o->activeInHierarchy();
    }
    bool allowed() { return InputController::Instance && InputController::Instance->allowInteraction; }
    // Tests the condition before each step, so one that already holds costs no frame, and once
    // more after the last step, so a change made by that step still counts.
    bool stepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    // Presses a cloud the way the input controller does, then lets the frame end.
    void press(const std::string& path) {
        // Down and up fall within the same frame, with no pointer or collider hit test involved.
        // If the interactable is gone the press does nothing, but the frame still passes, so every
        // press costs exactly one step.
        if (InteractableController* i = ic(path)) {
            i->Input_Down(engine::Vector3());
            i->Input_Up();
        }
        step();
    }
};

TEST(TitleStage, KeepsTheTitleOfTheLanguageAndShowsThenFadesItAfterTheSixthCloud) {
    struct Case {
        const char* lang;
        const char* kept;
        const char* dropped;
    };
    // Both Chinese variants share the one Chinese title; JP stands for the languages that keep the
    // default title.
    for (Case c :
         {Case{"EN", "Tittle/Velun", "Tittle/Velun_CH"}, Case{"CH", "Tittle/Velun_CH", "Tittle/Velun"},
          Case{"CHT", "Tittle/Velun_CH", "Tittle/Velun"}, Case{"JP", "Tittle/Velun", "Tittle/Velun_CH"}}) {
        SCOPED_TRACE(c.lang);
        Title f(c.lang);
        ASSERT_NE(f.stage, nullptr);
        f.step();
        EXPECT_TRUE(f.exists(c.kept));
        EXPECT_FALSE(f.exists(c.dropped));
        EXPECT_FALSE(f.active(c.kept)) << "hidden until the sky is clear";

        // The clouds are pressed only once the opening has given input back. The 200 frames are an
        // upper limit, not an expected length.
        ASSERT_TRUE(f.stepUntil([&] { return f.allowed(); }, 200)) << "the opening hands over the clouds";
        for (int i = 0; i < 6; ++i)
            f.press("Clouds/Cloud_" + std::to_string(i));
        // Checked right after the sixth press, without further waiting: the win, the visible title
        // and the blocked input must all be there by the end of that frame.
        EXPECT_TRUE(f.stage->win);
        EXPECT_TRUE(f.active(c.kept));
        EXPECT_FALSE(f.allowed()) << "the cloud cinematic plays untouched";

        ASSERT_TRUE(f.stepUntil([&] { return f.allowed(); }, 300));
        auto* title = f->world().Find(c.kept)->GetComponent<engine::Animator>();
        // By the time input returns, the title has been shown and is already in its fading state,
        // and the tower has become the next thing to touch.
        EXPECT_EQ(title->GetCurrentStateName(), "Disappear");
        InteractableController* tower = f.stage->ic_tower.get();
        ASSERT_NE(tower, nullptr);
        EXPECT_TRUE(tower->canInteract);
        EXPECT_TRUE(tower->GetComponent<engine::Collider2D>()->enabled());
    }
}

TEST(TitleStage, OnlySixDistinctCloudsEndTheSky) {
    Title f;
    ASSERT_NE(f.stage, nullptr);
    ASSERT_TRUE(f.stepUntil([&] { return f.allowed(); }, 200));
    InteractableController* cloud0 = f.ic("Clouds/Cloud_0");
    ASSERT_NE(cloud0, nullptr);
    // The same cloud twice, even by a stray second call after its interactable is gone, and the tower.
    f.press("Clouds/Cloud_0");
    // A null argument stands for a late call whose interactable no longer exists; it must not
    // raise the count.
    f.stage->Click_DoAction(nullptr);
    f.press("Clouds/Cloud_0");
    f.stage->Click_DoAction(f.stage->ic_tower.get());
    // Presses clouds 1 to 4. With the single valid press of cloud 0 that makes 5, so if the
    // repeat, the null call or the tower had counted, the total would reach 6 and win the stage.
    for (int i = 1; i < 5; ++i)
        f.press("Clouds/Cloud_" + std::to_string(i));
    EXPECT_EQ(f.stage->currentCloudsGone, 5);
    EXPECT_FALSE(f.stage->win);
    EXPECT_TRUE(f.allowed());
    EXPECT_EQ(f.ic("Clouds/Cloud_0"), nullptr) << "a cleared cloud cannot be touched again";
    // The untouched sixth cloud must still be there and not activated, which shows the sky was not
    // ended behind the player's back.
    EXPECT_TRUE(f.ic("Clouds/Cloud_5")->ObjectController() != nullptr);
    EXPECT_FALSE(f.ic("Clouds/Cloud_5")->ObjectController()->activated);
}

TEST(TitleStage, TheMountainCountsNoCloudAndOnceTouchedEndsTheStageIntoTheCandles) {
    Title f;
    ASSERT_NE(f.stage, nullptr);
    ASSERT_TRUE(f.stepUntil([&] { return f.allowed(); }, 200));
    f.press("Mountain");
    // The second press comes after the stage has begun to close and must change nothing.
    f.press("Mountain");
    EXPECT_EQ(f.stage->currentCloudsGone, 0);
    EXPECT_TRUE(f.active("EndBackground"));
    EXPECT_FALSE(f.allowed()) << "nothing more to touch while the stage closes";
    // Either result proves that the stage asked for the next scene: the active scene changes, or
    // the request is counted as a missing scene when the target cannot be loaded. The frames run
    // in the first operand, so the counter is read only after them.
    EXPECT_TRUE(f.stepUntil([&] { return f->scenes().activeSceneName() != "1_TittleVelun"; }, 200) ||
                f->scenes().missingScenes() > 0)
        << "the end background's cinematic ends the stage";
    // Progress has to be stored by now, since the next start of the game reads it from the
    // preferences.
    EXPECT_EQ(f->prefs().GetInt("level", 0), 2);
    EXPECT_EQ(f->prefs().GetInt("prologueWasCompleted", 0), 1);
}

TEST(TitleStage, TheTitleSoundPlaysAndTheSecondRampOfTheMusicReplacesTheFirst) {
    Title f;
    ASSERT_NE(f.stage, nullptr);
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    ASSERT_NE(sound, nullptr);
    std::vector<std::string> shots;
    // Records the path of every one-shot sound from here on, so the comparison below also fails if
    // a second sound plays.
    sound->oneShotObserver = [&](const std::string& path, engine::Vector3) { shots.push_back(path); };
    auto music = sound->eventDictionry.find(f.stage->stageMusic.str());
    ASSERT_NE(music, sound->eventDictionry.end()) << "the title music plays from the start";

    f.stage->LaunchVelunSFX();
    EXPECT_EQ(shots, std::vector<std::string>{"event:/SFX/Title/VelunTime"});
    // Counts the ramps still pooled for the stage music. Two would mean that the older one goes on
    // pulling the level towards its own target.
    int ramps = 0;
    for (const auto& lerp : sound->lerpPool)
        ramps += lerp->EventName() == f.stage->stageMusic.str();
    EXPECT_EQ(ramps, 1);
    // The dip to 50 never runs: the level holds, then the remaining ramp keeps it at 100.
    for (int i = 0; i < 11 * 30; ++i) {
        f.step();
        ASSERT_NEAR(f->audio().getParameter(music->second, "Transición 2"), 100, 0.5) << "frame " << i;
    }
}

// Every touchable thing is on screen and at least 48 dp across, on a tall phone and on a tablet.
TEST(TitleStage, EveryTargetFitsTheScreenAndIsLargeEnoughToTouch) {
    struct Screen {
        int width, height;
        float dpi;
    };
    // At 320 dpi one pixel is 0.5 dp, so 48 dp need 96 pixels; at 264 dpi they need about 79.
    for (Screen sc : {Screen{720, 1560, 320}, Screen{1536, 2048, 264}}) {
        SCOPED_TRACE(std::to_string(sc.width) + "x" + std::to_string(sc.height));
        Title f(options("EN", sc.width, sc.height, sc.dpi));
        ASSERT_NE(f.stage, nullptr);
        f.step(5);
        engine::Camera* cam = f->world().Find("Main Camera")->GetComponent<engine::Camera>();
        ASSERT_NE(cam, nullptr);
        std::vector<InteractableController*> targets;
        f->world().FindObjectsOfType(targets, true);
        // Fixing the number keeps the loop from passing on an empty or shortened list. Adding a
        // target to the scene means changing it here.
        ASSERT_EQ(targets.size(), 8u) << "six clouds, the tower and the mountain";
        for (InteractableController* ic : targets) {
            SCOPED_TRACE(ic->name());
            // Half the collider's extent in world units, from the radius of a circle or half the
            // size of a box. Another collider shape ends the test.
            engine::Vector2 half;
            if (auto* c = ic->GetComponent<engine::CircleCollider2D>())
                half = {c->radius, c->radius};
            else if (auto* b = ic->GetComponent<engine::BoxCollider2D>())
                half = {b->size.x / 2, b->size.y / 2};
            else
                FAIL() << "no collider";
            const engine::Vector3 at = ic->transform().position();
            // Projects two opposite corners and takes the distance between them. The absolute
            // value is needed because the direction of a screen axis may be opposite to the
            // world's.
            const engine::Vector3 lo = cam->WorldToScreenPoint(at - engine::Vector3(half.x, half.y, 0));
            const engine::Vector3 hi = cam->WorldToScreenPoint(at + engine::Vector3(half.x, half.y, 0));
            const engine::Vector3 mid = cam->WorldToScreenPoint(at);
            // Only the centre has to be inside the screen; an edge may reach beyond it.
            EXPECT_GT(mid.x, 0);
            EXPECT_LT(mid.x, sc.width);
            EXPECT_GT(mid.y, 0);
            EXPECT_LT(mid.y, sc.height);
            const float dp = 160.0f / sc.dpi;
            EXPECT_GE(std::fabs(hi.x - lo.x) * dp, 48);
            EXPECT_GE(std::fabs(hi.y - lo.y) * dp, 48);
        }
    }
}

// Random presses on everything touchable, in any order and at any time: the player always gets the screen
// back within 30 s, unless the stage has asked for the next scene.
TEST(TitleStage, RandomPressesNeverLeaveThePlayerWithoutInput) {
    const std::vector<std::string> targets = {"Clouds/Cloud_0", "Clouds/Cloud_1", "Clouds/Cloud_2",
                                              "Clouds/Cloud_3", "Clouds/Cloud_4", "Clouds/Cloud_5",
                                              "Tower",          "Mountain"};
    // Fixed seeds make a failure repeatable, and the trace names the seed. The generator's output
    // is defined by the C++ standard and reduced with %, so the same seed gives the same choices
    // on every platform.
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Title f;
        ASSERT_NE(f.stage, nullptr);
        std::mt19937 rng(seed);
        int lockedFor = 0;
        // Ends early once the end background is active, since from then on the stage is closing
        // and keeps input blocked on purpose.
        for (int frame = 0; frame < 2000 && !f.active("EndBackground"); ++frame) {
            if (f.allowed()) {
                lockedFor = 0;
                // Presses on about one allowed frame in four. The target may already be cleared,
                // in which case press() just steps, so both branches advance one frame.
                if (rng() % 4 == 0)
                    f.press(targets[rng() % targets.size()]);
                else
                    f.step();
            } else {
                // Counts blocked frames in a row and starts again whenever input returns. At 30
                // frames per second the limit is 900, so the 900th blocked frame in a row fails.
                ASSERT_LT(++lockedFor, 30 * 30) << "no input for 30 s at frame " << frame;
                f.step();
            }
        }
    }
}

} // namespace
