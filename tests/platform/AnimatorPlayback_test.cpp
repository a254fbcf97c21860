/*
 * Plays fixture controllers on real scene objects and checks poses, state changes, events,
 * blending and logged errors frame by frame. The component types are registered first, so that
 * asset files can refer to their fields and operations by name. Most tests build a door with
 * makeDoor, set parameters or call Play, then advance with step. The door's Probe collects event
 * calls and state enter and exit notes in one list, so comparing marks also checks their order.
 * One step is 1/30 s.
 */
#include "AnimTestComponents.h"
#include "support/EngineFixture.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/data/Registry.h"

#include <gtest/gtest.h>

using namespace engine;
using velun::test::EngineFixture;
using velun::test::Probe;
using velun::test::StateProbe;
using velun::test::Tint;

namespace velun::test {
VELUN_REGISTER_TYPE(Tint, engine::Component) {
    type.field("color", &Tint::color)
        .field("level", &Tint::level)
        .field("amount", &Tint::amount)
        .field("lit", &Tint::lit);
}
// Operations that an animation event or a timeline signal calls by name, covering a string, an
// integer and no argument.
VELUN_REGISTER_TYPE(Probe, engine::Component) {
    type.op("Mark", &Probe::Mark).op("Count", &Probe::Count).op("Hit", &Probe::Hit);
}
// The updates counter is not registered, so an asset can set only the label; a misspelt name such
// as labl is rejected at load.
VELUN_REGISTER_TYPE(StateProbe, engine::AnimatorStateBehaviour) {
    type.field("label", &StateProbe::label);
}
} // namespace velun::test

namespace {

std::string animationAssets() {
    return std::string(VELUN_TEST_DATA) + "/fixtures/animation";
}

// A door with a red panel below it, playing the door controller.
struct Door {
    SceneObject* object;
    Animator* anim;
    // Null when the door is made without a probe.
    Probe* probe;
    Tint* panel;
};

Door makeDoor(Engine& e, const std::string& name = "Door", bool withProbe = true) {
    // Created inactive and activated last, so the components and the controller path are in place
    // before the animator becomes active.
    SceneObject* door = e.world().CreateObject(name, nullptr, false);
    SceneObject* panel = e.world().CreateObject("Panel", &door->transform());
    Tint* tint = panel->AddComponent<Tint>();
    // Red rather than the default white, so a test can see that a curve driving alpha leaves the
    // other channels alone.
    tint->color = {1, 0, 0, 1};
    Probe* probe = withProbe ? door->AddComponent<Probe>() : nullptr;
    Animator* anim = door->AddComponent<Animator>();
    anim->controller = "Animations/Door/Door.controller";
    door->SetActive(true);
    return {door, anim, probe, tint};
}

using Marks = std::vector<std::string>;

TEST(AnimatorPlayback, SpeedMinusOneRunsTheClipBackToItsStartFiringEventsBothWays) {
    EngineFixture f(animationAssets());
    Door d = makeDoor(*f);
    f.step();
    d.anim->Play("Open");
    // 15 frames are 0.5 s of a one second clip that moves x from 0 to 2 and alpha from 1 to 0.
    // Event a lies at 0.25 s, so it has fired and b has not.
    f.step(15); // half way
    EXPECT_NEAR(d.object->transform().localPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(d.panel->color.a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(d.panel->color.r, 1.0f); // only the alpha channel is driven
    EXPECT_FLOAT_EQ(d.panel->color.g, 0.0f);
    EXPECT_EQ(d.probe->marks, (Marks{"enter:idle", "exit:idle", "enter:open", "a"}));

    f.step(20); // past the end: it holds there
    EXPECT_FLOAT_EQ(d.object->transform().localPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(d.panel->color.a, 0.0f);
    EXPECT_FLOAT_EQ(d.anim->normalizedTime(), 1.0f);
    EXPECT_EQ(d.probe->marks.size(), 5u);

    // A negative Speed runs the state's time backwards. 40 frames cover 1.33 s, more than the
    // whole clip, so b and a fire in reverse order and time stops at 0 without leaving the state.
    d.anim->SetFloat("Speed", -1);
    f.step(40); // back past the start: it holds at the start
    EXPECT_FLOAT_EQ(d.object->transform().localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(d.panel->color.a, 1.0f);
    EXPECT_FLOAT_EQ(d.anim->normalizedTime(), 0.0f);
    EXPECT_TRUE(d.anim->IsInState("Open"));
    EXPECT_EQ(d.probe->marks, (Marks{"enter:idle", "exit:idle", "enter:open", "a", "b", "b", "a"}));

    // Forward again from the held start: the marks come once more, never twice at a hold.
    d.anim->SetFloat("Speed", 1);
    f.step(40);
    EXPECT_EQ(d.probe->marks, (Marks{"enter:idle", "exit:idle", "enter:open", "a", "b", "b", "a", "a", "b"}));
}

TEST(AnimatorPlayback, LoopingClipFiresItsEventsOnEveryLoopInBothDirections) {
    EngineFixture f(animationAssets());
    Door d = makeDoor(*f);
    d.anim->Play("Spin");
    f.step(45); // 1.5 s: 0.1, 0.6, then 1.1 after the wrap
    EXPECT_EQ(d.probe->marks, (Marks{"p", "q", "p"}));
    // normalizedTime keeps counting across loops instead of wrapping at 1: 1.5 is half way through
    // the second loop, which matches the 180 degree turn.
    EXPECT_NEAR(d.anim->normalizedTime(), 1.5f, 1e-4f);
    EXPECT_NEAR(d.object->transform().localEulerAngles().z, 180.0f, 0.05f);
    d.probe->marks.clear();
    d.anim->SetFloat("Speed", -1);
    f.step(45); // back through 1.1, the wrap, 0.6 and 0.1
    EXPECT_EQ(d.probe->marks, (Marks{"p", "q", "p"}));
}

TEST(AnimatorPlayback, TriggerIsConsumedByTheTransitionThatUsesIt) {
    EngineFixture f(animationAssets());
    Door d = makeDoor(*f);
    f.step();
    d.anim->SetTrigger("Open");
    // GetBool also reads triggers, which is how the test sees that the transition cleared it.
    EXPECT_TRUE(d.anim->GetBool("Open"));
    f.step();
    EXPECT_TRUE(d.anim->IsInState("Open"));
    EXPECT_FALSE(d.anim->GetBool("Open"));
    f.step(3); // Open -> Idle waits on the same trigger: it must not fire again
    EXPECT_EQ(d.anim->GetCurrentStateName(), "Open");

    d.anim->SetTrigger("Open");
    d.anim->ResetTrigger("Open");
    f.step();
    EXPECT_TRUE(d.anim->IsInState("Open"));
}

TEST(AnimatorPlayback, AnyStateTransitionNeedsAllItsConditionsAndDoesNotRestartItself) {
    EngineFixture f(animationAssets());
    Door d = makeDoor(*f);
    d.anim->SetBool("Interact", true);
    f.step(2);
    EXPECT_TRUE(d.anim->IsInState("Idle")); // Level 2 is not greater than 2
    d.anim->SetInteger("Level", 3);
    f.step();
    EXPECT_TRUE(d.anim->IsInState("Spin"));
    // Ten more frames add 10/30 = 0.33 to the normalised time. Entering the state again each frame
    // would keep it near 0, below the 0.3 bound.
    f.step(10);
    EXPECT_TRUE(d.anim->IsInState("Spin"));
    EXPECT_GT(d.anim->normalizedTime(), 0.3f); // kept playing, not re-entered every frame
}

TEST(AnimatorPlayback, EachAnimatorHasItsOwnStateBehaviours) {
    EngineFixture f(animationAssets());
    Door a = makeDoor(*f, "A");
    Door b = makeDoor(*f, "B");
    f.step();
    a.anim->Play("Open");
    f.step();
    EXPECT_EQ(a.probe->marks, (Marks{"enter:idle", "exit:idle", "enter:open"}));
    EXPECT_EQ(b.probe->marks, (Marks{"enter:idle"}));
    // Playing the state it is in starts it over: it is left and entered again.
    a.anim->Play("Open");
    f.step();
    EXPECT_EQ(a.probe->marks.back(), "enter:open");
    // The restart adds exit:open and enter:open to the three earlier marks. Each play lasts one
    // frame, well short of event a at 0.25 s, so no event mark joins the count.
    EXPECT_EQ(a.probe->marks.size(), 5u);
}

TEST(AnimatorPlayback, DisabledOrFrozenAnimatorDoesNotAdvance) {
    EngineFixture f(animationAssets());
    Door d = makeDoor(*f);
    d.anim->Play("Open");
    d.anim->setEnabled(false);
    f.step(10);
    EXPECT_FLOAT_EQ(d.anim->stateTime(), 0.0f);
    d.anim->setEnabled(true);
    // The ten disabled frames are not caught up: three frames give 3/30 = 0.1 s.
    f.step(3);
    EXPECT_NEAR(d.anim->stateTime(), 0.1f, 1e-5f);
    f->time().setTimeScale(0);
    f.step(10);
    EXPECT_NEAR(d.anim->stateTime(), 0.1f, 1e-5f);
}

TEST(AnimatorPlayback, AnAnimatorInUnscaledTimeRunsWhileTheGameIsPaused) {
    EngineFixture f(animationAssets());
    Door paused = makeDoor(*f, "Paused");
    Door menu = makeDoor(*f, "Menu");
    menu.anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    paused.anim->Play("Open");
    menu.anim->Play("Open");
    f->time().setTimeScale(0);
    f.step(3);
    EXPECT_FLOAT_EQ(paused.anim->stateTime(), 0.0f);
    EXPECT_NEAR(menu.anim->stateTime(), 0.1f, 1e-5f);
    EXPECT_EQ(menu.probe->marks, (Marks{"enter:open"}));
}

TEST(AnimatorPlayback, ActiveFlagCurveSwitchesTheObjectOff) {
    EngineFixture f(animationAssets());
    Door d = makeDoor(*f);
    d.anim->Play("Blink");
    f.step(5);
    EXPECT_TRUE(d.object->activeSelf());
    // Nine frames in all reach 0.3 s; the first five had reached only 0.17 s.
    f.step(4); // past 0.25 s
    EXPECT_FALSE(d.object->activeSelf());
}

TEST(AnimatorPlayback, UnknownNamesAreOneLogLineAndChangeNothing) {
    EngineFixture f(animationAssets());
    Door d = makeDoor(*f, "Door", false);
    f.step();
    d.anim->Play("Nope");
    d.anim->SetFloat("Nothing", 1);
    d.anim->SetFloat("Interact", 1); // a bool
    EXPECT_FALSE(d.anim->GetBool("Missing"));
    auto& log = f->log();
    EXPECT_EQ(log.count("Animator on Door: no state \"Nope\""), 1u);
    EXPECT_EQ(log.count("Animator on Door: no parameter \"Nothing\""), 1u);
    EXPECT_EQ(log.count("Animator on Door: parameter \"Interact\" is a bool, not a float"), 1u);
    EXPECT_EQ(log.count("Animator on Door: no parameter \"Missing\""), 1u);
    EXPECT_TRUE(d.anim->IsInState("Idle"));
    EXPECT_FALSE(d.anim->GetBool("Interact"));

    // Events with no component to take them are reported, one line each time they fire.
    d.anim->Play("Open");
    // 31 frames run past the one second end, so a and b fire once each: two lines.
    f.step(31);
    EXPECT_EQ(log.count("animation event \"Mark\" of Animations/Door/Open has no receiver on Door"), 2u);
}

TEST(AnimatorPlayback, AnimatorWithoutOrWithBrokenControllerIsInert) {
    EngineFixture f(animationAssets());
    SceneObject* o = f->world().CreateObject("Lamp");
    Animator* a = o->AddComponent<Animator>();
    f.step();
    EXPECT_EQ(a->GetCurrentStateName(), "");
    a->controller = "Animations/Broken/BadTransition.controller";
    // Play on a controller that fails to load gives no state, and the error stays at one log line
    // although two frames follow.
    a->Play("Idle");
    f.step(2);
    EXPECT_EQ(a->controllerAsset(), nullptr);
    EXPECT_EQ(
        f->log().count("Animations/Broken/BadTransition.controller: /transitions/0/to: no state \"Gone\""),
        1u);
}

} // namespace

namespace {

TEST(AnimatorPlayback, TransitionBlendsFromThePoseItLeavesAndExitTimeMovesOn) {
    EngineFixture f(animationAssets());
    SceneObject* o = f->world().CreateObject("Slider");
    Animator* a = o->AddComponent<Animator>();
    a->controller = "Animations/Blend.controller";
    f.step();
    a->SetTrigger("Go");
    f.step(); // the blend takes its first frame
    EXPECT_TRUE(a->IsInState("Right"));
    EXPECT_TRUE(a->isBlending());
    // The blend covers x 0 to 10 in 15 equal frames: 1/15 of the way after the first, 8/15 after
    // eight, done after fifteen.
    EXPECT_NEAR(o->transform().localPosition().x, 10.0f / 15, 1e-3f);
    f.step(7);
    EXPECT_NEAR(o->transform().localPosition().x, 80.0f / 15, 1e-3f);
    f.step(7);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 10.0f);
    EXPECT_FALSE(a->isBlending());
    // Time in Right includes the blend: 1 + 7 + 7 + 14 = 29 frames. Two more make 31, past the 30
    // that fill its second, so the exit time moves it to Back.
    f.step(14); // 29 frames into Right's one second
    EXPECT_TRUE(a->IsInState("Right"));
    f.step(2);
    EXPECT_TRUE(a->IsInState("Back"));
}

} // namespace
