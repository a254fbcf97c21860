/*
 * Drives two wheels of the Wheels scene with a finger circling their centres, and checks how far
 * they turn, when a limited turn completes and how a released wheel springs back. Circling
 * converts a running angle into touch positions, one frame a step, and turnOf reads the resulting
 * turn. Completions and relayed steps appear as "rotate:" entries in the stage's trace, while the
 * inertia list shows whether a wheel is still springing back. The last test swaps the finger for
 * generated gestures and checks that the rotations stay finite.
 */
#include "InteractFixture.h"
#include "input/IC_Rotate.h"
#include "platform/animation/Animator.h"
#include "platform/input/Monkey.h"

#include <gtest/gtest.h>

#include <cmath>

using interact_test::Scene;

namespace {

constexpr float kDeg = 3.14159265f / 180;

// The object's turn about the view axis, in degrees from -180 to 180.
float turnOf(IC_Rotate* r) {
    // A single subtraction is enough for an Euler angle between 0 and 360: 200 becomes -160, while
    // 180 itself stays positive.
    float z = r->transform().eulerAngles().z;
    return z > 180 ? z - 360 : z;
}

// A finger on a circle around a fixed centre. The press lands at +x whatever the angle says, so it
// has to come before the first turn; a later press would make the finger jump.
struct Circling {
    Scene& s;
    engine::Vector3 centre;
    float radius = 1;
    float angle = 0; // degrees, counter-clockwise from +x
    void press() { s.down(centre.x + radius, centre.y); }
    // One frame, the finger moved on by `step` degrees.
    void turn(float step) {
        angle += step;
        s.move(centre.x + radius * std::cos(angle * kDeg), centre.y + radius * std::sin(angle * kDeg));
    }
    void release() {
        s.up(centre.x + radius * std::cos(angle * kDeg), centre.y + radius * std::sin(angle * kDeg));
    }
};

} // namespace

TEST(Rotate, AngleBetweenPointsIsCounterClockwiseFromPlusX) {
    struct Case {
        float x, y, expected;
    };
    // The angle runs from 0 up to 360, so (1, -1) gives 315 and not -45. Two equal points have no
    // direction and give 0.
    const Case cases[] = {{1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, -1, 315}, {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(IC_Rotate::angleBetweenPoints({0, 0}, {c.x, c.y}), c.expected, 1e-3) << c.x << "," << c.y;
}

TEST(Rotate, TheWheelFollowsTheFingerAtMostFiveDegreesAFrame) {
    struct Case {
        float fingerStep, turnPerFrame;
    };
    const Case cases[] = {{30, 5}, {-30, -5}, {3, 3}, {-2, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fingerStep);
        Scene s("Wheels");
        auto* wheel = s.get<IC_Rotate>("Wheel");
        Circling finger{s, wheel->transform().position()};
        finger.press();
        for (int i = 1; i <= 4; ++i) {
            finger.turn(c.fingerStep);
            // The cap applies to each frame separately: with 30 degree steps the finger is at 120
            // after four frames and the wheel at 20.
            EXPECT_NEAR(turnOf(wheel), i * c.turnPerFrame, 1e-3);
        }
        EXPECT_TRUE(wheel->isRotating);
        finger.release();
    }
}

TEST(Rotate, ALimitedTurnCompletesOncePastTheThresholdEitherWay) {
    struct Case {
        float step;
        const char* side;
    };
    for (const Case& c : {Case{5, "RotateLeft"}, Case{-5, "RotateRight"}}) {
        SCOPED_TRACE(c.side);
        Scene s("Wheels");
        auto* wheel = s.get<IC_Rotate>("Wheel");
        Circling finger{s, wheel->transform().position()};
        finger.press();
        for (int i = 0; i < 21; ++i)
            finger.turn(c.step);
        // 105 degrees: the quaternion's z is sin(52.5) = 0.793, under 0.8.
        EXPECT_TRUE(wheel->Interacting());
        EXPECT_EQ(s.stage->count("rotate:"), 0);
        finger.turn(c.step); // 110 degrees: sin(55) = 0.819
        EXPECT_FALSE(wheel->Interacting()) << "the completion releases it at once";
        EXPECT_EQ(s.stage->trace, std::vector<std::string>{"rotate:Wheel"});
        EXPECT_EQ(wheel->Anim()->GetCurrentStateName(), c.side);
        // The finger goes on for another 50 degrees, but the completed wheel must stay at 110 and
        // report nothing more.
        for (int i = 0; i < 10; ++i)
            finger.turn(c.step);
        EXPECT_EQ(s.stage->count("rotate:"), 1) << "exactly once per press";
        EXPECT_NEAR(std::fabs(turnOf(wheel)), 110, 1e-2);
        // The touch end releases it a second time; that release springs it back.
        finger.release();
        EXPECT_TRUE(s.onInertiaList(wheel));
    }
}

TEST(Rotate, AReleasedWheelSpringsBackToWithinTheTolerance) {
    Scene s("Wheels");
    auto* wheel = s.get<IC_Rotate>("Wheel");
    Circling finger{s, wheel->transform().position()};
    finger.press();
    // Twelve steps make 60 degrees, where the quaternion's z is sin(30) = 0.5. That is short of
    // the 0.8 that completes the turn, so the wheel is still held when the finger lifts.
    for (int i = 0; i < 12; ++i)
        finger.turn(5);
    EXPECT_NEAR(turnOf(wheel), 60, 1e-2);
    finger.release();
    float previous = turnOf(wheel);
    EXPECT_LT(previous, 60) << "the first step runs at release";
    // The wheel leaves the inertia list once it has settled. The limit of 300 frames ends the loop
    // if it never does, and the check after it then fails.
    for (int i = 0; i < 300 && s.onInertiaList(wheel); ++i) {
        s.step();
        EXPECT_LE(turnOf(wheel), previous);
        previous = turnOf(wheel);
    }
    EXPECT_FALSE(s.onInertiaList(wheel));
    EXPECT_LE(turnOf(wheel), 5.74f);
    EXPECT_GT(turnOf(wheel), 4) << "it stops as soon as it is within tolerance";
}

TEST(Rotate, TheDialRelaysEveryTurningStepAndStopsRotatingAfter21StillFrames) {
    Scene s("Wheels");
    auto* dial = s.get<IC_Rotate>("Dial");
    Circling finger{s, dial->transform().position()};
    finger.press();
    for (int i = 0; i < 40; ++i)
        finger.turn(5);
    EXPECT_EQ(s.stage->count("rotate:Dial"), 40) << "never completes, relays every step";
    EXPECT_NEAR(turnOf(dial), -160, 1e-2); // 200 degrees counter-clockwise
    s.step(20);
    EXPECT_TRUE(dial->isRotating);
    s.step();
    EXPECT_FALSE(dial->isRotating) << "the 21st still frame";
    EXPECT_TRUE(dial->Interacting());
    EXPECT_EQ(s.stage->count("rotate:Dial"), 40) << "still frames relay nothing";
    finger.release();
    EXPECT_TRUE(s.onInertiaList(dial));
}

TEST(Rotate, WithCanRotateOffTheHoldTurnsNothingButReleaseStillSpringsBack) {
    Scene s("Wheels");
    auto* wheel = s.get<IC_Rotate>("Wheel");
    wheel->CanRotate(false);
    // A starting turn of 30 gives the release something to spring back from, since the hold itself
    // may not turn the wheel.
    wheel->transform().setEulerAngles({0, 0, 30});
    Circling finger{s, wheel->transform().position()};
    finger.press();
    EXPECT_TRUE(wheel->Interacting());
    finger.turn(5);
    EXPECT_NEAR(turnOf(wheel), 30, 1e-3);
    finger.release();
    EXPECT_FALSE(wheel->Interacting());
    EXPECT_LT(turnOf(wheel), 30);
}

// Random taps, drags, swipes and circles over both wheels: nothing breaks (run under the sanitizers too).
TEST(Rotate, ThreeThousandMonkeyGesturesOverTheWheels) {
    Scene s("Wheels");
    engine::Monkey monkey(*s.engine, 3000, 7);
    long long frames = 0;
    // The frame limit keeps a stalled run from hanging the test; the check on finished() then
    // reports it.
    while (!monkey.finished() && frames < 2'000'000) {
        monkey.beforeFrame();
        s.step();
        ++frames;
    }
    EXPECT_TRUE(monkey.finished());
    EXPECT_EQ(monkey.gesturesPlayed(), 3000);
    EXPECT_GT(frames, 3000);
    EXPECT_GT(s.stage->count("rotate:Dial"), 0) << "the gestures reached the dial";
    for (const char* name : {"Wheel", "Dial"}) {
        float z = s.get<IC_Rotate>(name)->transform().rotation().z;
        EXPECT_TRUE(std::isfinite(z)) << name;
    }
}
