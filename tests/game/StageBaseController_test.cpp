/*
 * Drives the stage controller through whole scene changes on a real engine. Each test builds its
 * own Spine engine, opens a scene at once with LoadSceneNow, calls the controller through its
 * singleton and then steps frames until the active scene changes. Results are read from the scene
 * name, the captured log, the saved "level" preference and the manager singletons. Scene changes
 * need stepped frames after the call that asks for them, so a check made straight after the call
 * still sees the old scene.
 */
#include "SpineFixture.h"
#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/StageBaseController.h"
#include "input/CameraController.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Preferences.h"

#include <gtest/gtest.h>

namespace {

using spine_test::Spine;

// Steps while the scene is still the given one and returns the name it ends on. The frame cap
// turns a load that never happens into a failed comparison, since the old name comes back, instead
// of an endless loop. If the scene has already changed, no frame is stepped.
std::string stepUntilLeft(Spine& f, const std::string& from, int maxFrames = 10) {
    for (int i = 0; i < maxFrames && f->scenes().activeSceneName() == from; ++i)
        f.step();
    return f->scenes().activeSceneName();
}

TEST(StageBaseController, AStoryStageOpenedDirectlyBringsTheManagers) {
    Spine f;
    ASSERT_TRUE(f->scenes().LoadSceneNow("3_LighthouseWheel"));
    StageBaseController* stage = StageBaseController::Instance.get();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->currentScene, "3_LighthouseWheel");
    ASSERT_TRUE(LevelManager::Instance);
    EXPECT_TRUE(LevelManager::Instance->gameObject().persistent());
    EXPECT_TRUE(EventManager::Instance);
    EXPECT_TRUE(InputController::Instance);
    // The bus was cleared on a live bus (no "no live bus" line), and the holder knows this scene's camera.
    EXPECT_FALSE(f->log().contains("no live bus"));
    ASSERT_TRUE(CameraController::Instance);
    EXPECT_EQ(CameraController::Instance->mainCamera.get(), engine::Camera::main(*f));

    // The next stage clears what the previous one registered and takes over as the current stage.
    int stale = 0;
    // Registered while the first stage is current, so the count stays at 0 only if the next stage
    // really empties the bus.
    EventManager::StartListening("ManLyingBegin", EventListener([&] { ++stale; }));
    // Kept for its address alone: after the load it is compared with the new camera and not
    // dereferenced.
    engine::Camera* oldCamera = engine::Camera::main(*f);
    LevelManager::Instance->LoadScene("5_Eye");
    EXPECT_EQ(stepUntilLeft(f, "3_LighthouseWheel"), "5_Eye");
    EventManager::TriggerEvent("ManLyingBegin");
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(StageBaseController::Instance->currentScene, "5_Eye");
    EXPECT_NE(CameraController::Instance->mainCamera.get(), oldCamera);
    EXPECT_EQ(CameraController::Instance->mainCamera.get(), engine::Camera::main(*f));
    EXPECT_EQ(f->world().roots().size(), 3u) << "one GameManager, the new camera and stage";
}

TEST(StageBaseController, MenuAndCreditsGoThroughTheOpeningScene) {
    // A fresh engine for each scene matters here, because the managers persist across loads and
    // would break the check that no LevelManager exists yet.
    for (const char* scene : {"ChooseLevel", "Credits"}) {
        SCOPED_TRACE(scene);
        Spine f;
        ASSERT_TRUE(f->scenes().LoadSceneNow(scene));
        EXPECT_FALSE(LevelManager::Instance);
        EXPECT_EQ(stepUntilLeft(f, scene), "1. OpenScene");
        EXPECT_TRUE(LevelManager::Instance) << "the opening stage brought the managers";
    }
}

// ChooseLevel brings no LevelManager, so these calls have nothing to hand the load to. They must
// return without a crash and without naming another target: the last check still finds the stage
// going to the opening scene by itself, not to "5_Eye".
TEST(StageBaseController, WithNoLevelManagerTheEndingsAreSkipped) {
    Spine f;
    ASSERT_TRUE(f->scenes().LoadSceneNow("ChooseLevel"));
    StageBaseController* stage = StageBaseController::Instance.get();
    ASSERT_FALSE(LevelManager::Instance);
    stage->TriggerLevelCompleted();
    stage->EndScene();
    stage->EndScene(std::string("5_Eye"));
    stage->LoadNextScenePreviously();
    stage->PlayNextScenePreviouslyLoaded();
    EXPECT_TRUE(f->log().contains("LoadNextScenePreviously: no level manager, nothing to preload"));
    EXPECT_EQ(stepUntilLeft(f, "ChooseLevel"), "1. OpenScene");
}

TEST(StageBaseController, EndSceneAfterADelayDisablesAtOnceAndLoadsLater) {
    Spine f;
    ASSERT_TRUE(f->scenes().LoadSceneNow("0_Prologue"));
    // Allowed first, so the false read after EndScene is a change made by EndScene and not the
    // state the scene began with.
    InputController::Instance->AllowInteraction();
    StageBaseController::Instance->EndScene(4.0f);
    EXPECT_FALSE(InputController::Instance->allowInteraction);
    // At 30 frames a second the four-second delay is 120 frames. After 118 the scene must stand
    // with no load begun, and the five further frames allowed below reach 123, enough for the
    // delay to end and the load to finish.
    f.step(118);
    EXPECT_EQ(f->scenes().activeSceneName(), "0_Prologue");
    EXPECT_FALSE(LevelManager::Instance->loadUnderWay());
    EXPECT_EQ(stepUntilLeft(f, "0_Prologue", 5), "1_TittleVelun");
    EXPECT_EQ(f->prefs().GetInt("level"), 1);
}

TEST(StageBaseController, EndingTwiceStartsOneLoad) {
    Spine f;
    ASSERT_TRUE(f->scenes().LoadSceneNow("0_Prologue"));
    StageBaseController::Instance->EndScene();
    StageBaseController::Instance->EndScene();
    EXPECT_EQ(f->log().count("LoadNewScene: a load is under way, refused: 1_TittleVelun"), 1u);
    EXPECT_EQ(stepUntilLeft(f, "0_Prologue"), "1_TittleVelun");
    // Five more frames would reveal a second load that had been queued instead of refused.
    f.step(5);
    EXPECT_EQ(f->scenes().activeSceneName(), "1_TittleVelun");
}

TEST(StageBaseController, ASecondPreloadIsRefusedAndTheFirstIsKept) {
    Spine f;
    ASSERT_TRUE(f->scenes().LoadSceneNow("2_Candles"));
    StageBaseController* stage = StageBaseController::Instance.get();
    stage->LoadNextScenePreviously();
    stage->LoadNextScenePreviously();
    // The name in the error is the next level after "2_Candles", and a count of one shows that the
    // first request logged no such line.
    EXPECT_EQ(f->log().count("ERROR - Try to Preload: 3_LighthouseWheel"), 1u);
    f.step(3); // the preload waits, held back (the stage's own timeline has not ended it yet)
    EXPECT_EQ(f->scenes().activeSceneName(), "2_Candles");
    ASSERT_TRUE(stage->async);
    EXPECT_FLOAT_EQ(stage->async->progress, 0.9f);
    // Releases the waiting load. The level preference and the previous-level flag are checked
    // after the scene has changed, when both must describe the new level.
    stage->PlayNextScenePreviouslyLoaded();
    EXPECT_EQ(stepUntilLeft(f, "2_Candles"), "3_LighthouseWheel");
    EXPECT_EQ(f->prefs().GetInt("level"), 3);
    EXPECT_TRUE(LevelManager::Instance->previousLevelHasBeenPlayed);
}

TEST(StageBaseController, PlayingAPreloadThatWasNeverStartedLoadsTheNextLevel) {
    Spine f;
    ASSERT_TRUE(f->scenes().LoadSceneNow("4_LighthouseShines"));
    // Half a second is 15 frames at 30 a second, so after 14 the old scene must still be active.
    // With no preload to release, the call falls back to an ordinary load of the next level.
    StageBaseController::Instance->PlayNextScenePreviouslyLoaded(0.5f);
    f.step(14);
    EXPECT_EQ(f->scenes().activeSceneName(), "4_LighthouseShines");
    EXPECT_EQ(stepUntilLeft(f, "4_LighthouseShines"), "5_Eye");
    EXPECT_TRUE(
        f->log().contains("PlayNextScenePreviouslyLoaded: no scene preloaded, loading the next level"));
}

TEST(StageBaseController, SubStagesByIndexAndAsAQueue) {
    Spine f;
    ASSERT_TRUE(f->scenes().LoadSceneNow("SubStages"));
    StageBaseController* stage = StageBaseController::Instance.get();
    ASSERT_EQ(stage->subStages.size(), 3u);
    // Looks among inactive objects too, since a sub-stage waits inactive until its turn. An object
    // marked for destruction can still be found until the frame ends, so it is counted as not
    // active.
    auto active = [&](const char* name) {
        engine::SceneObject* o = f->world().FindIncludingInactive(name);
        return o && o->activeSelf() && !o->destroyPending();
    };
    stage->Delete_SubStage(0);
    stage->Activate_SubStage(1);
    f.step();
    EXPECT_EQ(f->world().FindIncludingInactive("Sub0"), nullptr);
    EXPECT_TRUE(active("Sub1"));
    EXPECT_EQ(stage->subStages.size(), 3u) << "the slot stays, so indices keep their meaning";

    // Takes the front slot off the list, here the one Sub0 left empty. The remaining slots move
    // down by one, so index 1 now means Sub2 where it meant Sub1 before.
    stage->Delete_PreviousSubStage();
    stage->Activate_SubStage(1);
    EXPECT_TRUE(active("Sub2"));
    EXPECT_EQ(stage->subStages.size(), 2u);

    // Two slots remain, so 0 and 1 are valid and 2 is the first index past the end. Three bad
    // indices with two calls apiece give the six log lines.
    for (int bad : {-1, 2, 7}) {
        stage->Activate_SubStage(bad);
        stage->Delete_SubStage(bad);
    }
    EXPECT_EQ(f->log().count("Substage does not exist"), 6u);
    stage->Delete_PreviousSubStage();
    stage->Delete_PreviousSubStage();
    stage->Delete_PreviousSubStage(); // empty: nothing
    EXPECT_TRUE(stage->subStages.empty());
}

TEST(StageBaseController, BackwardAnimationWithoutAnAnimatorIsSkipped) {
    Spine f;
    ASSERT_TRUE(f->scenes().LoadSceneNow("0_Prologue"));
    StageBaseController* stage = StageBaseController::Instance.get();
    auto* ic = f->world().CreateObject("Lonely")->AddComponent<InteractableController>();
    // Pressed first, so that a call which released the object by mistake would show in
    // Interacting().
    ic->Input_Down(engine::Vector3{});
    stage->AnimationBackwards(false, ic, "Fail");
    stage->AnimationBackwards(false, ic);
    stage->AnimationBackwards(false, nullptr, "Fail");
    stage->AnimationBackwards(false, nullptr);
    EXPECT_TRUE(ic->Interacting()) << "nothing was changed";
    // Four calls leave two of these lines, so a skipped call does not necessarily log one.
    EXPECT_EQ(
        f->log().count("AnimationBackwards: needs an interactable with an animator and an object controller"),
        2u);
    // Null arguments give neutral answers, a zero vector and false, instead of being dereferenced.
    EXPECT_EQ(stage->Swipe_Puzzle(nullptr, Direction::Up), engine::Vector3{});
    EXPECT_FALSE(stage->Drag_DoAction(nullptr, nullptr));
}

} // namespace
