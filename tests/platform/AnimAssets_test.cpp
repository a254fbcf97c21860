/*
 * Loads animation clips, controllers and timelines through the engine's AnimationSystem. Broken
 * assets must give null plus an error naming the file, the JSON path and the reason; good ones
 * must load and be shared. The error texts name Tint, Probe and StateProbe, which
 * AnimatorPlayback_test.cpp registers. Curve evaluation is tested on its own, with keys built in
 * code and no engine.
 */
#include "AnimTestComponents.h"
#include "support/EngineFixture.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Timeline.h"

#include <gtest/gtest.h>

using namespace engine;
using velun::test::EngineFixture;

namespace {

std::string animationAssets() {
    return std::string(VELUN_TEST_DATA) + "/fixtures/animation";
}

enum class Kind { Clip, Controller, Timeline };

struct BrokenCase {
    Kind kind;
    std::string path;
    std::string error; // one of the errors, in full (a prefix for malformed JSON)
};

class AnimAssetErrors : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(AnimAssetErrors, ReportFileJsonPathAndReasonAndBuildNothing) {
    EngineFixture f(animationAssets());
    const BrokenCase& c = GetParam();
    AnimationSystem& anim = f->animation();
    bool loaded = c.kind == Kind::Clip         ? anim.clip(c.path) != nullptr
                  : c.kind == Kind::Controller ? anim.controller(c.path) != nullptr
                                               : anim.timeline(c.path) != nullptr;
    EXPECT_FALSE(loaded);
    const auto& errors = anim.errors(c.path);
    bool found = false;
    // rfind with position 0 can match only at the start, so this is a prefix test. It lets the
    // Malformed case stop at the opening bracket, before the JSON parser's own wording.
    for (const std::string& e : errors)
        found = found || e.rfind(c.error, 0) == 0;
    EXPECT_TRUE(found) << "got:\n" << ::testing::PrintToString(errors);
    // Asked again, the failure is not parsed or logged a second time.
    if (c.kind == Kind::Controller) anim.controller(c.path);
    // For a controller this counts the lines left by two requests, for a clip or timeline by one.
    // In BrokenClip a line about the clip itself would begin with the clip's path, so it would not
    // be counted.
    size_t logged = 0;
    for (const std::string& line : f->log().lines())
        logged += line.rfind(c.error, 0) == 0;
    EXPECT_EQ(logged, 1u);
}

// Expected errors read file, JSON path, reason, with array elements given by zero-based index:
// /curves/0/keys/1/time is the second key of the first curve. A file that is not found uses the
// root path /. In BrokenClip the clip's own error is repeated in brackets inside the controller's.
INSTANTIATE_TEST_SUITE_P(
    AnimBroken, AnimAssetErrors,
    ::testing::Values(
        BrokenCase{Kind::Controller, "Animations/Broken/BadTransition.controller",
                   "Animations/Broken/BadTransition.controller: /transitions/0/to: no state \"Gone\""},
        BrokenCase{
            Kind::Controller, "Animations/Broken/BadMode.controller",
            "Animations/Broken/BadMode.controller: /transitions/0/conditions/0/mode: mode If does not apply "
            "to the number parameter \"Speed\""},
        BrokenCase{
            Kind::Controller, "Animations/Broken/BadSpeedParameter.controller",
            "Animations/Broken/BadSpeedParameter.controller: /states/0/speedParameter: the speed parameter "
            "\"Speed\" must be a float"},
        BrokenCase{Kind::Controller, "Animations/Broken/BadBehaviour.controller",
                   "Animations/Broken/BadBehaviour.controller: /states/0/behaviours/0/labl: unknown field "
                   "\"labl\" on "
                   "StateProbe"},
        BrokenCase{
            Kind::Controller, "Animations/Broken/BrokenClip.controller",
            "Animations/Broken/BrokenClip.controller: /states/0/clip: clip \"Animations/Broken/BadProperty\" "
            "did not load (Animations/Broken/BadProperty: /curves/0/property: unknown field \"colour\" on "
            "Tint)"},
        BrokenCase{Kind::Clip, "Animations/Broken/BadKeys",
                   "Animations/Broken/BadKeys: /curves/0/keys/1/time: keys must be in time order"},
        BrokenCase{Kind::Clip, "Animations/Broken/Malformed",
                   "Animations/Broken/Malformed: /curves/0: line 2, column 1: invalid JSON ("},
        BrokenCase{Kind::Clip, "Animations/Nowhere", "Animations/Nowhere: /: file not found"},
        BrokenCase{
            Kind::Timeline, "Animations/Broken/BadSignal.timeline",
            "Animations/Broken/BadSignal.timeline: /tracks/0/signals/0/argument: Count needs an argument: an "
            "integer"},
        BrokenCase{
            Kind::Timeline, "Animations/Broken/UnknownOperation.timeline",
            "Animations/Broken/UnknownOperation.timeline: /tracks/0/signals/0/operation: unknown operation "
            "\"Explode\" on Probe"},
        BrokenCase{
            Kind::Timeline, "Animations/Broken/BadTrack.timeline",
            "Animations/Broken/BadTrack.timeline: /tracks/0/clips/0/end: the time lies outside the timeline "
            "(0 to 2.0 s)"}));

TEST(AnimAssets, GoodFilesLoadOnceAndAreShared) {
    EngineFixture f(animationAssets());
    AnimationSystem& anim = f->animation();
    auto ctl = anim.controller("Animations/Door/Door.controller");
    ASSERT_NE(ctl, nullptr);
    EXPECT_EQ(ctl->states.size(), 4u);
    EXPECT_EQ(ctl->states[ctl->defaultState].name, "Idle");
    // The state's clip is the same object a direct load gives.
    EXPECT_EQ(ctl->states[ctl->findState("Open")].clip, anim.clip("Animations/Door/Open"));
    auto clip = anim.clip("Animations/Door/Open");
    // ASSERT ends the test on a wrong count, since events[0] below would read out of bounds on an
    // empty list.
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].time, 0.25f); // sorted by time
    auto tl = anim.timeline("Timelines/Intro");
    ASSERT_NE(tl, nullptr);
    EXPECT_EQ(tl->tracks.size(), 6u);
    std::vector<std::string> errors;
    EXPECT_TRUE(anim.validateTimeline("Timelines/Intro", errors));
    EXPECT_TRUE(errors.empty());
}

TEST(AnimAssets, CurveInterpolation) {
    AnimationCurve curve(1);
    auto key = [](float t, float v, AnimationCurve::Interpolation i, float tangent = 0) {
        AnimationCurve::Key k;
        k.time = t;
        k.value = {v};
        k.inTangent = {tangent};
        k.outTangent = {tangent};
        k.interpolation = i;
        return k;
    };
    // A key's interpolation governs the stretch from it to the next key: Linear from 0 to 1,
    // Constant from 1 to 2, Smooth from 2 to 3.
    curve.addKey(key(0, 0, AnimationCurve::Interpolation::Linear));
    curve.addKey(key(1, 2, AnimationCurve::Interpolation::Constant));
    curve.addKey(key(2, 5, AnimationCurve::Interpolation::Smooth));
    curve.addKey(key(3, 7, AnimationCurve::Interpolation::Linear));
    struct Case {
        float t, v;
    };
    // Times outside the keys take the nearest key's value: -1 gives 0 and 9 gives 7. At 1.5 the
    // Constant key still holds 2, while 2.0 exactly already gives the next key's 5.
    for (Case c :
         {Case{-1, 0}, Case{0.5f, 1}, Case{1.5f, 2}, Case{2.0f, 5}, Case{2.5f, 6}, Case{3, 7}, Case{9, 7}}) {
        float v = 0;
        curve.evaluate(c.t, &v);
        EXPECT_NEAR(v, c.v, 1e-5f) << "at " << c.t;
    }
    // Flat tangents ease: a quarter of the way in time is less than a quarter of the way in value.
    float q = 0;
    // A straight line would give 5.5 here, so the upper bound tells easing from linear. The 2.5
    // case above cannot, because both pass through 6 half way.
    curve.evaluate(2.25f, &q);
    EXPECT_GT(q, 5.0f);
    EXPECT_LT(q, 5.5f);
}

} // namespace
