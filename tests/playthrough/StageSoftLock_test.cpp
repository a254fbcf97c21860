// Random play never leaves a story stage stuck: after a long run of random gestures, within 30 s of game
// time either the player may touch again (the stage, or the pause panel a random Escape opened) or the stage
// has moved on to another scene.
#include "core/PauseMenu.h"
#include "input/InputController.h"
#include "platform/input/Monkey.h"
#include "platform/scene/World.h"
#include "support/EngineFixture.h"
#include "support/ShippedScenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const std::string kAssets = std::string(VELUN_TEST_DATA) + "/../assets";

// One test per stage, so the stages run in parallel under ctest.
class StageSoftLock : public ::testing::TestWithParam<const char*> {};

TEST_P(StageSoftLock, AfterRandomPlayTheStageAnswersAgainOrHasMovedOn) {
    const std::string scene = GetParam();
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE(scene + " seed " + std::to_string(seed));
        velun::test::EngineFixture f(kAssets);
        ASSERT_TRUE(f->scenes().LoadSceneNow(scene));
        {
            auto monkey = std::make_unique<engine::Monkey>(*f.engine, 2000, static_cast<uint64_t>(seed));
            for (int frame = 0; frame < 200000 && !monkey->finished(); ++frame) {
                monkey->beforeFrame();
                f.step();
            }
            ASSERT_TRUE(monkey->finished());
        }
        bool answered = false;
        for (int frame = 0; frame < 30 * 30 && !answered; ++frame) {
            f.step();
            const PauseMenu* pause = f->world().FindObjectOfType<PauseMenu>();
            answered = f->scenes().activeSceneName() != scene ||
                       (InputController::Instance && InputController::Instance->allowInteraction) ||
                       (pause && pause->paused());
        }
        EXPECT_TRUE(answered);
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, StageSoftLock,
                         ::testing::Values("0_Prologue", "2_Candles", "3_LighthouseWheel", "5_Eye",
                                           "9_FloatingCastle", "99_DanceDanceRevolution",
                                           "8_LighthouseBreaking"),
                         velun::test::sceneTestName);

} // namespace
