// The two lighthouse stages and the record that carries the windows' progress between visits, over the
// small scenes in tests/fixtures/lighthouse.
#include "audio/FMODSoundManager.h"
#include "core/LevelManager.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/OC_GroupElement.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/audio/AudioEngine.h"
#include "platform/render/VirtualCamera.h"
#include "platform/services/Preferences.h"
#include "stages/SC_LighthouseShines.h"
#include "stages/SC_NonInfinityLighthouse.h"
#include "stages/WindowPuzzlesController.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps one engine across several visits, so that what the persistent record carries from one load
// of the lighthouse to the next can be checked.
struct Lighthouse : velun::test::EngineFixture {
    Lighthouse() : velun::test::EngineFixture(std::string(VELUN_TEST_DATA) + "/fixtures/lighthouse") {}

    std::vector<std::string> oneShots;

    // Loads the lighthouse scene and runs its first frame (the stage's start).
    SC_NonInfinityLighthouse& visit() {
        EXPECT_TRUE(engine->scenes().LoadSceneNow("6_NonInfinityLighthouse"));
        // The observer is attached after the load but before the first frame, so sounds asked for
        // in the stage's start are recorded.
        if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
            sound->oneShotObserver = [this](const std::string& path, engine::Vector3) {
                oneShots.push_back(path);
            };
        step();
        auto* stage = dynamic_cast<SC_NonInfinityLighthouse*>(StageBaseController::Instance.get());
        EXPECT_NE(stage, nullptr);
        // The stage belongs to the scene just loaded. Take a new reference from each visit instead
        // of keeping one across a load.
        return *stage;
    }
    OC_GroupElement& window(const std::string& name) {
        engine::SceneObject* o = engine->world().Find("Tower/" + name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<OC_GroupElement>();
    }
    bool active(const std::string& path) {
        engine::SceneObject* o = engine->world().FindIncludingInactive(path);
        // A missing object counts as inactive, so the same question works for one that has been
        // deleted.
        return o && o->activeInHierarchy();
    }
    bool allowed() { return InputController::Instance && InputController::Instance->allowInteraction; }
    // The condition is tested after each step, so the result is the number of frames run, from 1
    // up, or -1 if it never held.
    int stepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 1; i <= maxFrames; ++i) {
            step();
            if (done()) return i;
        }
        return -1;
    }
    int stepUntilScene(const std::string& scene, int maxFrames = 120) {
        return stepUntil([&] { return engine->scenes().activeSceneName() == scene; }, maxFrames);
    }
    int count(const std::string& path) const {
        int n = 0;
        for (const auto& p : oneShots)
            n += p == path;
        return n;
    }
    // Enters a window on the first visit and comes back as after a won puzzle.
    void winPuzzleThroughWindow(const std::string& name, int nextLevel) {
        // The window's action is called directly and not through a touch, so it works even before
        // the stage allows interaction.
        window(name).Click_DoAction();
        // The puzzle belongs to the level before the one being won: nextLevel 2 waits for
        // RotationPuzzle1.1.
        std::string puzzle = "RotationPuzzle" + std::to_string(nextLevel - 1) + ".1";
        ASSERT_GT(stepUntilScene(puzzle), 0);
        // The puzzle is not played. Raising the level on the record is what the next visit to the
        // lighthouse reads as a win.
        WindowPuzzlesController::Instance->currentDificultyLevel = nextLevel;
    }
};

TEST(LighthouseStage, FirstVisitPlaysTheOpeningThenHandsTheTowerOver) {
    Lighthouse f;
    SC_NonInfinityLighthouse& stage = f.visit();
    WindowPuzzlesController* record = WindowPuzzlesController::Instance.get();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->gameObject().persistent());
    EXPECT_FALSE(record->firtTimeStarted) << "cleared as the opening starts, so a reload is a later visit";
    EXPECT_TRUE(InputController::Instance->allowPaneo);
    EXPECT_FALSE(f.allowed());
    EXPECT_TRUE(f.active("Opening"));

    // "BeginCM" (2 s) is done 0.52 s early: the opening goes and the tower can be touched in that frame.
    engine::Ref<engine::SceneObject> opening = f->world().FindIncludingInactive("Opening");
    int frames = f.stepUntil([&] { return f.allowed(); }, 90);
    // 2 s less 0.52 s is 1.48 s, or 44.4 frames at 30 a second, so the hand-over falls in frame
    // 45. visit() has already run the first, which leaves 44.
    EXPECT_EQ(frames, 44);
    EXPECT_FALSE(opening) << "the opening is deleted before the tower is handed over";
    ASSERT_EQ(stage.subStages.size(), 1u);
    EXPECT_EQ(stage.subStages[0].get(), f->world().Find("Tower"));
    // The walking sounds belong to later visits, so neither may be heard here.
    EXPECT_EQ(f.count("event:/SFX/Lighthouse/RonsocoWalking2") +
                  f.count("event:/SFX/Lighthouse/RonsocoWalking3"),
              0);
    for (const char* c : {"Sky/C0", "Sky/C1", "Sky/C2", "Sky/C0_Idle", "Sky/C1_Idle", "Sky/C2_Idle"})
        EXPECT_FALSE(f.active(c)) << c;
}

TEST(LighthouseStage, AWindowWhosePuzzleDoesNotExistCannotBeEntered) {
    Lighthouse f;
    f.visit();
    EXPECT_TRUE(f->log().contains("window Window_Bad (elementID 9) opens RotationPuzzle1.7, which does not "
                                  "exist; it cannot be entered"));
    EXPECT_FALSE(f.window("Window_Bad").activated);
    EXPECT_TRUE(f.window("Window_A").activated);
    // Waits until touches are allowed, so that the refusal below is due to the window and not to
    // the opening.
    ASSERT_GT(f.stepUntil([&] { return f.allowed(); }, 90), 0);
    f.window("Window_Bad").Click_DoAction();
    // 60 frames are 2 s, twice the length of the window cinematic, so an entry would have changed
    // the scene by now.
    f.step(60);
    EXPECT_TRUE(f.allowed());
    EXPECT_TRUE(WindowPuzzlesController::Instance->openedWindows.empty());
    EXPECT_EQ(f->scenes().activeSceneName(), "6_NonInfinityLighthouse");
}

TEST(LighthouseStage, EnteringAWindowRecordsItAndOpensItsPuzzleWithoutSavingProgress) {
    Lighthouse f;
    SC_NonInfinityLighthouse& stage = f.visit();
    ASSERT_GT(f.stepUntil([&] { return f.allowed(); }, 90), 0);
    stage.vcam_Tower->transform().setPosition({0, 7.5f, -10}); // the player panned up the tower
    // Makes sure the key is absent beforehand; otherwise its absence after the load would prove
    // nothing.
    ASSERT_FALSE(f->prefs().HasKey("level"));

    OC_GroupElement& a = f.window("Window_A"); // elementID 4, sub-level 1, at level 1
    a.Click_DoAction();
    WindowPuzzlesController* record = WindowPuzzlesController::Instance.get();
    // No frame has run since the click, so everything checked from here to the sound happens
    // within the call itself.
    EXPECT_FALSE(f.allowed());
    EXPECT_EQ(record->openedWindows, std::vector<int>{4});
    EXPECT_EQ(record->vcam_pos, engine::Vector3(0, 7.5f, -10));
    EXPECT_EQ(stage.vcam_zoomWindow->follow.get(), &a.gameObject());
    EXPECT_EQ(stage.vcam_zoomWindow->priority, 30);
    EXPECT_EQ(stage.oc.get(), &a);
    EXPECT_TRUE(stage.director_beginLevel->isPlaying());
    EXPECT_EQ(f.count("event:/SFX/Lighthouse/WindowEnter"), 1);

    // The puzzle opens when the window cinematic (1 s) has played; a scene reached by name stores nothing.
    EXPECT_EQ(f.stepUntilScene("RotationPuzzle1.1"), 31);
    EXPECT_FALSE(f->prefs().HasKey("level"));
    EXPECT_TRUE(LevelManager::Instance->previousLevelHasBeenPlayed);
    EXPECT_EQ(WindowPuzzlesController::Instance.get(), record) << "the record survives the load";
}

TEST(LighthouseStage, LaterVisitsComeBackWhereThePlayerStoodWithOneMoreConstellation) {
    Lighthouse f;
    f.visit();
    ASSERT_GT(f.stepUntil([&] { return f.allowed(); }, 90), 0);
    // The opening has been seen, so this reload is already a later visit. The camera is put at a
    // height of 4 to have a position to recognise after the puzzle.
    f.visit().vcam_Tower->transform().setPosition({0, 4, -10});
    WindowPuzzlesController* record = WindowPuzzlesController::Instance.get();
    f.winPuzzleThroughWindow("Window_A", 2);

    // Second visit: the scene's own record removes itself, the first keeps the progress.
    SC_NonInfinityLighthouse& second = f.visit();
    // This is the visit's second frame, as visit() ran the first. The counts below build on it: 2
    // + 29 = 31.
    f.step();
    std::vector<WindowPuzzlesController*> records;
    f->world().FindObjectsOfType(records, true);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], record);
    EXPECT_FALSE(f.active("Opening"));
    EXPECT_EQ(second.vcam_Tower->transform().position(), engine::Vector3(0, 4, -10));
    // At level 2 the window already used is dark and the next one is lit.
    EXPECT_FALSE(f.window("Window_A").activated);
    EXPECT_EQ(f.window("Window_A").ic()->Anim()->GetCurrentStateName(), "Nothing");
    EXPECT_TRUE(f.window("Window_B").activated);
    EXPECT_EQ(f.window("Window_B").ic()->Anim()->GetCurrentStateName(), "Lit");
    // C0 is the appearing form of the constellation and C0_Idle the resting one; a newly earned
    // constellation shows the first form only.
    EXPECT_TRUE(f.active("Sky/C0"));
    for (const char* c : {"Sky/C1", "Sky/C2", "Sky/C0_Idle", "Sky/C1_Idle", "Sky/C2_Idle"})
        EXPECT_FALSE(f.active(c)) << c;
    EXPECT_EQ(record->triggeredConstelations, std::vector<int>{0});

    // Interaction after 1 s, the walking sound after 3.5 s.
    EXPECT_FALSE(f.allowed());
    EXPECT_EQ(f.stepUntil([&] { return f.allowed(); }, 60), 29) << "frame 31, 30 frames after the start";
    f.window("Window_A").Click_DoAction(); // a dark window ignores the touch
    EXPECT_TRUE(f.allowed());
    EXPECT_EQ(record->openedWindows, std::vector<int>{4});
    // Stops one frame short of the sound, so the two checks together pin the delay from both
    // sides.
    f.step(74); // frame 105
    EXPECT_EQ(f.count("event:/SFX/Lighthouse/RonsocoWalking2"), 0);
    f.step(); // frame 106, 105 frames after the start
    EXPECT_EQ(f.count("event:/SFX/Lighthouse/RonsocoWalking2"), 1);

    // Third visit, with constellation 0 already recorded: it rests, constellation 1 appears.
    f.winPuzzleThroughWindow("Window_B", 3);
    // Clears what the earlier visit recorded, so the counts at the end belong to the third visit
    // alone.
    f.oneShots.clear();
    f.visit();
    EXPECT_TRUE(f.active("Sky/C0_Idle"));
    EXPECT_TRUE(f.active("Sky/C1"));
    for (const char* c : {"Sky/C0", "Sky/C2", "Sky/C1_Idle", "Sky/C2_Idle"})
        EXPECT_FALSE(f.active(c)) << c;
    EXPECT_EQ(record->triggeredConstelations, (std::vector<int>{0, 1}));
    // The windows are kept in the order they were entered: 4 is Window_A and 2 is Window_B.
    EXPECT_EQ(record->openedWindows, (std::vector<int>{4, 2}));
    EXPECT_FALSE(f.window("Window_A").activated);
    EXPECT_FALSE(f.window("Window_B").activated);
    // With the frame run by visit() this makes 111, past frame 106 where the walking sound is due.
    // Which of the two sounds plays depends on the level reached, here 3.
    f.step(110);
    EXPECT_EQ(f.count("event:/SFX/Lighthouse/RonsocoWalking3"), 1);
    EXPECT_EQ(f.count("event:/SFX/Lighthouse/RonsocoWalking2"), 0);
}

// Uses the same engine set-up for the constellation stage, with access to its three stars and to
// the music parameter that the ending fades.
struct Constellation : Lighthouse {
    SC_LighthouseShines& start() {
        EXPECT_TRUE(engine->scenes().LoadSceneNow("4_LighthouseShines"));
        FMODSoundManager::Instance->oneShotObserver = [this](const std::string& path, engine::Vector3) {
            oneShots.push_back(path);
        };
        // The music is started by hand, because starBells() reads its parameter from this event.
        FMODSoundManager::Instance->PlayEvent("event:/Music/Caminata", nullptr, false);
        step();
        return *dynamic_cast<SC_LighthouseShines*>(StageBaseController::Instance.get());
    }
    ObjectController& star(int i) {
        return *engine->world().Find("Star_" + std::to_string(i))->GetComponent<ObjectController>();
    }
    bool hasWon(int i) { return star(i).ic()->Anim()->GetBool("HasWon"); }
    float starBells() {
        return engine->audio().getParameter(FMODSoundManager::Instance->FindEvent("event:/Music/Caminata"),
                                            "Hombre echado con estrellas");
    }
};

TEST(ConstellationStage, TheBlackSpotComesOutThenTheStarsCanBeTouched) {
    Constellation f;
    f.start();
    EXPECT_FALSE(f.allowed());
    // start() has already run one frame, so touches are allowed in the stage's tenth.
    EXPECT_EQ(f.stepUntil([&] { return f.allowed(); }, 30), 9);
    EXPECT_EQ(f.count("event:/SFX/Lighthouse/BlackSpotAppear"), 1);
}

TEST(ConstellationStage, TheCinematicStartsOnlyOnceEveryStarIsLitAndTheMusicFadesAtItsEnd) {
    Constellation f;
    SC_LighthouseShines& stage = f.start();
    // Ten frames take the stage past the appearance of the black spot, so the stars can be
    // touched.
    f.step(10);
    f.star(0).Click_DoAction();
    f.star(0).Click_DoAction(); // twice: still one star lit
    f.star(2).Click_DoAction();
    f.step();
    EXPECT_TRUE(f.star(0).activated);
    // Three clicks have been made but just two different stars are lit, so clicks are not what is
    // counted.
    EXPECT_FALSE(stage.isConstelationMechanicDone);
    EXPECT_FALSE(stage.director_constelationsDone->enabled());
    EXPECT_TRUE(f.allowed());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(f.hasWon(i));

    f.star(1).Click_DoAction();
    // The last star completes the constellation inside its own click: the flag, the block on
    // touches, the animators and the cinematic have all changed before another frame runs.
    EXPECT_TRUE(stage.isConstelationMechanicDone);
    EXPECT_FALSE(f.allowed());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(f.hasWon(i)) << i;
    EXPECT_TRUE(stage.director_constelationsDone->isPlaying());

    // The ramp is asked for when the 2 s cinematic has passed and takes 1 s.
    f.step(59);
    EXPECT_FLOAT_EQ(f.starBells(), 100);
    // The total is now 99 frames. The ramp should be over after 60 + 30 = 90, which leaves a small
    // margin.
    f.step(40);
    EXPECT_FLOAT_EQ(f.starBells(), 0);
}

} // namespace
