// The frame's time by system: each system's share, and the longest frame named by the system that took
// most of it. The clock is the test's own: a slow step counts its work onto it, so the figures are exact.
#include "support/EngineFixture.h"

#include "platform/core/StepTimer.h"
#include "platform/scene/Component.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace engine;

namespace {

std::uint64_t gTicks = 0; // the test clock, in nanoseconds

// Does a counted amount of work in one of its steps, once, on the frame it is told to.
class SlowStep : public Component {
public:
    enum class In { Start, FixedUpdate, Update, LateUpdate };
    In in = In::Update;
    int onFrame = 3;
    void Start() override { work(In::Start); }
    void FixedUpdate() override { work(In::FixedUpdate); }
    void Update() override { work(In::Update); }
    void LateUpdate() override { work(In::LateUpdate); }

private:
    int frame_ = 0;
    void work(In step) {
        if (step == In::Update) ++frame_;
        if (step != in || (step != In::Start && frame_ != onFrame)) return;
        for (int i = 0; i < 2'000'000; ++i)
            ++gTicks;
    }
};

TEST(StepTimer, TheLongestFrameIsNamedByTheSystemThatTookMostOfIt) {
    struct Case {
        SlowStep::In in;
        const char* system;
    };
    for (Case c : {Case{SlowStep::In::Start, "start"}, Case{SlowStep::In::FixedUpdate, "fixed update"},
                   Case{SlowStep::In::Update, "update"}, Case{SlowStep::In::LateUpdate, "late update"}}) {
        velun::test::EngineFixture f;
        StepTimer& timer = f->stepTimer();
        timer.setClock([] { return gTicks += 1000; }); // every reading moves the clock on a microsecond
        auto* slow = f->world().CreateObject("Slow")->AddComponent<SlowStep>();
        slow->in = c.in;
        f.step(6);
        EXPECT_EQ(StepTimer::name(timer.longestFrameSystem()), std::string(c.system)) << c.system;
        EXPECT_NEAR(timer.longestFrameSystemMs(), 2.0, 0.1) << c.system;
        EXPECT_NEAR(timer.longestMs(timer.longestFrameSystem()), 2.0, 0.1) << c.system;
        EXPECT_GT(timer.longestFrameMs(), timer.longestFrameSystemMs()) << "the other systems count too";
        // A quiet frame: every system's share adds up to the frame, and none is slow.
        double sum = 0;
        for (int i = 0; i < StepTimer::kSystems; ++i) {
            sum += timer.lastMs(static_cast<StepTimer::System>(i));
            EXPECT_LT(timer.lastMs(static_cast<StepTimer::System>(i)), 0.1) << c.system << " " << i;
        }
        EXPECT_DOUBLE_EQ(sum, timer.lastFrameMs()) << c.system;
    }
}

} // namespace
