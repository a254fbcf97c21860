/*
 * Drives touches through the engine and checks what reaches the stage and the event listeners. The
 * fixture loads a small scene, allows interaction and gathers stage callbacks and Begin events
 * into one trace, so a comparison covers both what was raised and its order. Tests place or move a
 * finger, step a frame, then read the controller's phase and selected object. Others call
 * interactables and relays directly, or build a bare world, to cover refused presses, absent
 * managers and the list of interactables that go on after release. The last one plays a tap from a
 * script.
 */
#include "SpineFixture.h"
#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/StageBaseController.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/ObjectController.h"
#include "platform/core/Log.h"
#include "platform/core/Predicates.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/input/Input.h"
#include "platform/input/InputPlayer.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A stage that writes down the callbacks it receives.
class SpyStage : public StageBaseController {
public:
    // Borrowed from the fixture and null until it is attached, so callbacks that arrive while the
    // scene loads are dropped.
    std::vector<std::string>* trace = nullptr;
    void Click_DoAction(InteractableController* ic) override {
        // A click without an interactable is written as "click:null", so it shows up in a
        // comparison instead of being dereferenced.
        if (trace) trace->push_back("click:" + (ic ? ic->obj_name : std::string("null")));
    }
    void Swipe_DoAction(IC_Swipe*) override {
        if (trace) trace->push_back("swipe");
    }
};
VELUN_REGISTER_TYPE(SpyStage, StageBaseController) {}

namespace {

// 1280 x 720 with an orthographic size of 5: 72 pixels a unit, the world origin at the screen's centre.
engine::Vector2 screenOf(float x, float y) {
    // The scale is 720 / (2 * 5) = 72. For example, (0.75, 0) becomes (640 + 54, 360) = (694,
    // 360).
    return {640 + 72 * x, 360 + 72 * y};
}

struct Touch : spine_test::Spine {
    Touch() {
        // The load has to come first: the stage and the controller read below are the ones this
        // scene creates.
        EXPECT_TRUE(engine->scenes().LoadSceneNow("Touch"));
        stage = dynamic_cast<SpyStage*>(StageBaseController::Instance.get());
        EXPECT_NE(stage, nullptr);
        if (stage) stage->trace = &trace;
        input = InputController::Instance.get();
        // "Hidden" is listened to as well, so that a press reaching it would appear as an extra
        // entry in a trace.
        for (const char* name : {"Front", "Back", "Hidden"})
            EventManager::StartListening(name, EventKey_IC::Begin, EventListener([this, name] {
                                             trace.push_back(std::string("event:") + name + "Begin");
                                         }));
        // Tests start with interaction allowed and one frame already run.
        input->AllowInteraction();
        step();
    }
    InteractableController* ic(const char* name) {
        return engine->world().Find(name)->GetComponent<InteractableController>();
    }
    // Press and release are played in separate frames, so the controller sees the finger down
    // before it sees it gone.
    void tap(engine::Vector2 p, int finger = 0) {
        engine->input().fingerDown(finger, p);
        step();
        engine->input().fingerUp(finger, p);
        step();
    }
    SpyStage* stage = nullptr;
    InputController* input = nullptr;
    std::vector<std::string> trace;
};

TEST(InputController, ATapPressesTheNearerInteractableThenRaisesItsBegin) {
    Touch t;
    t->input().fingerDown(0, screenOf(0, 0));
    t.step();
    EXPECT_EQ(t.input->currentInputPhase, InputPhase::Held);
    EXPECT_EQ(t.input->currentObjectSelected.get(), t.ic("Front"));
    EXPECT_TRUE(t.ic("Front")->Interacting());
    // Comparing the whole vector pins the order too: the stage hears the click before the event
    // listeners hear Begin.
    EXPECT_EQ(t.trace, (std::vector<std::string>{"click:Front", "event:FrontBegin"}));
    t->input().fingerUp(0, screenOf(0, 0));
    t.step();
    EXPECT_FALSE(t.ic("Front")->Interacting());
    EXPECT_EQ(t.input->currentInputPhase, InputPhase::None);
    EXPECT_FALSE(t.input->currentObjectSelected);
    // Beside the front one, the back one is under the finger.
    t.trace.clear();
    t.tap(screenOf(0.75f, 0));
    EXPECT_EQ(t.trace, (std::vector<std::string>{"click:Back", "event:BackBegin"}));
}

// With panning and cutting both off, a touch on the decoration selects nothing and leaves the
// phase at None, although the hit itself is recorded. The later parts switch the two modes on to
// see which phase the same kind of touch then gets.
TEST(InputController, ADecorationInFrontBlocksAndLetsTheTouchPan) {
    Touch t;
    t->input().fingerDown(0, screenOf(3, 0));
    t.step();
    EXPECT_TRUE(t.trace.empty());
    EXPECT_EQ(t.input->currentInputPhase, InputPhase::None);
    EXPECT_TRUE(t.input->hit) << "the decoration was hit";
    t->input().fingerUp(0, screenOf(3, 0));
    t.step();

    t.input->allowPaneo = true;
    t.input->allowNinjaCut = true; // panning wins over cutting
    t->input().fingerDown(0, screenOf(3, 0));
    t.step();
    EXPECT_EQ(t.input->currentInputPhase, InputPhase::Pan);
    EXPECT_TRUE(t.trace.empty());
    t->input().fingerUp(0, screenOf(3, 0));
    t.step();
    EXPECT_EQ(t.input->currentInputPhase, InputPhase::None);

    // allowNinjaCut is still true from above, so with panning off a touch at x = -3 now starts a
    // cut.
    t.input->allowPaneo = false;
    t->input().fingerDown(0, screenOf(-3, 0));
    t.step();
    EXPECT_EQ(t.input->currentInputPhase, InputPhase::NinjaCut);
}

TEST(InputController, OnlyTheFirstFingerCounts) {
    Touch t;
    // Finger 0 goes down first, away from the interactables, and stays down. Finger 1 then lands
    // where a lone finger would press Front, and two frames pass without a press.
    t->input().fingerDown(0, screenOf(-3, 0));
    t.step();
    t->input().fingerDown(1, screenOf(0, 0));
    t.step(2);
    EXPECT_TRUE(t.trace.empty());
    EXPECT_FALSE(t.input->currentObjectSelected);
}

TEST(InputController, ATouchStaysWithItsInteractableWhenItMovesOff) {
    Touch t;
    t->input().fingerDown(0, screenOf(0, 0));
    t.step();
    // The finger leaves Front without being lifted. The selection must hold, while the hit
    // position follows the finger in x and keeps Front's depth of -1 in z.
    t->input().fingerMove(0, screenOf(-3, 2));
    t.step();
    EXPECT_EQ(t.input->currentObjectSelected.get(), t.ic("Front"));
    EXPECT_EQ(t.input->currentInputPhase, InputPhase::Held);
    EXPECT_FLOAT_EQ(t.input->cursorHitPosition.x, -3);
    EXPECT_FLOAT_EQ(t.input->cursorHitPosition.z, -1) << "at the selected object's depth";
}

TEST(InputController, DisablingWhileHeldReleasesOnTheNextFrame) {
    Touch t;
    t->input().fingerDown(0, screenOf(0, 0));
    t.step();
    ASSERT_TRUE(t.ic("Front")->Interacting());
    EXPECT_TRUE(t->predicates().test("interaction allowed"));
    // The finger stays down throughout, so the release seen below comes from the disable and not
    // from a lifted touch. The predicate changes at once; the interactable is let go when the
    // controller next runs.
    t.input->DisableInteraction();
    EXPECT_FALSE(t->predicates().test("interaction allowed"));
    EXPECT_TRUE(t.ic("Front")->Interacting()) << "not before the controller's next frame";
    t.step();
    EXPECT_FALSE(t.ic("Front")->Interacting());
    EXPECT_EQ(t.input->currentInputPhase, InputPhase::None);
    EXPECT_FALSE(t.input->currentObjectSelected);
    EXPECT_EQ(LevelManager::Instance->controlType, ControlType::Touch) << "the control state was copied";
}

TEST(InputController, APressWhileInteractingOrRefusedRelaysNothing) {
    Touch t;
    InteractableController* front = t.ic("Front");
    // Input_Down is called directly, so no touch or frame is involved. The second call finds the
    // interactable already interacting and adds nothing to the trace.
    front->Input_Down(engine::Vector3{});
    front->Input_Down(engine::Vector3{});
    EXPECT_EQ(t.trace.size(), 2u) << "one click and one Begin";
    front->Input_Up();
    // The tap lands right on Front, which now refuses. The empty trace also shows that the press
    // is not handed to another interactable at that point.
    front->canInteract = false;
    t.trace.clear();
    t.tap(screenOf(0, 0));
    EXPECT_TRUE(t.trace.empty());
    EXPECT_FALSE(front->Interacting());
}

TEST(InputController, AllowAfterADelayUndoesADisableInBetween) {
    Touch t;
    t.input->DisableInteraction();
    // One second is 30 frames here. The disable comes after 10 of them and does not cancel the
    // pending allow; 10 + 21 = 31 frames is just past the delay.
    t.input->AllowInteraction(false, 1.0f);
    t.step(10);
    t.input->DisableInteraction();
    EXPECT_FALSE(t.input->allowInteraction);
    t.step(21);
    EXPECT_TRUE(t.input->allowInteraction);
}

TEST(InputController, WritesItsTimeScaleEveryFrame) {
    Touch t;
    // The scale is set on the controller and not on the engine's clock; after one frame the clock
    // has taken it over.
    t.input->timeScale = 0.5f;
    t.step();
    EXPECT_FLOAT_EQ(t->time().timeScale(), 0.5f);
}

TEST(InputController, DisablingWithNoLevelManagerSkipsTheCopy) {
    spine_test::Spine f;
    auto* input = f->world().CreateObject("Input")->AddComponent<InputController>();
    // Guards the premise: with a level manager present, the call to DisableInteraction would take
    // the copying path instead.
    ASSERT_FALSE(LevelManager::Instance);
    input->AllowInteraction();
    input->DisableInteraction();
    EXPECT_FALSE(input->allowInteraction);
    f.step(); // no camera, no touches: nothing to do, nothing to crash
}

// A kind that goes on after release for a number of steps, and can do something to the list as it steps.
class Coaster : public InteractableController {
public:
    // Counts down once a step. Inertia returns true when it reaches zero, which means finished:
    // with 2, the first call returns false and the second true.
    int stepsLeft = 2;
    int steps = 0;
    std::function<void()> onStep;
    bool Inertia() override {
        ++steps;
        if (onStep) onStep();
        return --stepsLeft <= 0;
    }
};

// Adding an interactable to the list runs its first step at once, and each later frame steps it
// again until it reports that it is finished. A, with 3 steps, therefore takes one when added and
// one in each of the two frames below, and then leaves the list.
TEST(InputController, TheInertiaListIsSteppedSafelyWhileItChanges) {
    spine_test::Spine f;
    f->scenes().LoadSceneNow("0_Prologue");
    InputController* input = InputController::Instance.get();
    f.step(); // the list is made at the controller's start
    auto make = [&](const char* name, int steps) {
        auto* c = f->world().CreateObject(name)->AddComponent<Coaster>();
        c->stepsLeft = steps;
        return c;
    };
    Coaster* a = make("A", 3);
    Coaster* late = make("Late", 2);
    Coaster* doomed = make("Doomed", 10);
    Coaster* pressed = make("Pressed", 10);
    // A's first list step puts another interactable on the list; it is stepped from the next frame on.
    a->onStep = [&, added = false]() mutable {
        // A's step 1 was taken on being added, so step 2 falls inside the controller's pass over
        // the list. That makes the list grow while it is being walked.
        if (a->steps == 2 && !added) {
            added = true;
            late->AddInertiaToList();
        }
    };
    for (Coaster* c : {a, doomed, pressed})
        c->AddInertiaToList();
    EXPECT_EQ(input->objectsContinue.size(), 3u);
    // Doomed is still on the list when its object goes, so the following pass meets an entry whose
    // interactable no longer exists.
    f->world().Destroy(&doomed->gameObject());
    f.step(); // the destroy happens at the end of this frame
    EXPECT_EQ(late->steps, 1) << "added during the pass: only its own first step so far";
    // The four are A, Doomed, Pressed and Late. The entry of the destroyed object stays until the
    // next pass drops it.
    EXPECT_EQ(input->objectsContinue.size(), 4u);
    pressed->Input_Down();
    f.step();
    // The two steps are the one on being added and the one in the first frame.
    EXPECT_EQ(pressed->steps, 2) << "interacting again: dropped without a step";
    EXPECT_EQ(a->steps, 3);
    EXPECT_EQ(late->steps, 2);
    EXPECT_TRUE(input->objectsContinue.empty());
}

TEST(InputController, RelaysForAnotherKindAreNotPassedOn) {
    Touch t;
    ObjectController* oc = t->world().Find("Back")->GetComponent<ObjectController>();
    oc->Swipe_DoAction();
    oc->Swipe_DoAction(Direction::Left);
    oc->Rotate_DoAction();
    oc->Drag_Alert(Direction::Up);
    EXPECT_TRUE(t.trace.empty());
    // Both overloads of the swipe relay report the same line, hence two. The spy does not record
    // rotations or drag alerts, so for those the log is the evidence.
    EXPECT_EQ(t->log().count("ObjectController: Swipe_DoAction needs a swipe interactable on Back"), 2u);
    EXPECT_TRUE(t->log().contains("ObjectController: Rotate_DoAction needs a rotate interactable on Back"));
    EXPECT_TRUE(t->log().contains("ObjectController: Drag_Alert needs a drag interactable on Back"));
    // A click needs no special kind of interactable, so this relay does go through on the same
    // object.
    oc->Click_DoAction();
    EXPECT_EQ(t.trace, std::vector<std::string>{"click:Back"});
}

TEST(InputController, BackwardAnimationEventsWithoutAnimatorOrControllerAreSkipped) {
    spine_test::Spine f;
    auto* ic = f->world().CreateObject("Bare")->AddComponent<InteractableController>();
    for (int id : {1, 2, 3, 7}) {
        ic->AnimationBackwards_ICAppear(id);
        ic->AnimationBackwards_ICDisappear(id);
    }
    ic->SetInteractToFalse();
    // Of the four ids, 2 and 7 are unknown to ICAppear, which gives two lines. ICDisappear stops
    // at the missing animator whatever the id, which gives four.
    EXPECT_EQ(f->log().count("id_state not assigned"), 2u) << "ICAppear knows only 1 and 3";
    EXPECT_EQ(f->log().count("AnimationBackwards_ICDisappear: no animator on Bare"), 4u);
    EXPECT_EQ(f->log().count("AnimationBackwards_ICAppear: no object controller on Bare"), 1u);
}

} // namespace

// The same tap, played by an input script by object name through the main camera, as a bot plays it.
TEST(InputController, AScriptedTapByObjectNamePressesAndRaises) {
    Touch t;
    std::string err;
    auto script =
        engine::InputScript::parse(R"([ {"tap": {"object": "Front"}}, {"waitFrames": 2} ])", "tap.json", err);
    ASSERT_TRUE(script) << err;
    // The script is moved into the player, so it must not be used after this. The callback turns
    // an object path into a screen point at the time the player asks.
    engine::InputPlayer player(*t, std::move(*script),
                               [&t](const std::string& path) -> std::optional<engine::Vector2> {
                                   engine::SceneObject* o = t->world().Find(path);
                                   engine::Camera* cam = engine::Camera::main(*t);
                                   // With no such object or no main camera there is no point to
                                   // touch, and the player is told so by an empty result.
                                   if (!o || !cam) return std::nullopt;
                                   engine::Vector3 s = cam->WorldToScreenPoint(o->transform().position());
                                   return engine::Vector2(s.x, s.y);
                               });
    // The player must act before the frame, so that the frame sees its touches. The limit of 10
    // frames ends the loop if the script never finishes.
    for (int i = 0; i < 10 && !player.finished(); ++i) {
        player.beforeFrame();
        t.step();
    }
    EXPECT_FALSE(player.failed()) << player.failure();
    EXPECT_EQ(t.trace, (std::vector<std::string>{"click:Front", "event:FrontBegin"}));
}
