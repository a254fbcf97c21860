// Curve and line followers on tests/fixtures/presentation/scenes/Paths.json, at 1/30 s frames.
#include "PresentationFixture.h"
#include "input/InputController.h"
#include "platform/animation/CinematicDirector.h"
#include "presentation/CurveRoute.h"
#include "presentation/FollowCurvePath.h"
#include "presentation/FollowCurvePath_Cinematic.h"
#include "presentation/FollowLinePath.h"
#include "presentation/FollowLinePath_Cinematic.h"
#include "presentation/GoToPosition.h"

namespace {

using presentation_test::Scene;
using Strings = std::vector<std::string>;

// The first path has three curves, and each call plays one. The first two end with the path event,
// the third with the all-paths event in its place. Finishing it also moves currentPath to 1, sets
// currentCurveInPath back to 0 and fills curvesInPath from the next root.
TEST(FollowCurvePath, ThreeCurvesRaisePathDoneTwiceThenAllPathsDoneAndLoadTheNextRoot) {
    Scene s("Paths");
    auto* star = s.get<FollowCurvePath>("Star");
    ASSERT_NE(star, nullptr);
    s.listen("StarPathDone");
    s.listen("StarAllPathsDone");
    for (int curve = 1; curve <= 3; ++curve) {
        // Counted before the call, so an event raised inside the call itself would also be
        // noticed.
        const size_t before = s.events.size();
        star->DoNextCurveInPath();
        ASSERT_GT(s.stepUntil([&] { return s.events.size() > before; }), 0) << "curve " << curve;
    }
    ASSERT_EQ(s.events.size(), 3u);
    // Recorded events read "name@frame". Cutting to the length of the name, 12 or 16 characters,
    // leaves the frame out of the comparison.
    EXPECT_EQ(s.events[0].substr(0, 12), "StarPathDone");
    EXPECT_EQ(s.events[1].substr(0, 12), "StarPathDone");
    EXPECT_EQ(s.events[2].substr(0, 16), "StarAllPathsDone");
    EXPECT_EQ(star->currentPath, 1);
    EXPECT_EQ(star->currentCurveInPath, 0);
    ASSERT_EQ(star->curvesInPath.size(), 1u);
    EXPECT_EQ(star->curvesInPath[0]->name(), "Long");
    // The object ends a little past the last control point, along the cubic.
    EXPECT_NEAR(star->transform().position().x, -1, 0.01);
    EXPECT_NEAR(star->transform().position().y, 0, 0.01);
}

// A segment that is not the curve's last runs at full speed (0.4 a second: 75 steps, the first inside the
// call, and the segment changes a frame after the progress reaches 1); the last one slows
// down from 0.65 on towards 0.01 a second, so it takes several times as long. The event comes on the frame
// after the progress first reaches 1.
TEST(FollowCurvePath, TheLastSegmentSlowsDownAndTheEventFollowsTheFrameThatReachesOne) {
    Scene s("Paths");
    auto* star = s.get<FollowCurvePath>("Star");
    star->currentPath = 1;
    star->Awake(); // reread the roots from the second path, as the end of the first would
    s.listen("StarAllPathsDone");
    star->DoNextCurveInPath();
    const int first = s.stepUntil([&] { return star->currentRoute == 1; });
    EXPECT_NEAR(first, 76, 1);
    EXPECT_FLOAT_EQ(star->speedModifier, 0.4f) << "no slowdown before the last segment";

    // Holds the first frame on which tParam is seen at 1 or more. The test for a negative value
    // keeps later frames from overwriting it.
    long long reachedOne = -1;
    const int second = s.stepUntil([&] {
        if (reachedOne < 0 && star->tParam >= 1) reachedOne = s.frame();
        return !s.events.empty();
    });
    // A segment at full speed takes about 75 frames, so the slowed one must land between 300 and
    // 450.
    EXPECT_GT(second, 4 * 75);
    EXPECT_LT(second, 6 * 75);
    EXPECT_LT(star->speedModifier, 0.02f);
    // The speed approaches its floor of 0.01 from above; the 1e-6 allows for float rounding.
    EXPECT_GE(star->speedModifier, 0.01f - 1e-6f);
    ASSERT_EQ(s.events.size(), 1u);
    EXPECT_EQ(s.events[0], "StarAllPathsDone@" + std::to_string(reachedOne + 1));
}

// The roots are numbered 0 and 1, so 2 lies past the end. Interaction is switched on first,
// because otherwise the final check could pass without the call having done anything.
TEST(FollowCurvePath, ACallAfterTheLastPathOnlyDisablesInteraction) {
    Scene s("Paths");
    auto* star = s.get<FollowCurvePath>("Star");
    star->currentPath = 2;
    star->Awake(); // past the last root: no curves, and one log line
    InputController::Instance->AllowInteraction();
    const engine::Vector3 at = star->transform().position();
    star->DoNextCurveInPath();
    s.step(10);
    EXPECT_FALSE(InputController::Instance->allowInteraction);
    EXPECT_EQ(star->transform().position(), at);
}

// "ToOne" brings tParam to exactly 1: the route advances and tParam returns to 0. "Short" stops at
// 0.999, which leaves the follower on route 0, still enabled and waiting.
TEST(FollowCurvePath_Cinematic, MovesOnOnlyWhenTheDirectorLandsOnExactlyOne) {
    struct Case {
        const char* director;
        int routeAfter;
        bool enabledAfter;
    };
    for (const Case& c : {Case{"ToOne", 1, true}, Case{"Short", 0, true}}) {
        Scene s("Paths");
        auto* star = s.get<FollowCurvePath_Cinematic>("CineStar");
        star->DoNextCurveInPath();
        s.get<engine::CinematicDirector>(c.director)->Play();
        // 45 frames are 1.5 seconds, enough for either director to finish.
        s.step(45);
        EXPECT_EQ(star->currentRoute, c.routeAfter) << c.director;
        EXPECT_EQ(star->enabled(), c.enabledAfter) << c.director;
        if (c.routeAfter == 0) {
            EXPECT_FLOAT_EQ(star->tParam, 0.999f);
            EXPECT_NEAR(star->transform().position().x, -1, 0.01) << "held just short of P3";
        } else {
            EXPECT_EQ(star->tParam, 0.0f);
            EXPECT_NEAR(star->transform().position().x, -1, 1e-5) << "placed on P3 at exactly 1";
        }
    }
}

// Each segment needs its own run of the director. After the second, currentRoute is 2, past the
// last segment, and the component disables itself with the object left on the end point (2, 2).
TEST(FollowCurvePath_Cinematic, SwitchesItselfOffAfterTheCurvesLastSegment) {
    Scene s("Paths");
    auto* star = s.get<FollowCurvePath_Cinematic>("CineStar");
    auto* director = s.get<engine::CinematicDirector>("ToOne");
    star->DoNextCurveInPath();
    director->Play();
    s.step(45);
    director->Play(); // the second segment
    s.step(45);
    EXPECT_EQ(star->currentRoute, 2);
    EXPECT_FALSE(star->enabled());
    EXPECT_NEAR(star->transform().position().x, 2, 1e-5);
    EXPECT_NEAR(star->transform().position().y, 2, 1e-5);
}

// Each call takes the next waypoint and overwrites the goal, so after two calls currentPath is 2
// and the goal is the second one. The first waypoint is given up without an event; a single glide
// serves both calls.
TEST(FollowLinePath, TwoCallsRetargetOneGlideThatWaitsItsDelayAndEventsComeInOrder) {
    Scene s("Paths");
    auto* walker = s.get<FollowLinePath>("Walker");
    s.listen("WalkerLineDone");
    s.listen("WalkerAllLinesDone");
    walker->Trigger_FollowPath(2);
    walker->Trigger_FollowPath(2);
    EXPECT_EQ(walker->currentPath, 2);
    EXPECT_FLOAT_EQ(walker->goalPosition.x, -2);
    // 59 frames are just under the two seconds passed as the delay, which end at frame 60.
    s.step(59);
    EXPECT_EQ(walker->transform().position().x, 0) << "still waiting out the delay";
    const int frames = s.stepUntil([&] { return !s.events.empty(); });
    EXPECT_GT(frames, 10);
    // Arrival means being within 0.05 of the goal, so the object need not stand exactly on -2.
    EXPECT_NEAR(walker->transform().position().x, -2, 0.05 + 1e-6);
    EXPECT_EQ(walker->transform().position().y, -3) << "only x glides";
    EXPECT_FALSE(walker->isItMoving);

    // The last waypoint lies within the tolerance: it is reached in the first frame after the delay.
    walker->Trigger_FollowPath(0);
    s.step(1);
    // The glide to the second waypoint raised the line event and the last waypoint raised the
    // all-lines event, without a line event beside it. That makes two in total.
    ASSERT_EQ(s.events.size(), 2u);
    EXPECT_EQ(s.events[0].substr(0, 14), "WalkerLineDone");
    EXPECT_EQ(s.events[1], "WalkerAllLinesDone@" + std::to_string(s.frame()));
    // All waypoints are handed out: a further call does nothing.
    walker->Trigger_FollowPath(0);
    s.step(5);
    EXPECT_EQ(walker->currentPath, 3);
    EXPECT_EQ(s.events.size(), 2u);
}

} // namespace

namespace {

TEST(PathHelpers, GoToPositionEasesWhileOnAndTheCinematicGliderReportsItsSwitchOff) {
    Scene s("Paths");
    engine::SceneObject* chaser = s.find("Chaser");
    chaser->SetActive(true);
    s.step();
    // The share of the remaining distance covered in one frame: 0.7 a second for the position and
    // 0.25 a second for the scale, at 1/30 s.
    const float k = 0.7f / 30, ks = 0.25f / 30;
    // One frame moves x from 0 by 3 * 0.0233 = 0.07, and y from 4 down by 4 * 0.0233 = 0.093.
    EXPECT_NEAR(chaser->transform().position().x, 3 * k, 1e-5);
    EXPECT_NEAR(chaser->transform().position().y, 4 - 4 * k, 1e-5);
    EXPECT_NEAR(chaser->transform().localScale().x, 1 + 0.8f * ks, 1e-5);
    // Easing leaves about 0.977 of the distance each frame. After 201 frames some 0.9 percent of 3
    // units remains, about 0.026, inside the tolerance.
    s.step(200);
    EXPECT_NEAR(chaser->transform().position().x, 3, 0.05);
    chaser->SetActive(false);
    const engine::Vector3 at = chaser->transform().position();
    chaser->SetActive(true);
    // The object stays active and just this component is off, so standing still is due to the
    // component's switch.
    chaser->GetComponent<GoToPosition>()->setEnabled(false);
    s.step(10);
    EXPECT_EQ(chaser->transform().position(), at) << "switched off, it stays";

    s.listen("GliderLineDone");
    engine::SceneObject* glider = s.find("Glider");
    glider->SetActive(true);
    s.step(60);
    EXPECT_NEAR(glider->transform().position().x, -2, 0.05 + 1e-5);
    EXPECT_EQ(glider->transform().position().y, 3);
    EXPECT_TRUE(s.events.empty());
    // The glider has already arrived without raising anything. The event comes inside this call,
    // which is why it carries the current frame with no step in between.
    glider->GetComponent<FollowLinePath_Cinematic>()->setEnabled(false);
    EXPECT_EQ(s.events, Strings{"GliderLineDone@" + std::to_string(s.frame())});
}

// Dots stand 0.05 apart in the curve parameter, so index 10 is the middle. Both 20 and 21 dots
// pass, depending on whether the end point gets one.
TEST(CurveRoute, DotsRunAlongTheSegmentFromItsStart) {
    Scene s("Paths");
    std::vector<engine::Vector2> dots;
    s.get<CurveRoute>("Route")->DotPositions(dots);
    ASSERT_GE(dots.size(), 20u);
    EXPECT_LE(dots.size(), 21u);
    EXPECT_EQ(dots.front(), engine::Vector2(-4, 2));
    EXPECT_NEAR(dots[10].x, -2.5f, 1e-4) << "halfway along a symmetric segment";
    EXPECT_NEAR(dots[10].y, 2.75f, 1e-4);
}

} // namespace
