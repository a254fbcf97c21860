// The small scene helpers on tests/fixtures/presentation/scenes/Behaviours.json, at 1/30 s frames.
#include "PresentationFixture.h"
#include "input/CameraController.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/ColliderSizeController.h"
#include "presentation/RandomObjectActivation.h"
#include "presentation/RepositionObject.h"
#include "presentation/UpAndDownAnim.h"
#include "support/TestComponents.h"

#include <algorithm>

namespace {

using presentation_test::Scene;
using Strings = std::vector<std::string>;

// At 1/30 s a frame moves bob 0.5 / 30, about 0.0167 units, so 1300 frames cover some 21.7. That
// is enough to reach both bounds from any start between them: the longest way, from one bound to
// the other and back, is 20 units or 1200 frames.
TEST(UpAndDownAnim, TravelsAtConstantSpeedBetweenJustPastBothBounds) {
    Scene s("Behaviours");
    engine::Transform& bob = s.find("Bob")->transform();
    float top = 0, bottom = 0;
    for (int i = 0; i < 1300; ++i) {
        const float before = bob.position().y;
        s.step();
        const float y = bob.position().y;
        // Holds on the turning frames too: the step there is neither clamped nor shortened, so bob
        // overshoots each bound by less than one step.
        EXPECT_NEAR(std::abs(y - before), 0.5f / 30, 1e-4) << "frame " << i;
        top = std::max(top, y);
        bottom = std::min(bottom, y);
    }
    EXPECT_GT(top, 5);
    EXPECT_LT(top, 5 + 0.5f / 30 + 1e-4f);
    EXPECT_LT(bottom, -5);
    EXPECT_GT(bottom, -5 - 0.5f / 30 - 1e-4f);
}

// Two helpers remove themselves, one at creation and one at start, between two recorders on the same
// object: the neighbours still get every step once, and the removals do their one job.
TEST(SelfRemovingHelpers, ActOnceAndLeaveTheirNeighboursStepsWhole) {
    for (bool sameDevice : {true, false}) {
        // The trace outlives a scene, and the recorders write their Awake lines while the scene is
        // created, so it is emptied before that.
        velun::test::trace().clear();
        Scene s("Behaviours");
        auto* reposition = s.get<RepositionObject>("Button");
        ASSERT_NE(reposition, nullptr);
        const Platform current = CameraController::Instance->currentPlatform;
        // Set after loading but before the first frame, because the helper reads it at its start.
        // In the second pass any platform other than the current one will do.
        reposition->platformToRepositionTo =
            sameDevice ? current : (current == Platform::Tablet ? Platform::Smartphone : Platform::Tablet);
        s.step(2);
        // Two recorders, each with three one-time steps and two frames of Update and LateUpdate: 2
        // * (3 + 4) = 14 lines.
        const Strings expected{"before:Awake",      "after:Awake",      "before:OnEnable", "after:OnEnable",
                               "before:Start",      "after:Start",      "before:Update",   "after:Update",
                               "before:LateUpdate", "after:LateUpdate", "before:Update",   "after:Update",
                               "before:LateUpdate", "after:LateUpdate"};
        Strings seen;
        for (const std::string& line : velun::test::trace())
            if (line.find("FixedUpdate") == std::string::npos) seen.push_back(line);
        // Sorting both sides compares how often each step ran, not the order; a skipped or doubled
        // step still shows.
        std::sort(seen.begin(), seen.end());
        Strings sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(seen, sorted);
        EXPECT_EQ(s.get<ColliderSizeController>("Button"), nullptr);
        EXPECT_EQ(s.get<RepositionObject>("Button"), nullptr);
        EXPECT_EQ(s.get<engine::BoxCollider2D>("Button")->size, engine::Vector2(1.5f, 1.25f));
        EXPECT_EQ(s.find("Button")->transform().position(),
                  sameDevice ? engine::Vector3(4, 4, 0) : engine::Vector3(1, 1, 0));
    }
}

int activeBolts(Scene& s) {
    int n = 0;
    for (const char* name : {"Bolt1", "Bolt2", "Bolt3"})
        n += s.find(name)->activeSelf() ? 1 : 0;
    return n;
}

TEST(RandomObjectActivation, StrikesEveryFourSecondsAndABoltComesBackOnceItHasEmitted) {
    Scene s("Behaviours");
    auto* storm = s.get<RandomObjectActivation>("Storm");
    s.step(120);
    EXPECT_EQ(activeBolts(s), 0);
    const int first = s.stepUntil([&] { return activeBolts(s) == 1; });
    EXPECT_NEAR(120 + first, 121, 1) << "a little past 4 s";
    // The lists read the other way round from their names: activeList holds the bolts free to be
    // drawn, noActiveList those now burning.
    EXPECT_EQ(storm->activeList.size(), 2u);
    EXPECT_EQ(storm->noActiveList.size(), 1u);
    // A bolt emits for one second, then goes back into the draw switched off.
    const int back = s.stepUntil([&] { return activeBolts(s) == 0; });
    EXPECT_NEAR(back, 31, 2);
    EXPECT_EQ(storm->activeList.size(), 3u);

    // Switched off for 10 s and on again: the next strike comes 4 s after that.
    storm->CanInteract(false);
    // 300 frames would hold two strikes if the timer still fired. After switching on, the wait
    // runs in full again, 120 frames and the one that passes it.
    s.step(300);
    EXPECT_EQ(activeBolts(s), 0);
    storm->CanInteract(true);
    EXPECT_NEAR(s.stepUntil([&] { return activeBolts(s) == 1; }), 121, 1);
}

TEST(RandomObjectActivation, ADueStrikeWithEveryBoltStillBurningWaitsForTheNextFreeOne) {
    Scene s("Behaviours");
    auto* storm = s.get<RandomObjectActivation>("Storm");
    // A strike is now due about every 3 frames, so all three bolts are lit within the 20 frames,
    // before the first has burnt its one second.
    storm->timeToWait = 0.1f;
    s.step(20);
    EXPECT_EQ(activeBolts(s), 3);
    EXPECT_TRUE(storm->activeList.empty());
    const size_t lines = s.engine->log().lines().size();
    // Three lit bolts alone would already match the first round. A small time shows the timer has
    // just restarted, and the frame bound skips the strikes made before any bolt could come back.
    const int again = s.stepUntil([&] {
        return storm->noActiveList.size() == 3 && activeBolts(s) == 3 && storm->time < 0.05f &&
               s.frame() > 35;
    });
    EXPECT_GT(again, 0) << "a freed bolt is fired again";
    EXPECT_LE(s.engine->log().lines().size(), lines + 3) << "no line per waiting frame";
}

TEST(DestroyWhenCollides, OnlyAColliderTaggedFinishEndsIt) {
    Scene s("Behaviours");
    engine::SceneObject* fruit = s.find("Fruit");
    // The Ref turns false when the object is destroyed, while the raw pointer would dangle; hence
    // the break before the next setPosition.
    engine::Ref<engine::SceneObject> ref(fruit);
    for (float y = 3; y >= -3; y -= 0.25f) {
        fruit->transform().setPosition({-3, y, 0});
        s.step();
        if (!ref) {
            EXPECT_LT(y, -2) << "ended before it reached the basket";
            break;
        }
        EXPECT_TRUE(ref) << "the untagged wall at y 0 does not end it (y " << y << ")";
    }
    EXPECT_FALSE(ref);
}

} // namespace

namespace {

TEST(RandomStarts, TheGroupComesOnOneByOneAndTheAnimatorWakesWithinItsDelay) {
    Scene s("Behaviours");
    auto* anim = s.get<engine::Animator>("Blinker");
    EXPECT_FALSE(anim->enabled()) << "held off from creation";
    // -1 means not yet seen on; only the first frame is kept, and one that never comes on fails
    // the checks below.
    std::vector<int> onAt(3, -1);
    int animatorOnAt = -1;
    for (int f = 1; f <= 40; ++f) {
        s.step();
        const char* names[] = {"G1", "G2", "G3"};
        for (int i = 0; i < 3; ++i)
            if (onAt[i] < 0 && s.find(names[i])->activeSelf()) onAt[i] = f;
        if (animatorOnAt < 0 && anim->enabled()) animatorOnAt = f;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(onAt[i], 0) << i;
        if (i > 0) {
            EXPECT_GT(onAt[i], onAt[i - 1]) << "one after another";
        }
    }
    // 0.2 s is 6 frames, plus one for the frame that passes it, so three waits take at most 21.
    EXPECT_LE(onAt[2], 3 * 7) << "each wait is at most 0.2 s";
    // Frames 15 to 31 are a delay between 0.5 s and 1 s, with one frame of slack at the end.
    EXPECT_GE(animatorOnAt, 15);
    EXPECT_LE(animatorOnAt, 31);
}

} // namespace
