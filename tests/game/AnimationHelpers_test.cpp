// State behaviours, the animation controller, the sprite fades and the failed-drag feedbacks, on the
// tests/fixtures/presentation scenes at 1/30 s frames.
#include "PresentationFixture.h"
#include "input/InputController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/ABC_DisappearAndResetPosition.h"
#include "presentation/ABC_VerticalFail.h"
#include "presentation/AnimationController.h"
#include "presentation/AppearOpacity.h"
#include "presentation/ChangeAnimatorVariable.h"
#include "presentation/DisappearOpacity.h"
#include "support/TestComponents.h"

#include <algorithm>
#include <set>

namespace {

using presentation_test::Scene;
using Strings = std::vector<std::string>;

// Matches part of a line anywhere in the log, so it shows that something was written but not when
// or how often.
bool logged(engine::Engine& e, const std::string& part) {
    const auto& lines = e.log().lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST(ChangeAnimatorVariable, IntOperationsTruncateTowardZeroAndSkipADivisionByZero) {
    struct Case {
        OperationType op;
        int current, operand;
        bool applied;
        int result;
    };
    // The division rows cover all four sign pairs. -7 / 2 is -3.5 and must give -3, where rounding
    // down would give -4.
    const Case cases[] = {
        {OperationType::Set, 4, 9, true, 9},   {OperationType::Add, 4, -9, true, -5},
        {OperationType::Sub, 4, 9, true, -5},  {OperationType::Mult, -4, 3, true, -12},
        {OperationType::Div, 7, 2, true, 3},   {OperationType::Div, -7, 2, true, -3},
        {OperationType::Div, 7, -2, true, -3}, {OperationType::Div, -7, -2, true, 3},
        {OperationType::Div, 7, 0, false, 0},
    };
    for (const Case& c : cases) {
        int out = 0;
        EXPECT_EQ(ChangeAnimatorVariable::Apply(c.op, c.current, c.operand, out), c.applied)
            << static_cast<int>(c.op) << " " << c.current << " " << c.operand;
        // What out holds after a refused operation is not checked, so the result of 0 in the last
        // row is only a filler.
        if (c.applied) {
            EXPECT_EQ(out, c.result) << c.current << " op " << c.operand;
        }
    }
}

TEST(ChangeAnimatorVariable, ActsOnEnterOrExitAsAuthoredAndCallsOperationsByName) {
    Scene s("Animators");
    auto* anim = s.get<engine::Animator>("Calc");
    // Cleared first, because the count of "calc:Ping" below must be exactly one for this scene.
    velun::test::trace().clear();
    s.step();
    anim->Play("Calc");
    s.step();
    EXPECT_EQ(anim->GetInteger("N"), -3) << "7 / -2 truncates toward zero";
    EXPECT_EQ(anim->GetInteger("Z"), 5) << "a division by zero is skipped";
    EXPECT_TRUE(logged(*s.engine, "\"Z\" divided by zero"));
    EXPECT_TRUE(anim->GetBool("Go"));
    EXPECT_FLOAT_EQ(anim->GetFloat("F"), 1.5f) << "the exit behaviour waits for the exit";
    EXPECT_FALSE(anim->GetBool("Flag"));
    EXPECT_EQ(std::count(velun::test::trace().begin(), velun::test::trace().end(), "calc:Ping"), 1);
    EXPECT_TRUE(logged(*s.engine, "no component has \"Nobody\""));

    // Playing another state is what makes the animator leave "Calc", so the changes to "F" and
    // "Flag" after this point come from the exit behaviours.
    anim->Play("Idle");
    s.step();
    EXPECT_FLOAT_EQ(anim->GetFloat("F"), 3);
    EXPECT_TRUE(anim->GetBool("Flag"));
    EXPECT_EQ(anim->GetInteger("N"), -3) << "the enter behaviour does not act on leaving";
}

TEST(RandomInt, DrawsTheWholeRangeOnEnteringAndOneLessOnLeaving) {
    Scene s("Animators");
    auto* anim = s.get<engine::Animator>("Calc");
    std::set<int> entering, leaving;
    // Sixty rounds make a missed value very unlikely: with even, independent draws from three
    // values, the chance that one never comes up is below 3 × (2/3)^60, less than one in ten
    // thousand million.
    for (int i = 0; i < 60; ++i) {
        anim->Play("RollIn");
        s.step();
        entering.insert(anim->GetInteger("Pick"));
        anim->Play("RollOut");
        s.step();
        anim->Play("Idle");
        s.step();
        // Read only after "Idle" has been entered, since this draw happens on leaving "RollOut";
        // any earlier, "Pick" would still hold the draw made on entering "RollIn".
        leaving.insert(anim->GetInteger("Pick"));
    }
    EXPECT_EQ(entering, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(leaving, (std::set<int>{1, 2}));
}

TEST(AnimationController, BackwardsPlayAndItsStopOnlyActWhilePlayingBackwards) {
    Scene s("Animators");
    s.step();
    auto* ac = s.get<AnimationController>("Calc");
    auto* anim = s.get<engine::Animator>("Calc");
    ac->StopAnimationBackwards_PlayOtherAnimation("Other");
    EXPECT_EQ(anim->GetCurrentStateName(), "Idle") << "\"Speed\" 1 changes nothing";
    ac->PlayAnimationBackwards();
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), -0.8f);
    // The same call that did nothing at speed 1 now both changes the state and sets "Speed" back
    // to 1, because the speed is negative.
    ac->StopAnimationBackwards_PlayOtherAnimation("Other");
    EXPECT_EQ(anim->GetCurrentStateName(), "Other");
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 1);

    // Gives a known starting point, so the false below must come from BlockInputInteraction and
    // not from an earlier state.
    InputController::Instance->AllowInteraction();
    ac->BlockInputInteraction();
    EXPECT_FALSE(InputController::Instance->allowInteraction);
    ac->AllowInputInteraction();
    EXPECT_TRUE(InputController::Instance->allowInteraction);
}

// Slot 0 holds an object with an animator, slot 1 is empty, 2 and -1 lie outside the list: every
// operation acts on slot 0 and logs the others without touching anything.
TEST(AnimationController, EveryExternalOperationChecksItsIndex) {
    using Op = void (AnimationController::*)(int);
    // done tells whether the operation's effect can be seen on the object or its animator. It must
    // be false after the bad indexes and true after index 0, so a check that held from the
    // beginning would fail the test.
    struct Case {
        const char* name;
        Op op;
        std::function<bool(engine::SceneObject&, engine::Animator&)> done;
    };
    const Case cases[] = {
        {"Desactivate", &AnimationController::Desactivate_ExternalSceneObject,
         [](engine::SceneObject& o, engine::Animator&) { return !o.activeSelf(); }},
        {"DoExternalEvent", &AnimationController::DoExternalEvent_ExternalSceneObject,
         [](engine::SceneObject&, engine::Animator& a) { return a.GetBool("DoExternalEvent"); }},
        {"StopInteraction", &AnimationController::StopInteraction_ExternalSceneObject,
         [](engine::SceneObject&, engine::Animator& a) { return !a.GetBool("Interact"); }},
        {"DoAction", &AnimationController::DoAction_ExternalSceneObject,
         [](engine::SceneObject&, engine::Animator& a) { return a.GetBool("Action"); }},
        {"ReturnToIdle", &AnimationController::ReturnToIdle_ExternalSceneObject,
         [](engine::SceneObject&, engine::Animator& a) { return a.GetBool("ReturnToIdle"); }},
        {"PlayDisappear", &AnimationController::PlayDisappearAnimation_ExternalSceneObject,
         [](engine::SceneObject&, engine::Animator& a) { return a.IsInState("Disappear"); }},
        {"PlayDialogDisappear", &AnimationController::PlayDialogDisappearAnimation_ExternalSceneObject,
         [](engine::SceneObject&, engine::Animator& a) { return a.IsInState("DialogDisappear"); }},
    };
    for (const Case& c : cases) {
        // Each operation gets a fresh scene, since a trigger or state left by one could make
        // another's check come out true.
        Scene s("Animators");
        s.step();
        auto* ac = s.get<AnimationController>("Calc");
        engine::SceneObject& other = *s.find("Other");
        engine::Animator& anim = *other.GetComponent<engine::Animator>();
        // Taken after the first step, so that lines logged while the scene starts are not counted
        // among the three expected ones.
        const size_t before = s.engine->log().lines().size();
        for (int bad : {1, 2, -1})
            (ac->*c.op)(bad);
        EXPECT_EQ(s.engine->log().lines().size(), before + 3) << c.name << ": one line per bad index";
        EXPECT_FALSE(c.done(other, anim)) << c.name << " acted on a bad index";
        (ac->*c.op)(0);
        EXPECT_TRUE(c.done(other, anim)) << c.name;
    }
    // Activate is tested apart from the table because its object has to be switched off
    // beforehand, while the other operations begin with it active.
    Scene s("Animators");
    auto* ac = s.get<AnimationController>("Calc");
    s.find("Other")->SetActive(false);
    ac->Activate_ExternalSceneObject(7);
    ac->Activate_ExternalSceneObject(0);
    EXPECT_TRUE(s.find("Other")->activeSelf());
}

// Authored at alpha 1 with the doubled rate of a 30 fps target: 0.01 a frame from 0, "AppearDone" once on
// the frame that starts at 0.95 or more, and the component goes once past the goal.
TEST(AppearOpacity, FadesInOverAHundredFramesAndRaisesAppearDoneOnce) {
    Scene s("Fades");
    auto* fade = s.get<AppearOpacity>("LighLamp");
    auto* sprite = s.get<engine::SpriteRenderer>("LighLamp");
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->goal_opacity, 1);
    EXPECT_FLOAT_EQ(fade->factor_opacity, 0.01f);
    s.listen("LighLampAppearDone");
    float alphaBeforeEvent = -1;
    // The component is looked up anew each frame, as it removes itself when done and the pointer
    // held in fade is then no longer valid.
    const int frames = s.stepUntil([&] {
        // Stops changing once the event has arrived, so it keeps the alpha that the raising frame
        // started from.
        if (s.events.empty()) alphaBeforeEvent = sprite->color.a;
        return s.get<AppearOpacity>("LighLamp") == nullptr;
    });
    // 100 steps of 0.01 reach 1 and one more goes past it, which makes 101; the tolerance of 2
    // allows for rounding in the repeated sums.
    EXPECT_NEAR(frames, 101, 2);
    ASSERT_EQ(s.events.size(), 1u);
    // The added 1e-4 allows for 95 additions of 0.01 ending a hair below 0.95.
    EXPECT_GE(alphaBeforeEvent + 1e-4f, 0.95f);
    EXPECT_LT(alphaBeforeEvent, 0.96f);
    // One step past the goal is 1.01, and the upper bound leaves 0.001 for rounding.
    EXPECT_GT(sprite->color.a, 1);
    EXPECT_LT(sprite->color.a, 1.011f);
    EXPECT_EQ(sprite->color.r, 1) << "the colour is kept";
}

// Kept as the game always did it: every switch-on at a 30 fps target doubles the rate again.
TEST(DisappearOpacity, DoublesItsRateAtEverySwitchOnAndStartsInTheSameFrameWhenAlreadySet) {
    Scene s("Fades");
    auto* fade = s.get<DisappearOpacity>("Smoke");
    engine::SceneObject* smoke = s.find("Smoke");
    EXPECT_FLOAT_EQ(fade->vel, 0.05f);
    // Switching off does not restore the rate, so it runs 0.05, 0.1, 0.2, 0.4.
    for (float expected : {0.1f, 0.2f, 0.4f}) {
        smoke->SetActive(true);
        EXPECT_FLOAT_EQ(fade->vel, expected);
        smoke->SetActive(false);
    }
    // Set back by hand, because the next switch-on would otherwise double 0.4 to 0.8 and the fade
    // would be over in two frames.
    fade->vel = 0.05f;
    s.listen("SmokeDisappDone");
    smoke->SetActive(true); // 0.1 a frame
    s.step();
    EXPECT_FLOAT_EQ(s.get<engine::SpriteRenderer>("Smoke")->color.a, 0.9f) << "fading from the first frame";
    // Nine more steps of 0.1 take the alpha from 0.9 to 0, and the tolerance covers the frame in
    // which the object goes. It is looked up by name because it no longer exists at the end.
    const int frames = s.stepUntil([&] { return s.find("Smoke") == nullptr; });
    EXPECT_EQ(s.events.size(), 1u);
    EXPECT_NEAR(frames, 10, 1);
}

TEST(ABC_DisappearAndResetPosition, FadesOutGoesBackAndFadesInWithTheColliderOff) {
    Scene s("Fades");
    auto* abc = s.get<ABC_DisappearAndResetPosition>("Piece");
    auto* sprite = s.get<engine::SpriteRenderer>("Piece");
    auto* coll = s.get<engine::Collider2D>("Piece");
    s.step();
    // Moved only after the first step, so the place it has to return to is the one it had before
    // this move.
    abc->transform().setPosition({-3, -3, 0});
    abc->DoAnimationByCode();
    std::vector<float> alphas;
    bool movedBackWhileHidden = false;
    const int frames = s.stepUntil([&] {
        alphas.push_back(sprite->color.a);
        // One fading step is 0.05, so this catches the jump back to x = 2 only while the piece is
        // at most one step from transparent.
        if (abc->transform().position().x == 2 && sprite->color.a <= 0.05f) movedBackWhileHidden = true;
        return coll->enabled();
    });
    // One step a frame: 20 down to transparent (the first inside the call) and 20 up to opaque.
    EXPECT_EQ(frames, 40);
    EXPECT_TRUE(movedBackWhileHidden);
    EXPECT_EQ(abc->transform().position(), engine::Vector3(2, 1, 0));
    // Two steps are done by the first sample, one in the call and one in the first frame: 1 - 2 ×
    // 0.05 = 0.9.
    EXPECT_NEAR(alphas.front(), 0.9f, 1e-4) << "the first step came with the call";
    EXPECT_NEAR(*std::min_element(alphas.begin(), alphas.end()), 0, 0.051f);
    EXPECT_NEAR(sprite->color.a, 1, 0.051f);
}

TEST(ABC_VerticalFail, RisesPastTheLimitInDoubledStepsThenSinksJustBelowTheStart) {
    Scene s("Fades");
    auto* abc = s.get<ABC_VerticalFail>("Hop");
    EXPECT_FLOAT_EQ(abc->speed, 0.05f);
    s.step();
    abc->DoAnimationByCode();
    std::vector<float> ys{abc->transform().position().y};
    // Two equal heights in a row mean that the movement has ended. At least three samples are
    // required, so a first frame without movement does not stop the wait.
    s.stepUntil([&] {
        ys.push_back(abc->transform().position().y);
        return ys.size() > 2 && ys[ys.size() - 1] == ys[ys.size() - 2];
    });
    const float top = *std::max_element(ys.begin(), ys.end());
    // The turn comes only after a step has passed 1.2, so the top lies at most one step of 0.05
    // above it. The end works the same way below the start, between 0.95 and 1.
    EXPECT_GT(top, 1.2f);
    EXPECT_LT(top, 1.2f + 0.05f + 1e-5f);
    EXPECT_LT(ys.back(), 1);
    EXPECT_GT(ys.back(), 1 - 0.05f - 1e-5f);
    EXPECT_TRUE(abc->hasPointABeenReached);
    // The last pair is left out: it is the two equal samples that ended the wait, so its
    // difference is 0 and not 0.05.
    for (size_t i = 1; i + 1 < ys.size(); ++i)
        EXPECT_NEAR(std::abs(ys[i] - ys[i - 1]), 0.05f, 1e-5) << i;

    // Broken off mid-rise, it stays where it is.
    abc->DoAnimationByCode();
    // Two frames at 0.05 a step are too few to climb from just below 1 to 1.2, so the stop falls
    // within the rise.
    s.step(2);
    abc->StopAnimationByCode();
    const float at = abc->transform().position().y;
    s.step(5);
    EXPECT_EQ(abc->transform().position().y, at);
}

} // namespace
