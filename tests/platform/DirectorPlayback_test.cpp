/*
 * Plays timelines from the animation fixtures frame by frame at 1/30 s and checks what they do to
 * the scene. The first test follows one staged timeline through its tracks and the restore at its
 * end. The others share a 10 second timeline built by makeTen() and count its stop events and
 * signals under normal play, frozen time, pause, stop and destruction. Expected times are frame
 * counts divided by 30, so an added step shifts the checks after it.
 */
#include "AnimTestComponents.h"
#include "support/EngineFixture.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/audio/AudioEngine.h"
#include "platform/data/SceneManager.h"

#include <gtest/gtest.h>

using namespace engine;
using velun::test::EngineFixture;
using velun::test::Probe;
using velun::test::Tint;

namespace {

std::string animationAssets() {
    return std::string(VELUN_TEST_DATA) + "/fixtures/animation";
}
using Marks = std::vector<std::string>;

TEST(DirectorPlayback, TracksActAtTheirTimesAndResetWhenTheWrapModeIsNone) {
    EngineFixture f(animationAssets());
    ASSERT_TRUE(f->scenes().LoadSceneNow("Stage"));
    World& w = f->world();
    // The cinematic starts out inactive, so it and its door need the lookup that includes inactive
    // objects.
    SceneObject* cm = w.FindIncludingInactive("Cinematics/IntroCM");
    SceneObject* door = w.FindIncludingInactive("Cinematics/IntroCM/Door");
    SceneObject* mover = w.Find("Mover");
    Tint* camera = w.Find("Camera")->GetComponent<Tint>();
    Probe* stage = w.Find("Stage")->GetComponent<Probe>();
    auto* director = cm->GetComponent<CinematicDirector>();
    ASSERT_TRUE(cm && door && mover && camera && stage && director);
    EXPECT_FALSE(director->isPlaying());
    EXPECT_DOUBLE_EQ(director->duration(), 2.0);

    cm->SetActive(true); // plays on enable
    EXPECT_TRUE(director->isPlaying());
    f.step(); // frame 1: t = 1/30; the signal at 0 fires
    EXPECT_EQ(stage->marks, (Marks{"start"}));
    // The x curve covers 4 units in 2 seconds, so after n frames x is 4 * n / 60. It starts near 0
    // although the object rests at x = 1, which makes the restore at the end visible.
    EXPECT_NEAR(mover->transform().localPosition().x, 4.0f / 60.0f, 1e-5f);
    EXPECT_FLOAT_EQ(mover->transform().localPosition().y, 1.0f); // only x is driven
    // Stops one frame short of 0.5 s, so the next single step proves that the door, the camera
    // level and the sound change on exactly that frame. The later steps of 14 and then 1 do the
    // same for 1.0 s and 1.5 s.
    f.step(13);                                                  // frame 14: t = 0.467
    EXPECT_FALSE(door->activeSelf());
    EXPECT_EQ(camera->level, 10);
    EXPECT_EQ(f->audio().liveInstances(), 0);
    f.step(); // frame 15: t = 0.5
    EXPECT_TRUE(door->activeSelf());
    EXPECT_EQ(camera->level, 100);
    EXPECT_EQ(f->audio().liveInstances(), 1);
    auto* anim = door->GetComponent<Animator>();
    EXPECT_TRUE(anim->IsInState("Idle"));
    f.step(14); // frame 29
    EXPECT_TRUE(anim->IsInState("Idle"));
    f.step(); // frame 30: t = 1.0: the animator state starts, the camera shot ends, the hum stops
    EXPECT_TRUE(anim->IsInState("Open"));
    EXPECT_EQ(camera->level, 10);
    EXPECT_EQ(f->audio().liveInstances(), 0);
    f.step(14); // frame 44
    EXPECT_EQ(stage->marks, (Marks{"start"}));
    EXPECT_TRUE(door->activeSelf());
    f.step(); // frame 45: t = 1.5
    EXPECT_EQ(stage->marks, (Marks{"start", "count:7"}));
    EXPECT_FALSE(door->activeSelf());
    f.step(14); // frame 59
    EXPECT_TRUE(director->isPlaying());
    EXPECT_NEAR(director->time(), 59.0 / 30.0, 1e-5);
    EXPECT_NEAR(mover->transform().localPosition().x, 4.0f * 59 / 60, 1e-4f);
    // The restore undoes the driven values but not the marks, which are a record of calls;
    // "stopped" is added on this same frame.
    f.step(); // frame 60: t = 2.0 is the end; everything goes back to how it was before the play
    EXPECT_FALSE(director->isPlaying());
    EXPECT_EQ(director->state(), DirectorState::Stopped);
    EXPECT_EQ(stage->marks, (Marks{"start", "count:7", "stopped"}));
    EXPECT_FLOAT_EQ(mover->transform().localPosition().x, 1.0f);
    EXPECT_FALSE(door->activeSelf());
    EXPECT_EQ(camera->level, 10);
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
}

// The stop listener keeps a reference to this object, so it must stay at the same address once
// makeTen() has filled it.
struct Ten {
    SceneObject* stage;
    Probe* probe;
    SceneObject* holder;
    CinematicDirector* director;
    int stops = 0;
};

void makeTen(Engine& e, Ten& t) {
    t.stage = e.world().CreateObject("Stage");
    t.probe = t.stage->AddComponent<Probe>();
    // Created inactive so that the timeline, the playOnAwake flag and the listener are in place
    // before the director is enabled. With playOnAwake off, activation does not start it and the
    // tests call Play() themselves.
    t.holder = e.world().CreateObject("TenCM", nullptr, false);
    t.director = t.holder->AddComponent<CinematicDirector>();
    t.director->timeline = "Timelines/Ten";
    t.director->playOnAwake = false;
    t.director->stopped.AddListener([&t] { ++t.stops; });
    t.holder->SetActive(true);
}

// Started between frames, a director's time after n frames is n/30 s: a 10 s director is still playing
// after 299 frames and ends on the 300th, where t reaches 10.0 exactly.
TEST(DirectorPlayback, TenSecondDirectorEndsOnTheThreeHundredthFrame) {
    EngineFixture f(animationAssets());
    Ten t;
    makeTen(*f, t);
    EXPECT_DOUBLE_EQ(t.director->duration(), 10.0);
    t.director->Play();
    f.step(299);
    EXPECT_TRUE(t.director->isPlaying());
    EXPECT_NEAR(t.director->time(), 299.0 / 30.0, 1e-5);
    EXPECT_TRUE(t.probe->marks.empty());
    f.step();
    EXPECT_FALSE(t.director->isPlaying());
    EXPECT_EQ(t.probe->marks, (Marks{"end"})); // a signal at the very end still fires
    EXPECT_EQ(t.stops, 1);
    // Unlike the staged timeline, which goes back to 0, this one keeps its end time. The 30
    // further frames show that neither the signal nor the stop event repeats.
    EXPECT_DOUBLE_EQ(t.director->time(), 10.0); // held at the end
    f.step(30);
    EXPECT_EQ(t.stops, 1);
    EXPECT_EQ(t.probe->marks.size(), 1u);
}

TEST(DirectorPlayback, NeverEndsWhileTimeIsFrozen) {
    EngineFixture f(animationAssets());
    Ten t;
    makeTen(*f, t);
    t.director->Play();
    f->time().setTimeScale(0);
    // 600 frames would be 20 seconds at normal speed, twice the duration. None of it counts, so a
    // full 300 frames are still needed after the scale returns to 1.
    f.step(600);
    EXPECT_TRUE(t.director->isPlaying());
    EXPECT_DOUBLE_EQ(t.director->time(), 0.0);
    f->time().setTimeScale(1);
    f.step(300);
    EXPECT_FALSE(t.director->isPlaying());
}

TEST(DirectorPlayback, PauseResumeAndStop) {
    EngineFixture f(animationAssets());
    Ten t;
    makeTen(*f, t);
    t.director->Play();
    f.step(10);
    t.director->Pause();
    EXPECT_EQ(t.director->state(), DirectorState::Paused);
    f.step(10);
    EXPECT_NEAR(t.director->time(), 10.0 / 30.0, 1e-5);
    t.director->Resume();
    // 30 frames have been stepped by now, but the 10 paused ones add nothing, which leaves 20 / 30
    // s.
    f.step(10);
    EXPECT_NEAR(t.director->time(), 20.0 / 30.0, 1e-5);
    t.director->Stop();
    EXPECT_EQ(t.director->state(), DirectorState::Stopped);
    EXPECT_DOUBLE_EQ(t.director->time(), 0.0);
    EXPECT_EQ(t.stops, 1);
    // Stopping a director that is already stopped must not raise the event a second time.
    t.director->Stop();
    EXPECT_EQ(t.stops, 1);
}

TEST(DirectorPlayback, DestroyedWhilePlayingStopsCleanly) {
    EngineFixture f(animationAssets());
    Ten t;
    makeTen(*f, t);
    t.director->Play();
    f.step(5);
    f->world().Destroy(t.holder);
    // Runs well past the 300 frames the timeline would have needed, so a late end signal would
    // show. Destruction does not count as a stop. The probe sits on the separate Stage object and
    // can still be read.
    f.step(400);
    EXPECT_EQ(t.stops, 0);
    EXPECT_TRUE(t.probe->marks.empty());
}

} // namespace
