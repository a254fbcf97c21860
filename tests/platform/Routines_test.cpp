#include "support/EngineFixture.h"
#include "support/TestComponents.h"

#include "platform/data/Registry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scheduler.h"

#include <gtest/gtest.h>

using namespace engine;
using velun::test::EngineFixture;
using velun::test::Recorder;

namespace {

class Timed : public Recorder {
public:
    std::vector<long long> marks; // frame numbers at which the routine got past each wait
    int steps = 0;
    Routine Wait(float seconds, int times) {
        ++steps; // runs synchronously up to the first wait
        for (int i = 0; i < times; ++i) {
            co_await WaitForSeconds{seconds};
            marks.push_back(engine().time().frameCount());
        }
    }
    int pings = 0;
    void Ping() { ++pings; }
};

} // namespace

VELUN_REGISTER_TYPE(Timed, Recorder) {
    type.op("Ping", &Timed::Ping);
}

TEST(Routines, RunToFirstWaitThenResumeOnFirstFrameAtOrPastTheTime) {
    EngineFixture f;
    auto* t = f->world().CreateObject("T")->AddComponent<Timed>();
    Routine r = t->StartCoroutine(t->Wait(1.0f, 2));
    EXPECT_EQ(t->steps, 1);
    EXPECT_TRUE(t->marks.empty());
    f.step(29);
    EXPECT_TRUE(t->marks.empty());
    f.step(); // 30 frames of 1/30 s make 1 s
    ASSERT_EQ(t->marks.size(), 1u);
    EXPECT_EQ(t->marks[0], 30);
    // A wait that is not a whole number of frames resumes on the first frame past it; the extra is dropped.
    Routine r2 = t->StartCoroutine(t->Wait(0.05f, 2));
    f.step(3);
    EXPECT_EQ(t->marks.back(), 32); // 0.05 s after frame 30: frame 32 (0.0667 s)
    f.step(2);
    EXPECT_EQ(t->marks.back(), 34); // counted again from frame 32, not from 30 + 0.1 s
    EXPECT_TRUE(r2.done());
}

TEST(Routines, StoppedRoutineContinuesWhenStartedAgainAndFinishedOneDoesNot) {
    EngineFixture f;
    auto* t = f->world().CreateObject("T")->AddComponent<Timed>();
    Routine r = t->Wait(0.1f, 3);
    t->StartCoroutine(r);
    f.step(3);
    EXPECT_EQ(t->marks.size(), 1u);
    t->StopCoroutine(r);
    f.step(30);
    EXPECT_EQ(t->marks.size(), 1u);
    t->StartCoroutine(r); // continues at once from where it stopped, past the wait it was in
    EXPECT_EQ(t->steps, 1);
    EXPECT_EQ(t->marks.size(), 2u);
    f.step(30);
    EXPECT_EQ(t->marks.size(), 3u);
    EXPECT_TRUE(r.done());
    t->StartCoroutine(r);
    f.step(10);
    EXPECT_EQ(t->marks.size(), 3u);
    EXPECT_EQ(t->steps, 1);
}

TEST(Routines, RoutinesAndDelayedCallsStopWithTheirObject) {
    EngineFixture f;
    SceneObject* o = f->world().CreateObject("T");
    auto* t = o->AddComponent<Timed>();
    t->StartCoroutine(t->Wait(0.2f, 5));
    t->Invoke("Ping", 0.5f);
    EXPECT_TRUE(t->IsInvoking("Ping"));
    f->world().Destroy(o);
    f.step();
    EXPECT_EQ(f->scheduler().pendingCallCount(), 0u);
    f.step(60);
    EXPECT_EQ(f->scheduler().routineCount(), 0u);
    // An unknown operation is a log line, not a call.
    auto* u = f->world().CreateObject("U")->AddComponent<Timed>();
    u->Invoke("NoSuchOp", 0.1f);
    EXPECT_TRUE(f->log().contains("Invoke: no operation named \"NoSuchOp\" on U"));
}

TEST(Routines, TimeScaleZeroHoldsScaledWaitsFixedStepsAndDelayedCalls) {
    EngineFixture f;
    velun::test::trace().clear();
    auto* t = f->world().CreateObject("T")->AddComponent<Timed>();
    t->StartCoroutine(t->Wait(0.1f, 1));
    t->Invoke("Ping", 0.1f);
    f->time().setTimeScale(0);
    velun::test::trace().clear();
    f.step(30);
    EXPECT_TRUE(t->marks.empty());
    EXPECT_EQ(t->pings, 0);
    for (auto& s : velun::test::trace())
        EXPECT_NE(s, "T:FixedUpdate");
    f->time().setTimeScale(1);
    f.step(4);
    EXPECT_EQ(t->marks.size(), 1u);
    EXPECT_EQ(t->pings, 1);
    // Cancelling drops a pending call.
    t->Invoke("Ping", 0.1f);
    t->CancelInvoke("Ping");
    f.step(10);
    EXPECT_EQ(t->pings, 1);
}

TEST(Routines, DeactivatingTheObjectStopsItsRoutines) {
    EngineFixture f;
    SceneObject* o = f->world().CreateObject("T");
    auto* t = o->AddComponent<Timed>();
    Routine r = t->StartCoroutine(t->Wait(0.1f, 5));
    o->SetActive(false);
    f.step(30);
    EXPECT_TRUE(t->marks.empty());
    EXPECT_FALSE(r.running());
}
