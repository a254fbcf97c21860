/*
 * Checks the rules of the sound manager, which keeps long-running events by name and ramps their
 * parameters. PlayEvent enters a name in eventDictionry, and later calls reach the instance
 * through it until StopEvent takes it out. A ramp asked for with LerpParameter waits in lerpPool,
 * moves to toLerpParameters at the end of the manager's next update and is stepped from the update
 * after that, so the frame counts here include one idle frame. Where values halfway through a ramp
 * matter, frames last half a second, which makes the steps round fractions.
 */
#include "GameAudioFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

using velun::test::GameAudioFixture;

namespace {

// The ramp tests rely on this event's parameters standing at 100 until something writes to them.
const std::string kPiece = "event:/Music/Piece";

// Asks for a ramp from its LateUpdate, that is after the sound manager's step of the same frame.
struct LateRampRequester : engine::Component {
    bool armed = false;
    void LateUpdate() override {
        if (!armed) return;
        // Disarmed before asking, so a test gets exactly one ramp however many frames follow.
        armed = false;
        FMODSoundManager::Instance->LerpParameter(kPiece, "Level", 0, 0, 0, 0, false, false);
    }
};

} // namespace

TEST(AudioSoundManager, PlayEventKeepsOneInstancePerNameUntilStopped) {
    GameAudioFixture g;
    g.sound->PlayEvent(kPiece, nullptr, false);
    const engine::EventHandle first = g.sound->FindEvent(kPiece);
    ASSERT_TRUE(g.audio().isValid(first));
    EXPECT_EQ(g.audio().state(first), engine::PlaybackState::Playing);
    // The name is already in the table, so this changes nothing, even with a different last
    // argument: same handle, still one instance.
    g.sound->PlayEvent(kPiece, nullptr, true);
    EXPECT_EQ(g.sound->FindEvent(kPiece), first);
    EXPECT_EQ(g.audio().liveInstances(), 1);

    // Stopped with its fade-out: the name is free at once, the old instance fades on its own.
    g.sound->StopEvent(kPiece, true);
    EXPECT_FALSE(g.sound->FindEvent(kPiece).valid());
    EXPECT_FALSE(g.audio().isValid(first));
    EXPECT_EQ(g.audio().liveInstances(), 1) << "released but still fading out";
    // The table is free again, so this creates a second instance beside the one still fading. For
    // a short time two are alive, and the count below falls back to 1 only when the fade is over.
    g.sound->PlayEvent(kPiece, nullptr, false);
    const engine::EventHandle second = g.sound->FindEvent(kPiece);
    EXPECT_TRUE(g.audio().isValid(second));
    EXPECT_FALSE(second == first);
    g.f.step(30); // past the 0.5 s fade-out
    EXPECT_EQ(g.audio().liveInstances(), 1);
}

TEST(AudioSoundManager, AFinishedEventStaysInTheTableAndIsNotRestarted) {
    GameAudioFixture g;
    g.sound->PlayEvent("event:/SFX/Short", nullptr, false);
    const engine::EventHandle h = g.sound->FindEvent("event:/SFX/Short");
    g.f.step(10); // the 0.1 s sound has ended
    ASSERT_EQ(g.audio().state(h), engine::PlaybackState::Stopped);
    // PlayEvent looks at whether the name is in the table, not at whether the sound still plays.
    // To hear a finished event again, StopEvent has to free the name first.
    g.sound->PlayEvent("event:/SFX/Short", nullptr, false);
    EXPECT_EQ(g.sound->FindEvent("event:/SFX/Short"), h);
    EXPECT_EQ(g.audio().state(h), engine::PlaybackState::Stopped);
}

TEST(AudioSoundManager, StopWithoutReleaseStillFreesTheName) {
    GameAudioFixture g;
    g.sound->PlayEvent(kPiece, nullptr, false);
    // Once the name is freed this copy is the only way the test can still reach the instance,
    // which stays valid because it was not released.
    const engine::EventHandle h = g.sound->FindEvent(kPiece);
    g.sound->StopEvent(kPiece, false);
    EXPECT_FALSE(g.sound->FindEvent(kPiece).valid());
    EXPECT_EQ(g.audio().state(h), engine::PlaybackState::Stopping) << "the stop lets the event fade out";
    EXPECT_TRUE(g.audio().isValid(h)) << "not released";
}

TEST(AudioSoundManager, UnknownNamesAndOneShotsChangeNothingAndLogNothing) {
    GameAudioFixture g;
    g.sound->PlayEvent(kPiece, nullptr, false);
    const engine::EventHandle h = g.sound->FindEvent(kPiece);
    // A baseline, so that only lines written by the calls below count.
    const size_t lines = g.f->log().lines().size();

    g.sound->SetParameter("event:/Music/Nowhere", "Level", 10);
    g.sound->StopEvent("event:/Music/Nowhere", true);
    // The last two arguments ask to stop the event at the end and to cancel a pending ramp; with
    // no such event in the table neither has any effect.
    g.sound->LerpParameter("event:/Music/Nowhere", "Level", 100, 0, 1, 0, true, true);
    EXPECT_TRUE(g.sound->lerpPool.empty()) << "no ramp for an event that was never started";
    // Longer than the 1 second ramp would have taken, so a ramp started in error would have shown
    // itself.
    g.f.step(60);
    EXPECT_TRUE(g.sound->toLerpParameters.empty());
    EXPECT_EQ(g.sound->eventDictionry.size(), 1u);
    EXPECT_EQ(g.audio().getParameter(h, "Level"), 100);
    EXPECT_EQ(g.f->log().lines().size(), lines);

    // A one-shot is fire-and-forget: never in the table, so stopping its path does nothing.
    g.sound->PlayOneShot("event:/SFX/A", engine::Vector3(1, 2, 0));
    // The piece from above plus the one-shot. The count staying at 2 after StopEvent shows that
    // neither of them was touched.
    EXPECT_EQ(g.audio().liveInstances(), 2);
    EXPECT_EQ(g.sound->eventDictionry.count("event:/SFX/A"), 0u);
    g.sound->StopEvent("event:/SFX/A", true);
    EXPECT_EQ(g.audio().liveInstances(), 2);
    ASSERT_EQ(g.shots.size(), 1u);
    EXPECT_EQ(g.shots[0].path, "event:/SFX/A");
    EXPECT_EQ(g.shots[0].position, engine::Vector3(1, 2, 0));
}

TEST(AudioSoundManager, AnUnknownEventIsLoggedAndNotKeptSoTheNextRequestTriesAgain) {
    GameAudioFixture g;
    g.sound->PlayEvent("event:/Music/Nowhere", nullptr, false);
    // A failed start must not leave an entry behind: the one-instance-per-name rule would then
    // swallow every later request for this name.
    EXPECT_EQ(g.sound->eventDictionry.count("event:/Music/Nowhere"), 0u);
    EXPECT_TRUE(g.f->log().contains("audio: unknown event \"event:/Music/Nowhere\""));
    g.sound->PlayEvent("event:/Music/Nowhere", nullptr, false);
    EXPECT_EQ(g.f->log().count("audio: unknown event \"event:/Music/Nowhere\""), 2u) << "asked again";

    // Once a bank that has it is loaded, the same request plays.
    ASSERT_TRUE(g.audio().loadBankFromText(
        R"({"sources": {"s": {"seconds": 0.5, "voices": [{"wave": "sine", "notes": [{"at": 0, "len": 0.4, "pitch": "A3"}]}]}},
            "events": [{"path": "event:/Music/Nowhere", "layers": [{"source": "s"}]}]})",
        "late.json"))
        << g.audio().lastError();
    // Works without any clean-up in between, because the two failed requests left the name free.
    g.sound->PlayEvent("event:/Music/Nowhere", nullptr, false);
    EXPECT_TRUE(g.audio().isValid(g.sound->FindEvent("event:/Music/Nowhere")));
}

TEST(AudioSoundManager, SetParameterHonoursTheSeekSpeed) {
    GameAudioFixture g;
    g.sound->PlayEvent("event:/Music/Glide", nullptr, false);
    const engine::EventHandle h = g.sound->FindEvent("event:/Music/Glide");
    g.sound->SetParameter("event:/Music/Glide", "Level", 100);
    // The value that was set is reported at once; the one that is heard, read with
    // getEffectiveParameter(), follows at the seek speed.
    EXPECT_EQ(g.audio().getParameter(h, "Level"), 100);
    g.f->step(0.1); // the audio engine glides on real time, 50 units a second
    // Starting from 0, 50 units a second for 0.1 seconds gives 5.
    EXPECT_NEAR(g.audio().getEffectiveParameter(h, "Level"), 5, 0.01);
}

// The delayed ramp at 0.5 s a frame: requested before the manager's step, it becomes active at the end of
// frame 1; frames 2-7 are its delay (the sixth ends it without writing), frames 8-11 write t = 0.25, 0.5,
// 0.75 and 1, and it leaves the active list in frame 11.
TEST(AudioSoundManager, DelayedRampScheduleAtHalfASecondPerFrame) {
    GameAudioFixture g;
    g.sound->PlayEvent(kPiece, nullptr, false);
    const engine::EventHandle h = g.sound->FindEvent(kPiece);
    // `from` says 100 but the ramp starts from the 40 the event holds now.
    g.audio().setParameter(h, "Level", 40);
    // The numbers are from, to, length and delay: 100 to 0 in 2 seconds, after waiting 3. The two
    // flags are stop at end and delete previous.
    g.sound->LerpParameter(kPiece, "Level", 100, 0, 2, 3, false, false);
    ASSERT_EQ(g.sound->lerpPool.size(), 1u);

    // Frame 1 only moves the ramp from the pool to the active list; neither the delay nor the ramp
    // has used any time yet.
    g.halfSecondFrame();
    EXPECT_TRUE(g.sound->lerpPool.empty());
    ASSERT_EQ(g.sound->toLerpParameters.size(), 1u);
    EXPECT_EQ(g.audio().getParameter(h, "Level"), 40);
    // A marker value shows that no step of the delay writes, and that the start value was read at the
    // request, not when the delay ends.
    g.audio().setParameter(h, "Level", 33);
    for (int frame = 2; frame <= 7; ++frame) {
        g.halfSecondFrame();
        EXPECT_EQ(g.audio().getParameter(h, "Level"), 33) << "frame " << frame;
        EXPECT_EQ(g.sound->toLerpParameters.size(), 1u);
    }
    // The start value is the 40 read at the request: 40 * (1 - t) gives 30, 20, 10 and 0. Starting
    // from the marker 33 would give 24.75 first, and starting from `from` would give 75.
    const float expected[] = {30, 20, 10, 0};
    for (int i = 0; i < 4; ++i) {
        g.halfSecondFrame();
        EXPECT_FLOAT_EQ(g.audio().getParameter(h, "Level"), expected[i]) << "frame " << 8 + i;
        EXPECT_EQ(g.sound->toLerpParameters.size(), i < 3 ? 1u : 0u) << "frame " << 8 + i;
    }
    EXPECT_TRUE(g.sound->FindEvent(kPiece).valid()) << "no stopAtEnd: the event plays on";
}

TEST(AudioSoundManager, ZeroLengthRampWritesTheTargetOnItsFirstStep) {
    GameAudioFixture g;
    g.sound->PlayEvent(kPiece, nullptr, false);
    // The 0 given as `from` never appears: the event keeps its 100 until the ramp writes 20.
    g.sound->LerpParameter(kPiece, "Level", 0, 20, 0, 0, false, false);
    g.f.step();
    EXPECT_EQ(g.param(kPiece, "Level"), 100) << "moved to the active list, not yet stepped";
    g.f.step();
    EXPECT_EQ(g.param(kPiece, "Level"), 20);
    EXPECT_TRUE(g.sound->toLerpParameters.empty());
}

// Shows what the order within a frame costs. Asked for before the manager's step, a zero-length
// ramp writes in frame 2; asked for after it, the same ramp writes in frame 3.
TEST(AudioSoundManager, ARampAskedForAfterTheManagersStepWaitsAFrameLonger) {
    GameAudioFixture g;
    g.sound->PlayEvent(kPiece, nullptr, false);
    auto* late = g.f->world().CreateObject("Late")->AddComponent<LateRampRequester>();
    // Nothing is requested yet; the ramp is asked for in LateUpdate of the next frame.
    late->armed = true;
    g.f.step(); // frame 1: requested after the manager's step
    EXPECT_EQ(g.sound->lerpPool.size(), 1u);
    g.f.step(); // frame 2: moved to the active list
    EXPECT_EQ(g.param(kPiece, "Level"), 100);
    EXPECT_EQ(g.sound->toLerpParameters.size(), 1u);
    g.f.step(); // frame 3: its first step
    EXPECT_EQ(g.param(kPiece, "Level"), 0);
}

TEST(AudioSoundManager, RampsHaltWhileTimeIsStopped) {
    GameAudioFixture g;
    g.sound->PlayEvent(kPiece, nullptr, false);
    g.sound->LerpParameter(kPiece, "Level", 0, 0, 1, 0, false, false);
    // Makes the ramp active, so the stopped frames below test a running ramp and not a pending
    // one.
    g.halfSecondFrame();
    g.f->time().setTimeScale(0);
    g.f.step(10);
    EXPECT_FLOAT_EQ(g.param(kPiece, "Level"), 100);
    g.halfSecondFrame();
    // Half of the 1 second ramp from 100 to 0, as if the ten stopped frames had not happened.
    EXPECT_FLOAT_EQ(g.param(kPiece, "Level"), 50);
}

TEST(AudioSoundManager, DeletePreviousCancelsOnlyAPendingRampOfTheSameEvent) {
    GameAudioFixture g;
    g.sound->PlayEvent(kPiece, nullptr, false);
    g.sound->PlayEvent("event:/Music/Other", nullptr, false);
    // Pending in the same frame: another event's ramp, then two of this event on different parameters.
    g.sound->LerpParameter("event:/Music/Other", "Level", 0, 0, 0, 0, false, false);
    // The first pending ramp of this event, and therefore the one that is cancelled further down.
    g.sound->LerpParameter(kPiece, "Transición 2", 0, 0, 0, 0, false, false);
    g.sound->LerpParameter(kPiece, "Anochecer", 0, 0, 0, 0, false, false);
    // The last argument asks for the cancelling. The match is on the event name alone, which is
    // why a ramp on another parameter goes. It takes one entry, the earliest, and the rest keep
    // their order.
    g.sound->LerpParameter(kPiece, "Level", 0, 10, 0, 0, false, true);
    ASSERT_EQ(g.sound->lerpPool.size(), 3u);
    EXPECT_EQ(g.sound->lerpPool[0]->EventName(), "event:/Music/Other");
    EXPECT_EQ(g.sound->lerpPool[1]->ParameterName(), "Anochecer") << "only the first match goes";
    EXPECT_EQ(g.sound->lerpPool[2]->ParameterName(), "Level");
    // One frame to move the three ramps to the active list, one to write their targets.
    g.f.step(2);
    EXPECT_EQ(g.param(kPiece, "Transición 2"), 100) << "the cancelled ramp never ran";
    EXPECT_EQ(g.param(kPiece, "Anochecer"), 0);
    EXPECT_EQ(g.param(kPiece, "Level"), 10);
    EXPECT_EQ(g.param("event:/Music/Other", "Level"), 0);
}

TEST(AudioSoundManager, DeletePreviousLeavesAnActiveRampRunning) {
    GameAudioFixture g;
    g.sound->PlayEvent(kPiece, nullptr, false);
    g.sound->LerpParameter(kPiece, "Transición 2", 0, 0, 1, 0, false, false);
    g.halfSecondFrame(); // now active
    // The search covers the waiting ramps only. The first ramp has already left the pool, so it
    // goes on beside this one.
    g.sound->LerpParameter(kPiece, "Level", 0, 0, 1, 0, false, true);
    EXPECT_EQ(g.sound->toLerpParameters.size(), 1u);
    EXPECT_EQ(g.sound->lerpPool.size(), 1u);
    g.halfSecondFrame();
    // The first ramp is half done. The second was only moved to the active list in this frame, so
    // it runs one frame behind: at 50 when the first reaches 0.
    EXPECT_FLOAT_EQ(g.param(kPiece, "Transición 2"), 50);
    EXPECT_EQ(g.sound->toLerpParameters.size(), 2u);
    g.halfSecondFrame();
    EXPECT_FLOAT_EQ(g.param(kPiece, "Transición 2"), 0);
    EXPECT_FLOAT_EQ(g.param(kPiece, "Level"), 50);
}

TEST(AudioSoundManager, TheLaterOfTwoRampsOnOneParameterWritesLast) {
    GameAudioFixture g;
    g.sound->PlayEvent(kPiece, nullptr, false);
    g.sound->LerpParameter(kPiece, "Level", 0, 0, 2, 0, false, false);
    g.halfSecondFrame();
    // Goes from 100 to 100, so it writes the same value in every step and whichever ramp writes
    // last is easy to see.
    g.sound->LerpParameter(kPiece, "Level", 0, 100, 2, 0, false, false); // from the 100 it holds now
    g.halfSecondFrame();
    // A quarter of the 2 second ramp from 100 to 0. The second ramp joined the active list at the
    // end of this frame.
    EXPECT_FLOAT_EQ(g.param(kPiece, "Level"), 75) << "only the first ramp has stepped";
    g.halfSecondFrame();
    // Ramps are stepped in the order they were asked for, and an older one on the same parameter
    // is not cancelled: it keeps writing and is overwritten within the same update.
    EXPECT_FLOAT_EQ(g.param(kPiece, "Level"), 100) << "the first wrote 50, the second wrote after it";
    EXPECT_EQ(g.sound->toLerpParameters.size(), 2u);
}

TEST(AudioSoundManager, StopAtEndStopsAndFreesTheNameInTheFinalUpdate) {
    GameAudioFixture g;
    g.sound->PlayEvent(kPiece, nullptr, false);
    const engine::EventHandle h = g.sound->FindEvent(kPiece);
    // With a length of 1 second the three frames below are the move to the active list, the write
    // at t = 0.5 and the write at t = 1 that also stops the event.
    g.sound->LerpParameter(kPiece, "Level", 0, 0, 1, 0, true, false);
    g.halfSecondFrame();
    g.halfSecondFrame();
    EXPECT_FLOAT_EQ(g.audio().getParameter(h, "Level"), 50);
    EXPECT_TRUE(g.sound->FindEvent(kPiece).valid());
    g.halfSecondFrame(); // writes 0 and stops the event in the same update
    EXPECT_FALSE(g.sound->FindEvent(kPiece).valid());
    EXPECT_FALSE(g.audio().isValid(h)) << "released";
    EXPECT_TRUE(g.sound->toLerpParameters.empty());
    // No frame has run since the stop, so the name must already be free within the same frame.
    g.sound->PlayEvent(kPiece, nullptr, false);
    EXPECT_TRUE(g.audio().isValid(g.sound->FindEvent(kPiece))) << "the name is free at once";
}

TEST(AudioSoundManager, StopAtEndStopsWhateverTheTableHoldsThenButWritesToItsOwnInstance) {
    GameAudioFixture g;
    g.sound->PlayEvent(kPiece, nullptr, false);
    g.sound->LerpParameter(kPiece, "Level", 0, 0, 1, 0, true, false);
    g.halfSecondFrame();
    // Stopping an event does not cancel its ramps. This one keeps the released handle it copied,
    // so its writes no longer reach anything audible, but it still counts down to its end.
    g.sound->StopEvent(kPiece, true);
    g.sound->PlayEvent(kPiece, nullptr, false);
    const engine::EventHandle newer = g.sound->FindEvent(kPiece);
    g.halfSecondFrame();
    EXPECT_EQ(g.audio().getParameter(newer, "Level"), 100) << "the ramp writes to the stale handle it copied";
    EXPECT_TRUE(g.sound->FindEvent(kPiece).valid());
    // The final stop goes by name, not by the copied handle, so it hits the instance started in
    // the meantime. Whoever replays an event while such a ramp is running has to expect this.
    g.halfSecondFrame();
    EXPECT_FALSE(g.sound->FindEvent(kPiece).valid()) << "the ramp's end stopped the newer instance";
    EXPECT_FALSE(g.audio().isValid(newer));
}

TEST(AudioSoundManager, TheFirstManagerStaysAndADuplicateObjectIsDestroyed) {
    GameAudioFixture g;
    g.sound->PlayEvent(kPiece, nullptr, false);
    engine::SceneObject* copy = g.f->world().CreateObject("GameManager (2)");
    // Turns false once the object is destroyed. The plain pointers `copy` and `second` must not be
    // used after the next frame.
    engine::Ref<engine::SceneObject> copyRef(copy);
    auto* second = copy->AddComponent<FMODSoundManager>();
    EXPECT_EQ(FMODSoundManager::Instance.get(), g.sound);
    // Read before the frame runs, while the duplicate still exists; it takes over nothing from the
    // first manager.
    EXPECT_TRUE(second->eventDictionry.empty());
    g.f.step();
    EXPECT_FALSE(copyRef) << "the duplicate's whole object goes";
    EXPECT_EQ(FMODSoundManager::Instance.get(), g.sound);
    EXPECT_TRUE(g.sound->FindEvent(kPiece).valid());
}

TEST(AudioSoundManager, PrintEventListWritesOneLinePerName) {
    GameAudioFixture g;
    g.sound->PlayEvent(kPiece, nullptr, false);
    g.sound->PlayEvent("event:/Music/Other", nullptr, false);
    // Starting the events may have logged something, and the exact count of 2 below must cover the
    // printed list alone.
    g.f->log().clearCaptured();
    g.sound->PrintEventList();
    ASSERT_EQ(g.f->log().lines().size(), 2u);
    EXPECT_EQ(g.f->log().count(kPiece), 1u);
    EXPECT_EQ(g.f->log().count("event:/Music/Other"), 1u);
}

TEST(AudioSoundManager, TheUpdateAllocatesNoListStorage) {
    GameAudioFixture g;
    g.sound->PlayEvent(kPiece, nullptr, false);
    // Both addresses are taken before any ramp exists, so the storage has to be reserved in
    // advance. A list that grew later would move to a new address and fail the comparison.
    const auto* activeData = g.sound->toLerpParameters.data();
    const auto* poolData = g.sound->lerpPool.data();
    for (int i = 0; i < 20; ++i)
        g.sound->LerpParameter(kPiece, "Level", 0, float(i), 0.5f, 0, false, false);
    // Long enough to take all twenty ramps from the pool through their 0.5 seconds and out of the
    // active list, so adding, moving and removing are all covered.
    g.f.step(30);
    EXPECT_EQ(g.sound->toLerpParameters.data(), activeData);
    EXPECT_EQ(g.sound->lerpPool.data(), poolData);
}
