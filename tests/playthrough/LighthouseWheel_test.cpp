// The lighthouse wheel stage over its shipped scene: the lock's blocks, the bulb that climbs only while the
// wheel turns and stops at the lock's height, and the blocks' lock.
#include "audio/FMODSoundManager.h"
#include "input/IC_Rotate.h"
#include "input/InputController.h"
#include "input/OC_GroupElement.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/SceneObject.h"
#include "stages/LighthouseBlockStateChanger.h"
#include "stages/SC_Begining_Lighthouse.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string kAssets = std::string(VELUN_TEST_DATA) + "/../assets";

struct Wheel : velun::test::EngineFixture {
    Wheel() : velun::test::EngineFixture(kAssets) {}
    std::vector<std::string> oneShots;

    // The stage with its opening over and the lighthouse entered: the wheel can turn.
    SC_Begining_Lighthouse& entered() {
        EXPECT_TRUE(engine->scenes().LoadSceneNow("3_LighthouseWheel"));
        FMODSoundManager::Instance->oneShotObserver = [this](const std::string& path, engine::Vector3) {
            oneShots.push_back(path);
        };
        step();
        auto* stage = dynamic_cast<SC_Begining_Lighthouse*>(StageBaseController::Instance.get());
        EXPECT_NE(stage, nullptr);
        for (int i = 0; i < 300 && !InputController::Instance->allowInteraction; ++i)
            step();
        EXPECT_TRUE(InputController::Instance->allowInteraction) << "the opening hands over the lighthouse";
        stage->Trigger_LighthouseInterior();
        return *stage;
    }
    LighthouseBlockStateChanger& block(const std::string& side) {
        return *engine->world()
                    .Find("Lighthouse/Blocks/" + side)
                    ->GetComponent<LighthouseBlockStateChanger>();
    }
    // Frames of the wheel turning (each step relayed to the stage as the wheel does) or resting.
    void turn(SC_Begining_Lighthouse& stage, bool turning, int frames) {
        IC_Rotate* wheel = stage.ic_rotation.get();
        for (int i = 0; i < frames; ++i) {
            wheel->isRotating = turning;
            if (turning) stage.Rotate_DoAction(wheel);
            step();
        }
    }
    float bulbY(SC_Begining_Lighthouse& stage) {
        return stage.anim_lighthouseBulb->transform().localPosition().y;
    }
};

TEST(LighthouseWheel, TheBulbClimbsOnlyWhileTheWheelTurnsAndStopsAtTheLockUntilTheBlocksMatch) {
    Wheel f;
    SC_Begining_Lighthouse& stage = f.entered();
    const float bottom = f.bulbY(stage);
    const float limit = stage.maxTruncatedLightbulbHeight;
    ASSERT_LT(bottom, limit);

    f.turn(stage, true, 15);
    const float risen = f.bulbY(stage);
    EXPECT_GT(risen, bottom);
    f.turn(stage, false, 15);
    EXPECT_LT(f.bulbY(stage), risen) << "a resting finger lets the bulb sink";

    // Locked: however long the wheel turns, the bulb hovers at the lock's height and never reaches the top.
    float highest = 0;
    for (int i = 0; i < 200; ++i) {
        f.turn(stage, true, 1);
        highest = std::max(highest, f.bulbY(stage));
    }
    EXPECT_GT(highest, limit - 0.1f);
    EXPECT_LT(highest, limit + 0.1f);
    EXPECT_TRUE(stage.anim_lighthouseBulb->IsInState("Interacting"));

    // Left [0, 1, 2, 3] from 0 and right [2, 3, 1] from 0: two left presses show 2 on both.
    auto press = [&](const std::string& side) {
        stage.Click_GroupElementAction(
            f.engine->world().Find("Lighthouse/Blocks/" + side)->GetComponent<OC_GroupElement>());
    };
    f.oneShots.clear();
    press("Left");
    EXPECT_TRUE(stage.lightbulbHasLock);
    press("Left");
    EXPECT_FALSE(stage.lightbulbHasLock);
    EXPECT_EQ(f.oneShots, (std::vector<std::string>{stage.pieceClickSound, stage.pieceClickSound,
                                                    stage.piecePuzzleCompleted}));

    f.turn(stage, true, 200);
    EXPECT_TRUE(stage.anim_lighthouseBulb->IsInState("Done"));
    EXPECT_GT(f.bulbY(stage), limit + 0.5f);
}

TEST(LighthouseWheel, ATapWhileTheBulbClimbsTogglesAndTheSecondSendsItBackATapWhenDoneEndsTheStage) {
    Wheel f;
    SC_Begining_Lighthouse& stage = f.entered();
    engine::Animator* bulb = stage.anim_lighthouseBulb.get();
    f.turn(stage, true, 5);
    ASSERT_TRUE(bulb->IsInState("Interacting"));
    const float risen = f.bulbY(stage);

    stage.Click_DoAction(nullptr);
    EXPECT_TRUE(stage.starting);
    f.step();
    EXPECT_TRUE(bulb->IsInState("Interacting")) << "the first tap only arms the toggle";
    stage.Click_DoAction(nullptr);
    EXPECT_FALSE(stage.starting);
    f.step();
    EXPECT_TRUE(bulb->IsInState("Idle"));
    EXPECT_EQ(bulb->GetFloat("Speed"), 1.0f);
    EXPECT_LT(f.bulbY(stage), risen) << "the bulb is back at the bottom";
    EXPECT_FALSE(stage.win);

    // Solved and climbed to the top: a tap lights it and closes the stage, later taps change nothing.
    stage.lightbulbHasLock = false;
    f.turn(stage, true, 200);
    ASSERT_TRUE(bulb->IsInState("Done"));
    EXPECT_TRUE(InputController::Instance->allowInteraction);
    stage.Click_DoAction(nullptr);
    EXPECT_TRUE(stage.win);
    EXPECT_FALSE(InputController::Instance->allowInteraction);
    EXPECT_EQ(stage.vc_end->priority, 100);
    stage.vc_end->priority = 7;
    stage.Click_DoAction(nullptr);
    EXPECT_EQ(stage.vc_end->priority, 7);
}

TEST(LighthouseWheel, OnlyTheBulbsOwnEventsSteerIt) {
    Wheel f;
    SC_Begining_Lighthouse& stage = f.entered();
    f.turn(stage, true, 5);
    engine::Animator* bulb = stage.anim_lighthouseBulb.get();
    ASSERT_EQ(bulb->GetFloat("Speed"), 1.0f);
    stage.ic_rotation->isRotating = false;
    // A block's object controller (any other object) relaying an animation event leaves the bulb alone.
    stage.DoAction(f.engine->world().Find("Lighthouse/Blocks/Left")->GetComponent<OC_GroupElement>());
    stage.DoAction(nullptr);
    EXPECT_EQ(bulb->GetFloat("Speed"), 1.0f);
    stage.DoAction(bulb->GetComponent<ObjectController>());
    EXPECT_EQ(bulb->GetFloat("Speed"), -1.0f);
}

TEST(LighthouseWheel, BlocksCycleWrapAndRepeatTheMatchAndBadBlocksAreRefused) {
    Wheel f;
    SC_Begining_Lighthouse& stage = f.entered();
    LighthouseBlockStateChanger& left = f.block("Left");
    LighthouseBlockStateChanger& right = f.block("Right");

    struct Case {
        std::vector<int> states;
        int initial;
        int presses;
        int shown; // -1: the block shows nothing
    };
    const Case cases[] = {
        {{1, 2, 3}, 0, 2, 3}, {{1, 2, 3}, 2, 1, 1}, // the last state wraps to the first
        {{3, 1}, 0, 0, 3},    {{4, 5}, 7, 0, 4},    // an index outside the list starts at the first state
        {{4, 5}, -1, 1, 5},   {{}, 0, 2, -1},       // no states: presses change nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.states.size() * 10 + static_cast<size_t>(c.initial));
        left.states = c.states;
        left.initialStateIndex = c.initial;
        left.Start();
        for (int i = 0; i < c.presses; ++i)
            left.ClickPerformed();
        EXPECT_EQ(left.CurrentState(), c.shown);
        if (c.shown >= 0) {
            EXPECT_EQ(left.GetComponent<engine::Animator>()->GetInteger("State"), c.shown);
        }
    }

    // Both show 1 again after the lock opened: the match sound and "Join" come again.
    left.states = {1, 2, 3};
    left.initialStateIndex = 0;
    left.Start();
    right.states = {3, 1};
    right.initialStateIndex = 0;
    right.Start();
    auto* leftOc = left.GetComponent<OC_GroupElement>();
    auto* rightOc = right.GetComponent<OC_GroupElement>();
    stage.Click_GroupElementAction(leftOc);
    stage.Click_GroupElementAction(leftOc);
    EXPECT_FALSE(stage.lightbulbHasLock);
    stage.Click_GroupElementAction(leftOc);
    stage.Click_GroupElementAction(rightOc);
    EXPECT_EQ(std::count(f.oneShots.begin(), f.oneShots.end(), stage.piecePuzzleCompleted), 2);

    // A block with no states never matches, even another empty one.
    left.states.clear();
    right.states.clear();
    left.Start();
    right.Start();
    f.oneShots.clear();
    stage.lightbulbHasLock = true;
    stage.CheckBlockPuzzleCompleted();
    EXPECT_TRUE(stage.lightbulbHasLock);
}

} // namespace
