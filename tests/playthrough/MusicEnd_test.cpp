// The closing musical stage as it ships: the rounds grow by one bar and the earlier bars are played from
// memory, a press with no bar in play is not a note, the root ends the song once, and the thanks store the
// finished story; the chart list is checked at the start; random play never breaks it.
#include "audio/FMODSoundManager.h"
#include "core/AchievementsManager.h"
#include "core/EventManager.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioEngine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Preferences.h"
#include "puzzles/DDRPuzzleManager.h"
#include "stages/SC_MusicEnd.h"
#include "support/RunVelun.h"
#include "support/StageFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The whistles of each bar, as the scene writes its charts.
const std::vector<std::vector<int>> kBars = {{1, 3, 4}, {5, 4, 3, 2}, {3, 4, 6, 5, 1}};

// Drives the shipped closing stage in-process for the tests below. A test loads the scene first,
// since stage() and chart() read the running stage, then alternates roundBegins(m) with
// playBars(m). The ASSERT macros inside these void helpers leave only the helper itself, so after
// a failed press the calling test still runs on.
struct MusicEnd : velun::test::StageFixture {
    SC_MusicEnd* stage() { return dynamic_cast<SC_MusicEnd*>(StageBaseController::Instance.get()); }
    DDRPuzzleManager* chart(int i) { return stage()->ddrPuzzles[static_cast<size_t>(i)].get(); }
    void pressed(const std::string& path) { ASSERT_TRUE(press(path)) << path; }
    void whistle(int w) { pressed("MusicGame/Instruments/Whistle" + std::to_string(w)); }
    // Plays bars 0 to upTo in order, because a round repeats the earlier bars before its new one.
    // With upTo 1 the whistles are 1, 3, 4 and then 5, 4, 3, 2.
    void playBars(int upTo) {
        for (int b = 0; b <= upTo; ++b)
            for (int w : kBars[static_cast<size_t>(b)])
                whistle(w);
    }
    // Waits for round m to begin with interaction on, as the player does.
    bool roundBegins(int m) {
        // All three conditions are needed: the round index, the chart's visibility and the return
        // of interaction are separate facts, and a whistle pressed before interaction is on would
        // fail its assertion. The wait gives up after 600 steps and returns false.
        return stepUntil(
            [&] { return stage()->mainDDRStageIndex == m && interaction() && active(chartPath(m)); },
            30 * 20);
    }
    static std::string chartPath(int i) { return "MusicGame/Charts/Chart_" + std::to_string(i); }
    // Takes the song from its first round to the moment the root can be touched, playing 3, then
    // 7, then 12 notes.
    void playTheSong() {
        for (int m = 0; m < 3; ++m) {
            ASSERT_TRUE(roundBegins(m)) << "round " << m;
            playBars(m);
        }
        ASSERT_TRUE(stepUntil([&] { return active("Final/FinalRoot") && interaction(); }, 30 * 20));
    }
};

TEST(MusicEnd, EachRoundAddsABarAndTheEarlierBarsArePlayedFromMemory) {
    MusicEnd f;
    ASSERT_TRUE(f->scenes().LoadSceneNow("99_DanceDanceRevolution"));
    ASSERT_NE(f.stage(), nullptr);
    int stars = 0;
    // Counts only the one-shots whose path is the stage's own star sound, so any other sound
    // played this way leaves the count alone.
    FMODSoundManager::Instance->oneShotObserver = [&](const std::string& path, engine::Vector3) {
        if (path == f.stage()->sfx_star) ++stars;
    };
    ASSERT_TRUE(f.roundBegins(0));
    EXPECT_FALSE(f.active(MusicEnd::chartPath(1)));
    EXPECT_FALSE(f.active(MusicEnd::chartPath(2)));
    // The marker's id is one ahead of the zero-based bar: 1 while bar 0 is in play, 2 once
    // currentDDRStage is 1.
    EXPECT_EQ(f.stage()->anim_starMarker->GetInteger("id"), 1);
    EXPECT_EQ(f.stage()->ChartInPlay(), f.chart(0));
    f.playBars(0);
    EXPECT_FALSE(f.interaction()) << "the round's cinematic follows";
    // Between rounds there is no chart in play, the same answer the stage gives after the last
    // note of the song.
    EXPECT_EQ(f.stage()->ChartInPlay(), nullptr);

    // The first round rings no star; the sound belongs to the bars of the second round.
    EXPECT_EQ(stars, 0);
    ASSERT_TRUE(f.roundBegins(1));
    EXPECT_TRUE(f.chart(0)->isObfuscated);
    EXPECT_FALSE(f.chart(1)->isObfuscated);
    // Round 1 starts again at bar 0: the opening note of bar 1 is a wrong note of the hidden bar 0, which
    // shows itself for a moment; bar 1 is untouched.
    EXPECT_EQ(f.stage()->ChartInPlay(), f.chart(0));
    // This is whistle 5, while bar 0 expects whistle 1. The chart stays at note 0 and the stage at
    // bar 0, so a mistake costs no more than the current bar.
    f.whistle(kBars[1][0]);
    EXPECT_EQ(f.chart(0)->currentExpectedNote, 0);
    EXPECT_EQ(f.chart(1)->currentExpectedNote, 0);
    EXPECT_EQ(f.stage()->currentDDRStage, 0);
    EXPECT_FALSE(f.interaction()) << "the hidden bar is shown with interaction off";
    // The showing of the hidden bar has to end by itself within 120 steps, or the presses that
    // follow would not get through.
    ASSERT_TRUE(f.stepUntil([&] { return f.interaction(); }, 30 * 4));
    for (int w : kBars[0])
        f.whistle(w);
    EXPECT_EQ(f.stage()->currentDDRStage, 1);
    EXPECT_EQ(f.stage()->anim_starMarker->GetInteger("id"), 2);
    EXPECT_EQ(f.stage()->ChartInPlay(), f.chart(1));
    for (int w : kBars[1])
        f.whistle(w);

    EXPECT_EQ(stars, 2) << "the star rings as each bar of the second round begins";
    ASSERT_TRUE(f.roundBegins(2));
    // The third round has begun and the count still stands at 2, so its opening bar rings no star.
    EXPECT_EQ(stars, 2);
    EXPECT_TRUE(f.chart(1)->isObfuscated);
    const std::string achievement = "achievement unlocked: " + AchievementsManager::IdOf(10);
    // Checked before the last round so that the later count of 1 can only come from finishing the
    // song.
    EXPECT_EQ(f->log().count(achievement), 0u);
    f.playBars(2);
    // Taken right after the final whistle, since the timing of the music further down is measured
    // from this moment.
    const double lastNote = f->time().time();
    EXPECT_EQ(f->log().count(achievement), 1u);
    // Past the third chart a press is no note: no chart takes it, nothing moves.
    EXPECT_EQ(f.stage()->currentDDRStage, 3);
    EXPECT_EQ(f.stage()->ChartInPlay(), nullptr);
    // Calls the stage's click handler directly with the whistle's controller, so the stage's own
    // handling of a stray note is tested whatever the input side would let through.
    f.stage()->Click_DoAction(
        f->world().Find("MusicGame/Instruments/Whistle1")->GetComponent<InteractableController>());
    // The chart rests at 5, the length of its bar, which is how a finished chart stands. Had it
    // taken the stray note it would have moved on.
    EXPECT_EQ(f.chart(2)->currentExpectedNote, static_cast<int>(kBars[2].size()));
    EXPECT_EQ(f.stage()->currentDDRStage, 3);

    ASSERT_TRUE(f.stepUntil([&] { return f.active("Final/FinalRoot"); }, 30 * 20));
    EXPECT_FALSE(f.active("MusicGame")) << "the musicians and the bars go with the third cinematic";
    EXPECT_EQ(f->log().count(achievement), 1u);
    EXPECT_EQ(stars, 2);

    // The burial pad comes in 35 s after the third cinematic began (1 s after the last note), over 8 s.
    engine::AudioEngine& audio = f->audio();
    const engine::EventHandle music = FMODSoundManager::Instance->FindEvent(f.stage()->stageMusic);
    ASSERT_TRUE(audio.isValid(music));
    // Steps the game until the given second of the third cinematic and reads the parameter there.
    // Time only runs forward, so the calls must come in rising order.
    auto at = [&](double seconds) {
        while (f->time().time() < lastNote + 1 + seconds)
            f.step();
        return audio.getParameter(music, "entierro");
    };
    EXPECT_EQ(at(34.5), 0.0f);
    // Second 39 is 4 s into the 8 s ramp, about 50 on a straight line. The wide bounds leave room
    // for step size and the shape of the ramp, while 34.5 and 43.5 lie just outside it and must
    // read exactly 0 and 100.
    const float halfway = at(39);
    EXPECT_GT(halfway, 30.0f);
    EXPECT_LT(halfway, 70.0f);
    EXPECT_EQ(at(43.5), 100.0f);
}

TEST(MusicEnd, TheRootEndsTheSongOnceAndTheThanksStoreTheFinishedStory) {
    MusicEnd f;
    // A stored level other than 0 is needed here: the 0 read at the end then proves that the
    // thanks wrote it.
    f->prefs().SetInt("level", 9);
    ASSERT_TRUE(f->scenes().LoadSceneNow("99_DanceDanceRevolution"));
    f.playTheSong();
    f.pressed("Final/FinalRoot");
    EXPECT_TRUE(f.stage()->endTriggered());
    EXPECT_FALSE(f.interaction());
    // A second touch in the same moment (or a stray event) starts no second end.
    EventManager::TriggerEvent("FinalRootBegin");
    // One listener means the second event did not subscribe again, so the end of the cinematic is
    // handled once.
    EXPECT_EQ(EventManager::ListenerCount("EndCMcmDone"), 1);
    EXPECT_FALSE(f->log().contains("StartCinematic: EndCM ignored"));

    ASSERT_TRUE(f.stepUntil([&] { return f.interaction(); }, 30 * 20))
        << "the thanks appear and can be touched";
    EXPECT_FALSE(f.active("Final")) << "the root goes once the tree has grown";
    // The growing tree alone stores nothing; the flag is written only when the thanks are touched.
    EXPECT_EQ(f->prefs().GetInt("firtgameplayed0", 0), 0);
    f.pressed("EndText");
    EXPECT_TRUE(f.stage()->closed());
    EXPECT_EQ(f->prefs().GetInt("level", -1), 0);
    EXPECT_EQ(f->prefs().GetInt("firtgameplayed0", 0), 1);
    EXPECT_TRUE(f.active("EndCanvas/EndPanel"));
    EXPECT_FALSE(f.interaction());
}

TEST(MusicEnd, TheChartListIsCheckedAtTheStartAndTheSongEndsAfterTheLastChartThereIs) {
    struct Case {
        const char* what;
        std::function<void(MusicEnd&, std::vector<engine::Ref<DDRPuzzleManager>>&)> change;
        size_t kept;
        const char* logged;
    };
    const Case cases[] = {
        {"a missing chart",
         [](MusicEnd&, auto& list) { list.insert(list.begin(), engine::Ref<DDRPuzzleManager>{}); }, 3,
         "is missing"},
        {"a chart listed twice", [](MusicEnd&, auto& list) { list.push_back(list[0]); }, 3,
         "is listed twice"},
        {"a fourth chart",
         [](MusicEnd& f, auto& list) {
             // The added object has a chart that none of the three rounds can use, so the stage
             // must drop it from the list and also hide it.
             engine::SceneObject* extra = f->world().CreateObject("Chart_3");
             list.push_back(extra->AddComponent<DDRPuzzleManager>());
         },
         3, "one more than the three rounds"},
        {"two charts", [](MusicEnd&, auto& list) { list.pop_back(); }, 2, "three bar charts, 2 found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MusicEnd f;
        ASSERT_TRUE(f->scenes().LoadSceneNow("99_DanceDanceRevolution"));
        SC_MusicEnd* stage = f.stage();
        ASSERT_NE(stage, nullptr);
        // Copied before the change, so the list can be compared with the order the scene shipped
        // with.
        const std::vector<engine::Ref<DDRPuzzleManager>> shipped = stage->ddrPuzzles;
        // The list is altered after loading but before the first step, which is when the stage
        // checks it.
        c.change(f, stage->ddrPuzzles);
        f.step();
        ASSERT_EQ(stage->ddrPuzzles.size(), c.kept);
        // Order matters as well as size: with an empty entry put in front, the shipped first chart
        // must be back at index 0.
        for (size_t i = 0; i < c.kept; ++i)
            EXPECT_EQ(stage->ddrPuzzles[i], shipped[i]);
        EXPECT_TRUE(f->log().contains(c.logged));
        if (std::string(c.what) == "a fourth chart") {
            EXPECT_FALSE(f.active("Chart_3")) << "the chart no round plays is not shown";
        }
        // With two charts the song is over after round 1, so playTheSong(), which waits for three
        // rounds, cannot be used here.
        if (c.kept == 2) {
            for (int m = 0; m < 2; ++m) {
                ASSERT_TRUE(f.roundBegins(m)) << "round " << m;
                f.playBars(m);
            }
            EXPECT_TRUE(f.stepUntil([&] { return f.active("Final/FinalRoot") && f.interaction(); }, 30 * 20))
                << "the root still comes: the story can end";
        }
    }
}

TEST(MusicEnd, AutoplayPlaysTheEndIntoTheCreditsAndBackToTheMenu) {
    auto prefs = velun::test::tempDir("music-end") / "prefs.json";
    auto r = velun::test::runVelun("--headless --autoplay --scene 99_DanceDanceRevolution --prefs '" +
                                   prefs.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    std::vector<std::string> scenes;
    // Cuts out the text from each "scene: " to the end of its line. Comparing the whole list also
    // catches a scene loaded twice or out of order.
    for (size_t at = r.out.find("scene: "); at != std::string::npos; at = r.out.find("scene: ", at + 1))
        scenes.push_back(r.out.substr(at, r.out.find('\n', at) - at));
    EXPECT_EQ(scenes, (std::vector<std::string>{"scene: 99_DanceDanceRevolution", "scene: Credits",
                                                "scene: ChooseLevel"}))
        << r.out;
    // The two output streams are joined because the test does not care which one carries the log
    // line.
    const std::string all = r.out + r.err;
    EXPECT_NE(all.find("achievement unlocked: " + AchievementsManager::IdOf(10)), std::string::npos) << all;
}

class MusicEndMonkey : public ::testing::TestWithParam<int> {};

TEST_P(MusicEndMonkey, RandomPlayNeverBreaksTheEnd) {
    const int seed = GetParam();
    // The seed is part of the folder name, which keeps the preferences of the three runs apart.
    auto prefs = velun::test::tempDir("music-end-monkey-" + std::to_string(seed)) / "prefs.json";
    auto r = velun::test::runVelun("--headless --monkey 5000 --seed " + std::to_string(seed) +
                                   " --scene 99_DanceDanceRevolution --prefs '" + prefs.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}
INSTANTIATE_TEST_SUITE_P(MusicEnd, MusicEndMonkey, ::testing::Values(1, 2, 3));

} // namespace
