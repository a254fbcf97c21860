/*
 * Checks how finished stages turn into stored progress and scene loads, and how that progress is
 * picked up again. Most tests start in the prologue scene with its level manager, preset the
 * preferences, make one request and step frames until the active scene changes, because a
 * requested load needs frames to complete. Others cover the loading label, the Escape key and a
 * second manager in the same world. The last test runs the real program twice on one preferences
 * file.
 */
#include "SpineFixture.h"
#include "core/LevelManager.h"
#include "core/StageBaseController.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/services/Device.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Text.h"
#include "presentation/UITextController.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using spine_test::Spine;

// Steps until the active scene is no longer `from` (a few frames at most for an ordinary load).
std::string stepUntilLeft(Spine& f, const std::string& from, int maxFrames = 10) {
    // If the scene never changes, the loop ends after maxFrames and returns `from`, so the
    // caller's comparison fails instead of the test hanging.
    for (int i = 0; i < maxFrames && f->scenes().activeSceneName() == from; ++i)
        f.step();
    return f->scenes().activeSceneName();
}

struct Started : Spine {
    Started() {
        EXPECT_TRUE(engine->scenes().LoadSceneNow("0_Prologue"));
        lm = LevelManager::Instance.get();
        EXPECT_NE(lm, nullptr);
    }
    // The manager outlives scene changes, so tests go on using this pointer after another scene
    // has loaded.
    LevelManager* lm = nullptr;
};

// The stored number is the table's ID and not the digit in the scene's name: 7 goes with
// 8_LighthouseBreaking. The first two rotation puzzles return to the lighthouse without storing
// anything, while the third moves progress on.
TEST(LevelManager, FinishingAStageRecordsTheNextAndLoadsIt) {
    struct Row {
        const char* finished;
        int storedLevel; // -1: nothing stored (the sentinel stays)
        const char* loads;
        bool flagAfter;
        std::vector<const char*> logs;
    };
    const Row rows[] = {
        {"2_Candles", 3, "3_LighthouseWheel", true, {}},
        {"6_NonInfinityLighthouse", 7, "8_LighthouseBreaking", true, {}},
        {"RotationPuzzle1.1", -1, "6_NonInfinityLighthouse", true, {}},
        {"RotationPuzzle2.1", -1, "6_NonInfinityLighthouse", true, {}},
        {"RotationPuzzle3.1", 7, "8_LighthouseBreaking", true, {}},
        {"99_DanceDanceRevolution",
         0,
         "ChooseLevel",
         true,
         {"endlevel,save from begining", "ERROR: No more levels return menuNameLevel"}},
        {"ChooseLevel", 1, "1_TittleVelun", false, {"Level name does not exists"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.finished);
        // A new engine for each row keeps preferences and log lines from leaking into the next
        // one.
        Started f;
        // 42 is a value no row stores, so finding it afterwards proves that nothing was written.
        f->prefs().SetInt("level", 42);
        StageBaseController::Instance->currentScene = row.finished;
        f.lm->LoadNextLevel(row.finished);
        EXPECT_EQ(f->prefs().GetInt("level"), row.storedLevel < 0 ? 42 : row.storedLevel);
        EXPECT_EQ(f.lm->previousLevelHasBeenPlayed, row.flagAfter);
        for (const char* line : row.logs)
            EXPECT_TRUE(f->log().contains(line)) << line;
        // The scene really loaded is the prologue, whichever stage the row claims to have
        // finished.
        EXPECT_EQ(stepUntilLeft(f, "0_Prologue"), row.loads);
    }
}

TEST(LevelManager, TableAndProgressQueries) {
    Started f;
    EXPECT_EQ(f.lm->hashLevels.size(), 10u);
    EXPECT_EQ(f.lm->hashLevelsID.size(), 13u);
    EXPECT_EQ(f.lm->GetLevelID("8_LighthouseBreaking"), 7);
    EXPECT_EQ(f.lm->GetNextLevel("RotationPuzzle3.1"), "8_LighthouseBreaking");
    EXPECT_EQ(f.lm->GetLevelID("Nowhere"), 0);
    EXPECT_TRUE(f->log().contains("Level name does not exists"));

    // First run: the three keys are written, and there is nothing to continue.
    f->prefs().DeleteAll();
    // The default of -1 in the reads below tells a key written as 0 from a key that is absent.
    EXPECT_FALSE(f.lm->GetLevelProgress());
    EXPECT_EQ(f->prefs().GetInt("level", -1), 0);
    EXPECT_EQ(f->prefs().GetInt("prologueWasCompleted", -1), 0);
    EXPECT_EQ(f->prefs().GetInt("firtgameplayed0", -1), 0);
    // The level key still exists with 0, so the next call is no longer a first run: it clears the
    // prologue flag again but leaves the deleted key alone.
    f->prefs().DeleteKey("firtgameplayed0");
    f->prefs().SetInt("prologueWasCompleted", 1);
    EXPECT_FALSE(f.lm->GetLevelProgress());
    EXPECT_EQ(f->prefs().GetInt("prologueWasCompleted", -1), 0);
    EXPECT_FALSE(f->prefs().HasKey("firtgameplayed0")) << "only the first run writes it";
    f->prefs().SetInt("level", 4);
    EXPECT_TRUE(f.lm->GetLevelProgress());

    f->prefs().DeleteKey("level");
    EXPECT_FALSE(f.lm->ResetProgressByChoice());
    // Any stored level other than 0 counts as progress here, even 12, which lies outside the
    // table. A missing key counts like 0.
    for (int level : {0, 1, 9, 12}) {
        f->prefs().SetInt("level", level);
        EXPECT_EQ(f.lm->ResetProgressByChoice(), level != 0) << level;
    }
    f.lm->ResetProgress();
    EXPECT_EQ(f->prefs().GetInt("level", -1), 0);
    f.lm->SavePrologueDone();
    EXPECT_EQ(f->prefs().GetInt("prologueWasCompleted"), 1);
}

TEST(LevelManager, ResumesAtTheStoredStageOrAtTheStartWhenOutOfTheTable) {
    for (auto [stored, expected] : std::array<std::pair<int, const char*>, 3>{
             {{3, "3_LighthouseWheel"}, {12, "0_Prologue"}, {-1, "0_Prologue"}}}) {
        SCOPED_TRACE(stored);
        Started f;
        // Leaves the prologue first; otherwise a fallback to it could not be told from no load at
        // all.
        f->scenes().LoadSceneNow("5_Eye");
        f->prefs().SetInt("level", stored);
        f.lm->LoadLevelFromProgress();
        EXPECT_EQ(stepUntilLeft(f, "5_Eye"), expected);
    }
}

TEST(LevelManager, ASecondLoadWhileOneIsUnderWayIsRefused) {
    Started f;
    f.lm->LoadScene("3_LighthouseWheel");
    // No frame has run since the first request, so that load is still pending and this one is
    // turned down.
    f.lm->LoadScene("5_Eye");
    EXPECT_TRUE(f->log().contains("LoadNewScene: a load is under way, refused: 5_Eye"));
    EXPECT_EQ(stepUntilLeft(f, "0_Prologue"), "3_LighthouseWheel");
    // The extra frames show that the refused load was dropped and not queued for later.
    f.step(3);
    EXPECT_EQ(f->scenes().activeSceneName(), "3_LighthouseWheel");
    // Once the new scene is up, loading works again.
    f.lm->LoadScene("5_Eye");
    EXPECT_EQ(stepUntilLeft(f, "3_LighthouseWheel"), "5_Eye");
}

TEST(LevelManager, AQuickLoadShowsThePanelButNeverPulsesTheLabel) {
    Started f;
    ASSERT_TRUE(f.lm->txt_loading);
    auto* text = f.lm->txt_loading->GetComponent<engine::ui::Text>();
    engine::SceneObject& panel = f.lm->txt_loading->transform().parent()->gameObject();
    EXPECT_FALSE(panel.activeSelf());
    f.lm->LoadScene("3_LighthouseWheel");
    // The panel is the label's parent and is shown within the call, before any frame runs.
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FLOAT_EQ(text->color.r, 0.5f) << "gray on a light background";
    // The scene is up after two frames; the routine looks again once its half second is over.
    for (int i = 0; i < 20; ++i) {
        // 20 frames are about 0.67 s, which goes past the half-second wait, so the second look by
        // the routine is covered as well.
        f.step();
        EXPECT_EQ(text->color.a, 0.0f) << "frame " << i;
    }
    EXPECT_EQ(f->scenes().activeSceneName(), "3_LighthouseWheel");
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(f.lm->loadUnderWay());
}

TEST(LevelManager, TheLabelOperationsOnlyChangeColour) {
    Started f;
    UITextController* label = f.lm->txt_loading.get();
    ASSERT_NE(label, nullptr);
    // The panel is hidden unless a load is under way, so it is switched on by hand to let the
    // label run.
    label->gameObject().transform().parent()->gameObject().SetActive(true);
    auto* text = label->GetComponent<engine::ui::Text>();
    label->ChangeColor(engine::Color(1, 0.25f, 0.5f, 1));
    EXPECT_FLOAT_EQ(text->color.g, 0.25f);
    // The colour passed in has an alpha of 1, yet the label stays transparent: only red, green and
    // blue are taken over.
    EXPECT_EQ(text->color.a, 0.0f);
    f.step(15); // half a second: the ping-pong is half-way up
    label->PingPong();
    EXPECT_NEAR(text->color.a, 0.5f, 1e-4);
    label->ResetColor();
    // Resetting clears the alpha alone; the blue set earlier is still there.
    EXPECT_EQ(text->color.a, 0.0f);
    EXPECT_FLOAT_EQ(text->color.b, 0.5f);
}

TEST(LevelManager, EscapeQuitsOnlyFromTheMenu) {
    Started f;
    // Key down and key up get a frame each, so both changes can be noticed.
    auto release = [&] {
        f->input().keyDown(engine::Key::Escape);
        f.step();
        f->input().keyUp(engine::Key::Escape);
        f.step();
    };
    release();
    EXPECT_FALSE(f->device().quitRequested());
    f.lm->LoadScene("ChooseLevel");
    EXPECT_EQ(stepUntilLeft(f, "0_Prologue"), "ChooseLevel");
    release();
    EXPECT_TRUE(f->device().quitRequested());
}

TEST(LevelManager, ADuplicateRemovesItselfButStillSetsTheDevice) {
    Started f;
    f.lm->previousLevelHasBeenPlayed = true;
    // Both device values are set away from what a manager writes, so 30 and true below can only
    // come from the duplicate.
    f->device().setTargetFrameRate(60);
    f->device().setNeverSleep(false);
    engine::SceneObject* dup = f->world().CreateObject("GameManager2");
    // The device settings are checked before any frame, so they are applied as the component is
    // added. The duplicate object itself is gone only after the next step.
    dup->AddComponent<LevelManager>();
    EXPECT_EQ(LevelManager::Instance.get(), f.lm);
    EXPECT_EQ(f->device().targetFrameRate(), 30);
    EXPECT_TRUE(f->device().neverSleep());
    f.step();
    EXPECT_EQ(f->world().Find("GameManager2"), nullptr);
    EXPECT_TRUE(f.lm->previousLevelHasBeenPlayed);
}

// The stored stage survives the process: a second run on the same preferences file resumes there.
TEST(LevelManager, ProgressSurvivesARestart) {
    auto prefs = velun::test::tempDir("restart") / "prefs.json";
    auto run = [&](const std::string& scene) {
        // The quotes keep a scene name with a space, such as "1. OpenScene", as one argument.
        // Error output is discarded, so only standard output is searched.
        std::string cmd = std::string("'") + VELUN_BINARY + "' --headless --scene '" + scene +
                          "' --frames 30 --prefs '" + prefs.string() + "' --assets '" + spine_test::assets() +
                          "' 2>/dev/null";
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        // If the program cannot be started, the text stays empty and the searches below fail.
        if (!p) return out;
        char buf[256];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
        return out;
    };
    std::string first = run("2_Candles");
    EXPECT_NE(first.find("scene: 3_LighthouseWheel"), std::string::npos) << first;
    std::string second = run("1. OpenScene");
    // The two lines must be adjacent, so the second run goes straight from the opening scene to
    // the stored stage.
    EXPECT_NE(second.find("scene: 1. OpenScene\nscene: 3_LighthouseWheel"), std::string::npos) << second;
    EXPECT_NE(second.find("done: frames=30 scene=3_LighthouseWheel"), std::string::npos) << second;
}

} // namespace
