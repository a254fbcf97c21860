// The note chart puzzle on its fixture scene: right and wrong notes through the chart's own judge, the
// triggers each answer sets, the hidden bar's reveal and the presses a chart must ignore.
#include "audio/FMODSoundManager.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "puzzles/ChartNoteController.h"
#include "puzzles/DDRPuzzleManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Loads the scene and listens in on it: the path of each one-shot sound goes into shots, and each
// finished bar adds one to finished. Both callbacks capture this, so a Chart has to stay where it
// was built and must not be copied.
struct Chart : velun::test::EngineFixture {
    Chart() : velun::test::EngineFixture(std::string(VELUN_TEST_DATA) + "/fixtures/notes") {
        EXPECT_TRUE(engine->scenes().LoadSceneNow("NoteChart"));
        // This frame runs before the observer is attached, so sounds played while the scene starts
        // do not end up in shots.
        step();
        chart = engine->world().Find("Charts/Chart_A")->GetComponent<DDRPuzzleManager>();
        sound = FMODSoundManager::Instance.get();
        sound->oneShotObserver = [this](const std::string& path, engine::Vector3) { shots.push_back(path); };
        chart->onBarFinished.AddListener([this] { ++finished; });
    }
    // n is the number in the object's name, not an index, and has to exist in the scene because
    // the result of Find is used at once.
    InteractableController* whistle(int n) {
        return engine->world()
            .Find("Instruments/Whistle" + std::to_string(n))
            ->GetComponent<InteractableController>();
    }
    // Presses go straight to the chart's judge with no frame in between, so the triggers they set
    // are still pending when a test reads them.
    void play(std::initializer_list<int> notes) {
        for (int n : notes)
            chart->OnNotePlayed(whistle(n));
    }
    // Needs a built chart, since the optional is opened without a check. The result is null for a
    // note that got no icon.
    ChartNoteController* note(int i) {
        return (*chart->instantiatedNotes)[static_cast<size_t>(i)].noteController.get();
    }
    // A trigger reads as true through GetBool from the moment it is set until a frame consumes it.
    bool pending(engine::Animator* a, const char* trigger) { return a->GetBool(trigger); }
    DDRPuzzleManager* chart = nullptr;
    FMODSoundManager* sound = nullptr;
    std::vector<std::string> shots;
    int finished = 0;
};

TEST(NoteChart, PlayedRightTheBarFinishesOnceWithEveryAnswer) {
    Chart f;
    ASSERT_TRUE(f.chart->instantiatedNotes.has_value());
    ASSERT_EQ(f.chart->instantiatedNotes->size(), 3u);
    // The chart expects whistles 2, 5 and 2. Two right notes leave the bar open; the third
    // finishes it.
    f.play({2, 5});
    EXPECT_EQ(f.finished, 0);
    f.play({2});
    EXPECT_EQ(f.finished, 1);
    // The value is an index into the notes, so 3 is one past the last of them and stays there
    // until something resets the chart.
    EXPECT_EQ(f.chart->currentExpectedNote, 3);
    EXPECT_EQ(f.shots,
              (std::vector<std::string>{"event:/SFX/MusicEnd/Whistle2", "event:/SFX/MusicEnd/Whistle5",
                                        "event:/SFX/MusicEnd/Whistle2"}));
    EXPECT_TRUE(f.pending(f.whistle(2)->Anim(), "Correct"));
    EXPECT_TRUE(f.pending(f.chart->starAnim.get(), "Correct"));
    EXPECT_TRUE(f.pending(f.chart->bar.get(), "UnShine"));
    auto* musician = f->world().Find("Instruments/Whistle5/Musician")->GetComponent<engine::Animator>();
    EXPECT_TRUE(f.pending(musician, "Whistle"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(f.pending(f.note(i)->Anim(), "GoBlack")) << i;

    // The host moves on before another press; one that still comes is ignored, never read past the end.
    f->log().clearCaptured();
    f.play({2});
    EXPECT_EQ(f.finished, 1);
    EXPECT_EQ(f.shots.size(), 3u);
    // The log was emptied just before the press, so its last line has to come from that press.
    ASSERT_FALSE(f->log().lines().empty());
    EXPECT_NE(f->log().lines().back().find("no note left to play"), std::string::npos);
}

TEST(NoteChart, AWrongNoteResetsTheNotesAlreadyPlayed) {
    Chart f;
    f.step(); // the icons' triggers of the build are consumed
    f.play({2, 1});
    // One right note had moved the index to 1; the wrong one takes it back to 0, and the bar has
    // to be played from the start.
    EXPECT_EQ(f.chart->currentExpectedNote, 0);
    EXPECT_EQ(f.shots.back(), "event:/SFX/MusicEnd/NoteFail");
    EXPECT_TRUE(f.pending(f.whistle(1)->Anim(), "Incorrect"));
    EXPECT_TRUE(f.pending(f.note(0)->Anim(), "GoNormal"));
    EXPECT_FALSE(f.pending(f.note(1)->Anim(), "GoNormal")) << "a note not yet played is left as it is";
    EXPECT_EQ(f.finished, 0);
}

TEST(NoteChart, AWrongNoteOnAHiddenBarShowsItWithInteractionOffForThreeSeconds) {
    for (bool blackOut : {true, false}) {
        SCOPED_TRACE(blackOut);
        Chart f;
        f.chart->shouldObfuscate = blackOut;
        // A right note comes first so that hiding the bar has progress to take away: the index
        // goes from 1 back to 0.
        f.play({2});
        f.chart->ObfuscatePuzzle();
        EXPECT_TRUE(f.chart->isObfuscated);
        EXPECT_EQ(f.chart->currentExpectedNote, 0);
        f.step(2);
        InputController* input = InputController::Instance.get();
        ASSERT_TRUE(input->allowInteraction);
        f.play({2});
        EXPECT_TRUE(f.pending(f.note(0)->Anim(), blackOut ? "GoGrey" : "GoBlack"));
        f.step(2);
        // The next note expected is 5, so 6 is wrong. On a hidden bar all three notes go back to
        // normal, including those not yet played, unlike on the open bar in the test above.
        f.play({6});
        EXPECT_EQ(f.shots.back(), "event:/SFX/MusicEnd/NoteFail");
        EXPECT_FALSE(input->allowInteraction);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(f.pending(f.note(i)->Anim(), "GoNormal")) << i;
        // At 30 frames a second three seconds are 90 frames. Interaction is still off after 89 and
        // back on after 91, which leaves a frame of slack on either side.
        f.step(89);
        EXPECT_FALSE(input->allowInteraction);
        f.step(2);
        EXPECT_TRUE(input->allowInteraction);
        // The reveal marks each note as completed before, even the two that were not played right.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(f.note(i)->hasBeenCompletedBefore) << i;
    }
}

TEST(NoteChart, NotesSitAlongTheBarByTheirTimePlusTheInstrumentOffset) {
    Chart f;
    // A second entry for Whistle5 with the same template. The last entry for an instrument wins,
    // so its offset becomes (0.5, 0.25).
    f.chart->icons.push_back({DDRInstrument::Whistle5, f.chart->icons[4].chartInstrumentIcon, {0.5f, 0.25f}});
    const float begin = f->world().Find("Charts/Chart_A/Begin")->transform().position().x;
    const float end = f->world().Find("Charts/Chart_A/End")->transform().position().x;
    const float y = f->world().Find("Charts/Chart_A/Notes")->transform().position().y;
    // x is a world position, dy is relative to the height of the Notes object. Time is a share of
    // the way from Begin to End and is clamped: 1.4 lands on End and -1 on Begin. Whistle5 at 0.5
    // lands half a unit right of the middle and a quarter above it.
    struct Case {
        float time;
        DDRInstrument instrument;
        float x, dy;
    } cases[] = {{0.5f, DDRInstrument::Whistle2, (begin + end) / 2, 0},
                 {1.4f, DDRInstrument::Whistle2, end, 0},
                 {-1, DDRInstrument::Whistle2, begin, 0},
                 {0.5f, DDRInstrument::Whistle5, (begin + end) / 2 + 0.5f, 0.25f}};
    for (const Case& c : cases) {
        engine::Vector3 p = f.chart->GetNotePosition(c.time, c.instrument);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.time;
        EXPECT_FLOAT_EQ(p.y, y + c.dy) << c.time;
    }
}

TEST(NoteChart, ABrokenChartIsReportedAndStaysPlayable) {
    Chart f;
    // Whistle3 listed twice (the last wins), Whistle5 without an icon, Whistle4 without a circle template.
    f.chart->icons[2].offset = {9, 9};
    // The first entry's offset was set to (9, 9), so reading (0, 1) back later proves that this
    // second entry is the one in use.
    f.chart->icons.push_back({DDRInstrument::Whistle3, f.chart->icons[2].chartInstrumentIcon, {0, 1}});
    f.chart->icons[4].chartInstrumentIcon = nullptr;
    f.chart->chartNotes = {{DDRInstrument::Whistle3, 0.2f, "a"},
                           {DDRInstrument::Whistle5, 0.5f, "b"},
                           {DDRInstrument::None, 0.8f, "c"}};
    f->log().clearCaptured();
    // The chart was already built when the scene loaded. Filling it again has to replace the old
    // notes: the count below is 3, not 6.
    f.chart->FillDDRBarChart();
    auto logged = [&](const std::string& part) {
        for (const std::string& l : f->log().lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("Whistle3 is listed more than once"));
    EXPECT_TRUE(logged("note 1 (Whistle5) has no icon template"));
    EXPECT_TRUE(logged("note 2 (None) has no circle template"));
    EXPECT_EQ(f.chart->GetInstrumentIconOffset(DDRInstrument::Whistle3), engine::Vector2(0, 1));
    ASSERT_EQ(f.chart->instantiatedNotes->size(), 3u);
    // A note without an icon keeps its slot with a null controller, so the indexes still match
    // chartNotes and the note can be played like the others.
    EXPECT_EQ(f.note(1), nullptr);
    f.play({3});
    f.play({5});
    EXPECT_EQ(f.chart->currentExpectedNote, 2);
    // The sound comes from the chart's own row: "a" and "b" are the strings given to its first two
    // notes.
    EXPECT_EQ(f.shots, (std::vector<std::string>{"a", "b"}));

    // A press from something that plays no instrument, or on a chart never built, changes nothing.
    engine::SceneObject* other = f->world().CreateObject("Stranger");
    auto* stranger = other->AddComponent<InteractableController>();
    f.chart->OnNotePlayed(stranger);
    EXPECT_EQ(f.chart->currentExpectedNote, 2);
    // An empty optional means the chart was never built, which is not the same as a built chart
    // with no notes.
    auto* unbuilt = f->world().FindIncludingInactive("Charts/Chart_B")->GetComponent<DDRPuzzleManager>();
    ASSERT_FALSE(unbuilt->instantiatedNotes.has_value());
    unbuilt->OnNotePlayed(f.whistle(1));
    EXPECT_EQ(unbuilt->currentExpectedNote, 0);
}

} // namespace
