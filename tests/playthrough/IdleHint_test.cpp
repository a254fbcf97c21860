// The idle hint on a shipped puzzle: rings over every piece after a quiet while, gone at a touch, never
// when the player turned hints off.
#include "input/IdleHint.h"
#include "input/InputController.h"
#include "platform/input/Input.h"
#include "platform/services/Preferences.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

const std::string kAssets = std::string(VELUN_TEST_DATA) + "/../assets";

TEST(IdleHint, AQuietPlayerSeesRingsOnWhatCanBeTouchedUntilTheNextTouch) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "hints on" : "hints off");
        velun::test::EngineFixture f(kAssets);
        // Written before the scene loads, so the setting is in place however early the hint reads
        // it.
        if (!enabled) f->prefs().SetInt(IdleHint::kPrefKey, 0);
        ASSERT_TRUE(f->scenes().LoadSceneNow("RotationPuzzle1.1"));
        // Waits at most 300 frames for the stage to accept input; the quiet time below is measured
        // from here.
        for (int i = 0; i < 300 && !InputController::Instance->allowInteraction; ++i)
            f.step();
        ASSERT_TRUE(InputController::Instance->allowInteraction);
        std::vector<IdleHint*> hints;
        f->world().FindObjectsOfType(hints, true);
        ASSERT_EQ(hints.size(), 1u);
        IdleHint& hint = *hints[0];
        // At 30 frames a second this is 7 s, and the 45 frames after it make 8.5 s, half a second
        // past the threshold.
        f.step(30 * 7);
        EXPECT_EQ(hint.shownRings(), 0) << "not before eight quiet seconds";
        f.step(30 * 1 + 15);
        EXPECT_EQ(hint.shownRings(), enabled ? 9 : 0) << "one ring per piece of the 3 x 3 board";
        f->input().fingerDown(0, {5, 5});
        f.step();
        EXPECT_EQ(hint.shownRings(), 0);
        f->input().fingerUp(0, {5, 5});
        // Five seconds is short of eight, but 13.5 s have passed since the wait ended, so a count
        // the touch had not restarted would show rings here.
        f.step(30 * 5);
        EXPECT_EQ(hint.shownRings(), 0) << "a touch starts the quiet time again";
    }
}

} // namespace
