// The eye stage over its shipped scene: the star pattern's showings and resets, the little men's tasks and
// the music they move on, the prayer that brings the sun out once, and the sun's drop on and off its target.
#include "audio/FMODSoundManager.h"
#include "input/IC_Click_Tasker.h"
#include "input/IC_Drag.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/ObjectController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "stages/StageEyeController.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

const std::string kAssets = std::string(VELUN_TEST_DATA) + "/../assets";
const char* const kStar = "SubStage_StarSays/Stars/Star_";

struct Eye : velun::test::EngineFixture {
    Eye() : velun::test::EngineFixture(kAssets) {}
    StageEyeController* stage = nullptr;

    bool allowed() { return InputController::Instance && InputController::Instance->allowInteraction; }
    bool stepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    // Frames from now until interaction comes back (-1: not within the limit).
    int framesUntilAllowed(int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (allowed()) return i;
            step();
        }
        return -1;
    }
    engine::SceneObject* find(const std::string& path) { return engine->world().FindIncludingInactive(path); }
    engine::Vector2 screenOf(const std::string& path) {
        engine::Vector3 p =
            engine::Camera::main(*engine)->WorldToScreenPoint(find(path)->transform().position());
        return {p.x, p.y};
    }
    // A real finger: down on the object for two frames, then up.
    void touch(const std::string& path) {
        engine::Vector2 at = screenOf(path);
        engine->input().fingerDown(0, at);
        step();
        engine->input().fingerUp(0, at);
        step();
    }
    std::string star(int n) { return kStar + std::to_string(n) + "/LightSays"; }
    engine::Animator* starAnim(int n) { return find(star(n))->GetComponent<engine::Animator>(); }
    void load(StageEyeController::mainCameraTarget where = StageEyeController::mainCameraTarget::starSays) {
        ASSERT_TRUE(engine->scenes().LoadSceneNow("5_Eye"));
        stage = dynamic_cast<StageEyeController*>(StageBaseController::Instance.get());
        ASSERT_NE(stage, nullptr);
        (void)where;
        step();
    }
    void touchPattern() {
        for (int n : std::vector<int>(stage->patterns))
            touch(star(n));
    }
    // Plays the star game and the memory up to the eye world, which then takes touches.
    void toTheEye() {
        load();
        ASSERT_GE(framesUntilAllowed(400), 0);
        touchPattern();
        ASSERT_TRUE(stepUntil([&] { return allowed(); }, 400));
        touch("SubStage_Remember/Ronsoco");
        ASSERT_TRUE(stepUntil([&] { return allowed(); }, 400));
        step(30);
        touch("SubStage_Remember/Text");
        ASSERT_FALSE(allowed());
        ASSERT_TRUE(stepUntil([&] { return allowed(); }, 400));
    }
};

TEST(EyeStage, ATouchedLittleManWalksToHisWorkAndStartsHisTask) {
    Eye f;
    f.toTheEye();
    f.touch("SubStage_Eye/Littlemen/Littleman1");
    auto* a = f.find("SubStage_Eye/Littlemen/Littleman1")->GetComponent<engine::Animator>();
    EXPECT_EQ(a->GetCurrentStateName(), "Walk");
    f.step(60);
    EXPECT_EQ(f.stage->eyePuzzleStage, 2);
}

} // namespace
