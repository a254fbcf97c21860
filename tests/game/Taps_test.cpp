/*
 * Covers the tappable objects: a timed picture sequence, a tap counter, a hold, a chain of tasks
 * and a light that follows presses. Each test opens the "Taps" scene and presses at world points
 * through the cursor, or calls the component directly when the press must stay down or the step
 * has no gesture. Animator flags and states, the stage's trace of "click:" lines and the captured
 * log show what happened. Most timing is counted in stepped frames, 30 to a second, so waits and
 * expected values follow from each other.
 */
#include "InteractFixture.h"
#include "audio/FMODSoundManager.h"
#include "input/IC_BodyLights.h"
#include "input/IC_Click_Tasker.h"
#include "input/IC_Hold.h"
#include "input/IC_MultipleTap.h"
#include "input/IC_Tap.h"
#include "input/ObjectController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"

#include <gtest/gtest.h>

using interact_test::Scene;

namespace {

// Needs a path that exists in the scene, since the found object is used directly. The result is
// null when the object has no animator.
engine::Animator* animOf(Scene& s, const char* path) {
    return s.find(path)->GetComponent<engine::Animator>();
}

// A listener of the task-started notification, unsubscribed with its own destruction.
class TaskWatcher : public engine::Component {
public:
    int heard = 0;
    // Has to be a member: a handle local to Awake would end with that call and take the listener
    // off at once.
    IC_Click_Tasker::TaskStarted::Subscription subscription;
    void Awake() override {
        subscription = IC_Click_Tasker::onTaskStarted.Subscribe([this] { ++heard; });
    }
};

} // namespace

TEST(Tap, TheSequenceAdvancesOnItsTimerRelaysAtItsEndFrameAndStops) {
    Scene s("Taps");
    auto* tap = s.get<IC_Tap>("Tap");
    int frames = 0;
    // Counts frames until the last picture. The cap keeps a sequence that has stopped from looping
    // for ever.
    while (tap->SpriteId() < 9 && frames < 1000) {
        s.step();
        ++frames;
    }
    EXPECT_EQ(tap->SpriteId(), 9);
    // 61 frames per picture are 2.03 s, and nine of them make 549 frames, or 18.3 s.
    EXPECT_NEAR(frames / 30.0, 18.3, 0.1) << "nine frames of just over 2 s";
    EXPECT_EQ(s.stage->count("click:Tap"), 0);
    s.step(70);
    EXPECT_EQ(s.stage->count("click:Tap"), 1) << "just over 2 s later, at the end frame";
    EXPECT_FALSE(tap->canInteract) << "no frame beyond the last";
    // Longer than one picture's 61 frames, so a timer still running would have relayed a second
    // click.
    s.step(100);
    EXPECT_EQ(s.stage->count("click:Tap"), 1);
}

TEST(Tap, APressWindsBackThreeFramesFromTheThirdOn) {
    struct Case {
        int frameAtPress, frameAfter;
    };
    // From picture 3 on a press takes three off: 3 gives 0 and 5 gives 2. At 2 the result would be
    // negative, so the picture stays.
    for (const Case& c : {Case{2, 2}, Case{3, 0}, Case{5, 2}}) {
        Scene s("Taps");
        auto* tap = s.get<IC_Tap>("Tap");
        while (tap->SpriteId() < c.frameAtPress)
            s.step();
        s.tap(-5, 3);
        EXPECT_EQ(tap->SpriteId(), c.frameAfter) << "pressed at " << c.frameAtPress;
        // The bare prefix matches a click of any object, not just the one tapped.
        EXPECT_EQ(s.stage->count("click:"), 0) << "a tap on the sequence relays nothing itself";
    }
}

TEST(MultipleTap, OnlyTapsOfTheLastSecondCountAndTheImpulseFiresAtTwoAndThree) {
    Scene s("Taps");
    auto* multi = s.get<IC_MultipleTap>("Multi");
    engine::Animator* anim = animOf(s, "Multi");
    // Presses at 0.0, 0.3, 0.6 and 1.5 s (9 frames apart, then 27), held: a release in between would start
    // a decay wait that a later release can let through.
    struct Press {
        int wait;
        int expectedCount;
        bool impulse;
    };
    // At 1.5 s the presses of 0.0 and 0.3 s are more than a second old and drop out, while the one
    // at 0.6 s is 0.9 s old and stays. With the new press that makes two. The impulse fires when
    // the count climbs to two, but not when it falls back to two from three.
    const Press presses[] = {{0, 1, false}, {9, 2, true}, {9, 3, true}, {27, 2, false}};
    for (const Press& p : presses) {
        s.step(p.wait);
        // Called directly, because the cursor's tap would also release.
        multi->Input_Down(engine::Vector3{-2, 3, 0});
        SCOPED_TRACE(s.engine->time().timeSinceLevelLoad());
        EXPECT_EQ(multi->tapsPerSecond, p.expectedCount);
        EXPECT_EQ(anim->GetBool("TakeImpulse"), p.impulse);
        // A trigger that no transition has used stays set, so without this the next press would
        // read the impulse of the one before.
        anim->ResetTrigger("TakeImpulse");
    }
    EXPECT_EQ(multi->Taps().size(), 2u) << "the two oldest were dropped together";
    EXPECT_EQ(s.stage->count("click:Multi"), 4) << "a relay per counted tap";
}

TEST(MultipleTap, ItsReleaseKeepsThePressOn) {
    Scene s("Taps");
    auto* multi = s.get<IC_MultipleTap>("Multi");
    s.tap(-2, 3);
    EXPECT_TRUE(multi->Interacting());
    s.step();
    EXPECT_FALSE(s.onInertiaList(multi)) << "the list drops it at once, since it still counts as interacting";
    // The release does not end the press, so its one step on the list relays a click of its own on
    // top of the tap's.
    EXPECT_EQ(s.stage->count("click:Multi"), 2) << "the tap and the first release step";
}

TEST(MultipleTap, AfterABurstTheCountDecaysOneStepEveryFourSeconds) {
    Scene s("Taps");
    auto* multi = s.get<IC_MultipleTap>("Multi");
    for (int i = 0; i < 3; ++i)
        s.tap(-2, 3);
    ASSERT_EQ(multi->tapsPerSecond, 3);
    // Drops the relays of the burst, leaving those of the decay to be counted below.
    s.stage->trace.clear();
    std::vector<int> counts;
    for (int second = 0; second < 12; ++second) {
        // One sample a second, so the position in the list of counts is the number of whole
        // seconds passed.
        s.step(30);
        counts.push_back(multi->tapsPerSecond);
    }
    // Down to 2 one second after the release, to 1 four seconds later, and no lower (the minimum is 1).
    EXPECT_EQ(counts, (std::vector<int>{2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(s.stage->count("click:Multi"), 2) << "one relay at each delayed step";
    EXPECT_FALSE(multi->Interacting()) << "a decay step releases it";
    // The remembered count has caught up with the current one, so nothing is left to decay.
    EXPECT_EQ(multi->PreviousTapsPerSecond(), 1);
}

TEST(MultipleTap, WithMultitapOffAPressLowersTheCount) {
    Scene s("Taps");
    auto* multi = s.get<IC_MultipleTap>("Multi");
    for (int i = 0; i < 3; ++i)
        s.tap(-2, 3);
    // Switched off only after the burst. The next press then takes one from the count, 3 to 2, and
    // is not added to the recorded taps, which stay at three.
    multi->canMultitap = false;
    s.tap(-2, 3);
    EXPECT_EQ(multi->tapsPerSecond, 2);
    EXPECT_EQ(multi->Taps().size(), 3u);
}

TEST(MultipleTap, AddForceXRelaysTheMultipleTaps) {
    Scene s("Taps");
    s.get<IC_MultipleTap>("Multi")->AddForceX();
    EXPECT_EQ(s.stage->trace, std::vector<std::string>{"taps:Multi"});
}

TEST(Hold, GoNextStageAndSpeedFollowTheFingerAndReturnToIdleActsEverySecondCall) {
    Scene s("Taps");
    auto* hold = s.get<IC_Hold>("Hold");
    engine::Animator* anim = animOf(s, "Hold");
    s.down(1, 3);
    s.step(60); // a two-second hold
    hold->ChangeGoNextStage();
    EXPECT_TRUE(anim->GetBool("GoNextStage"));
    // The speed carries the direction of play: 1 runs the animation forward while the finger is
    // down, and -1 runs it back after release.
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 1);
    s.up(1, 3);
    hold->ChangeGoNextStage();
    EXPECT_FALSE(anim->GetBool("GoNextStage"));
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), -1);
    int reversed = 0;
    for (int i = 0; i < 3; ++i) {
        // Put back to Idle before each call, so the state read afterwards is the doing of that
        // call alone. Of the three calls the second acts, which adds one to the sum.
        anim->Play("Idle");
        hold->ReturnToIdle();
        reversed += anim->IsInState("InteractionFirst_Reverse");
    }
    EXPECT_EQ(reversed, 1);
    EXPECT_EQ(s.stage->count("click:Hold"), 1) << "the base press relays the click";
}

TEST(ClickTasker, TheTaskChainRunsOnceThePreviousConditionIsGone) {
    Scene s("Taps");
    auto* tasker = s.get<IC_Click_Tasker>("Tasker");
    std::vector<std::string> sounds;
    FMODSoundManager::Instance->oneShotObserver = [&](const std::string& p, engine::Vector3) {
        sounds.push_back(p);
    };
    TaskWatcher* watcher = s.find("Stage")->AddComponent<TaskWatcher>();
    s.tap(4, 0);
    EXPECT_TRUE(animOf(s, "Tasker")->GetBool("Interact"));
    EXPECT_EQ(s.stage->count("click:"), 0) << "no base press";
    tasker->DoTask();
    EXPECT_EQ(tasker->taskID, 0) << "no task while canDoTask is off";
    // The condition counts as standing while its collider is enabled. Return then plays its own
    // state and leaves the tasks locked.
    tasker->Return();
    EXPECT_TRUE(animOf(s, "Tasker")->IsInState("Return")) << "the condition stands";
    // Disabling the collider is what meets the condition: the next Return forgets it and unlocks
    // the tasks.
    s.find("Condition")->GetComponent<engine::Collider2D>()->setEnabled(false);
    tasker->Return();
    EXPECT_TRUE(tasker->CanDoTask());
    EXPECT_EQ(tasker->getPreviousCondition(), nullptr);
    // Each call runs the next task in the chain and notifies the listeners once, so two tasks make
    // two notices. The last one also locks the tasker.
    tasker->DoTask();
    EXPECT_TRUE(animOf(s, "Task1")->GetBool("Action"));
    EXPECT_TRUE(tasker->CanMove());
    tasker->DoTask();
    EXPECT_TRUE(animOf(s, "Task2")->GetBool("Action"));
    EXPECT_EQ(watcher->heard, 2);
    EXPECT_FALSE(tasker->CanMove()) << "after the last task it neither moves";
    EXPECT_FALSE(tasker->CanDoTask()) << "nor does tasks";
    // With the chain used up, a tap is answered by the refusal and its sound, the one sound heard
    // during the whole test.
    s.tap(4, 0);
    EXPECT_TRUE(animOf(s, "Tasker")->GetBool("Refuse"));
    EXPECT_EQ(sounds, std::vector<std::string>{"event:/SFX/UI/Negate"});
}

TEST(ClickTasker, ReturnAccordingToAnExternalObjectChecksItsStateAndItsIndex) {
    struct Case {
        const char* birdState;
        int id;
        bool returns;
        const char* logged;
    };
    // The object returns only when the bird is in the right state and the index is valid. Index 1
    // is already out of range, so the list holds one object, and -1 guards the lower end.
    const Case cases[] = {
        {"Walk", 0, true, nullptr},
        {"Idle1", 0, false, nullptr},
        {"Walk", 1, false, "external object 1 out of range"},
        {"Walk", -1, false, "external object -1 out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.birdState << " " << c.id);
        Scene s("Taps");
        animOf(s, "Bird")->Play(c.birdState);
        // Cleared after the set-up, so a matching line must come from the call under test.
        s.engine->log().clearCaptured();
        s.get<IC_Click_Tasker>("Tasker")->ReturnAcordingToExternalGO(c.id);
        EXPECT_EQ(animOf(s, "Tasker")->IsInState("Return"), c.returns);
        if (c.logged) {
            EXPECT_TRUE(s.engine->log().contains(c.logged));
        }
    }
}

TEST(ClickTasker, APreviousConditionWithoutAColliderIsSkippedAndLogged) {
    Scene s("Taps");
    auto* tasker = s.get<IC_Click_Tasker>("Tasker");
    // Destroying takes effect with the frame, so a step is needed before Return looks for the
    // collider. A missing collider is not treated like a disabled one: the condition stays and the
    // tasks remain locked.
    s.engine->world().Destroy(s.find("Condition")->GetComponent<engine::Collider2D>());
    s.step();
    tasker->Return();
    EXPECT_TRUE(s.engine->log().contains("has no collider; Return skipped"));
    EXPECT_FALSE(tasker->CanDoTask());
    EXPECT_NE(tasker->getPreviousCondition(), nullptr);
    EXPECT_FALSE(animOf(s, "Tasker")->IsInState("Return"));
}

// A listener destroyed by a scene load takes its callback with it: the next task started calls nothing
// stale (the sanitizer build checks the memory).
TEST(ClickTasker, TheTaskStartedNotificationNeverOutlivesItsListeners) {
    Scene s("Taps");
    // The notification is static and outlives a scene, so listeners are counted against this
    // starting value and not against zero.
    const int before = IC_Click_Tasker::onTaskStarted.listenerCount();
    s.find("Stage")->AddComponent<TaskWatcher>();
    EXPECT_EQ(IC_Click_Tasker::onTaskStarted.listenerCount(), before + 1);
    ASSERT_TRUE(s.engine->scenes().LoadSceneNow("Taps"));
    s.step();
    EXPECT_EQ(IC_Click_Tasker::onTaskStarted.listenerCount(), before);
    // Fetched again, as the reload has destroyed the earlier scene's objects. Setting CanDoTask by
    // hand below skips the condition and goes straight to the notification.
    auto* tasker = s.get<IC_Click_Tasker>("Tasker");
    tasker->CanDoTask(true);
    tasker->DoTask();
    EXPECT_EQ(tasker->taskID, 1);
}

TEST(BodyLights, OneLightFollowsEachPressUnlessItIsDoingItsAction) {
    Scene s("Taps");
    s.tap(-2.5f, -1.5f);
    engine::SceneObject* light = s.find("BodyLight");
    ASSERT_NE(light, nullptr);
    // The light sits 0.2 to the left of the press and 0.2 above it, at depth 0.5: (-2.5, -1.5)
    // becomes (-2.7, -1.3).
    EXPECT_EQ(light->transform().position(), engine::Vector3(-2.7f, -1.3f, 0.5f));
    EXPECT_EQ(s.stage->count("click:Body"), 1);
    s.tap(-1, -3);
    EXPECT_EQ(s.find("BodyLight"), light) << "the same instance";
    EXPECT_EQ(light->transform().position(), engine::Vector3(-1.2f, -2.8f, 0.5f));
    // An activated controller means the light is busy, so the next press must leave it where it
    // is.
    light->GetComponent<ObjectController>()->activated = true;
    s.tap(-2, -2);
    EXPECT_EQ(light->transform().position(), engine::Vector3(-1.2f, -2.8f, 0.5f));
    // Handing the light back switches it off; it is not destroyed, as the check on the same
    // pointer shows.
    s.get<IC_BodyLights>("Body")->AddBodyLight(light);
    EXPECT_FALSE(light->activeSelf());
}

TEST(BodyLights, ALightWithoutAnObjectControllerIsLeftAndLogged) {
    Scene s("Taps");
    s.tap(3, -3);
    engine::SceneObject* light = s.find("BodyLight");
    ASSERT_NE(light, nullptr);
    // The first press places the new light without needing a controller. It is the second, which
    // would move it, that looks for one and gives up.
    engine::Vector3 first = light->transform().position();
    s.engine->log().clearCaptured();
    s.tap(3.3f, -3.3f);
    EXPECT_EQ(light->transform().position(), first);
    EXPECT_TRUE(s.engine->log().contains("has no object controller; skipped"));
}
