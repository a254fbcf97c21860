/*
 * Feeds finger, mouse and key events into an Input and checks what each frame reports about them.
 * Events arrive between frames, and beginFrame turns the waiting ones into the state that the
 * queries and describeFrame then read, so a test must send events first, begin the frame next and
 * look last. A press and its release never share a frame, even when both arrive before it.
 * Expected strings hold one entry per finger, such as 0B(10,20) for finger 0 beginning at (10,20).
 */
#include "InputFrames.h"

#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using velun::test::describeFrame;

namespace {

// Runs one frame and returns what it held.
std::string frame(Input& in) {
    // Every call moves Input on by one frame, so two calls in a row show two different frames, and
    // the second one has no new events unless some were still waiting.
    in.beginFrame();
    return describeFrame(in);
}

} // namespace

TEST(Input, BeganAndEndedAreEachSeenInExactlyOneFrame) {
    Input in;
    in.fingerDown(0, {10, 20});
    EXPECT_EQ(frame(in), "0B(10,20)");
    EXPECT_EQ(frame(in), "0S(10,20)");
    in.fingerMove(0, {15, 20});
    EXPECT_EQ(frame(in), "0M(15,20)");
    // The delta is measured from the previous frame's position: 15 - 10 = 5 in x. It drops back to
    // zero in the next frame, which brings no move.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(5, 0));
    EXPECT_EQ(frame(in), "0S(15,20)");
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(0, 0));
    in.fingerUp(0, {16, 21});
    EXPECT_EQ(frame(in), "0E(16,21)");
    // The release point counts as movement too: (16,21) minus (15,20) gives (1,1).
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(1, 1));
    EXPECT_EQ(frame(in), "");
    EXPECT_FALSE(in.fingerHeld(0));
}

TEST(Input, DownAndUpBetweenTwoFramesStillBeginThenEnd) {
    Input in;
    in.fingerDown(3, {1, 1});
    in.fingerMove(3, {2, 2});
    in.fingerUp(3, {4, 4});
    // The press is not lost: it begins here (where the finger was last) and ends in the next frame.
    EXPECT_EQ(frame(in), "3B(4,4)");
    // With no new events, this frame delivers the release held back from the first one.
    EXPECT_EQ(frame(in), "3E(4,4)");
    EXPECT_EQ(frame(in), "");
}

TEST(Input, QuickTapsOfOneFingerQueueInsteadOfMerging) {
    struct Case {
        const char* what;
        int tapsBeforeFirstFrame; // taps (down and up) that arrive before the first frame
        int tapsBeforeSecondFrame;
        std::vector<std::string> frames;
    };
    const std::vector<Case> cases = {
        {"a second tap while the first one's end is still unreported",
         1,
         1,
         {"0B(7,7)", "0E(7,7)", "0B(7,7)", "0E(7,7)", ""}},
        {"two taps inside one frame", 2, 0, {"0B(7,7)", "0E(7,7)", "0B(7,7)", "0E(7,7)", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input in;
        auto tap = [&] {
            in.fingerDown(0, {7, 7});
            in.fingerUp(0, {7, 7});
        };
        for (int i = 0; i < c.tapsBeforeFirstFrame; ++i)
            tap();
        // The first frame runs between the two batches. In the first case the press has therefore
        // begun, but its end is still waiting when the second tap arrives.
        std::vector<std::string> seen{frame(in)};
        for (int i = 0; i < c.tapsBeforeSecondFrame; ++i)
            tap();
        // Runs as many frames as the case lists. The empty string at the end of each list checks
        // that the queue has drained and no tap is reported twice.
        while (seen.size() < c.frames.size())
            seen.push_back(frame(in));
        EXPECT_EQ(seen, c.frames);
    }
}

TEST(Input, FingersKeepTheirOwnPhasesAndCancelEnds) {
    Input in;
    in.fingerDown(0, {0, 0});
    EXPECT_EQ(frame(in), "0B(0,0)");
    in.fingerDown(1, {5, 5});
    in.fingerMove(0, {1, 0});
    EXPECT_EQ(frame(in), "0M(1,0) 1B(5,5)");
    in.fingerCancel(1);
    // A cancelled finger reports C instead of E, at its last known position since fingerCancel
    // takes none, and is gone one frame later.
    EXPECT_EQ(frame(in), "0S(1,0) 1C(5,5)");
    in.fingerUp(0, {1, 0});
    EXPECT_EQ(frame(in), "0E(1,0)");
    EXPECT_EQ(frame(in), "");
}

TEST(Input, MouseButtonIsFingerZero) {
    Input in;
    struct Seen {
        bool down, held, up;
    };
    // Reads the three button states of the current frame without starting a new one, so it can be
    // called repeatedly between two beginFrame calls.
    auto mouse = [&] { return Seen{in.GetMouseButtonDown(0), in.GetMouseButton(0), in.GetMouseButtonUp(0)}; };
    in.fingerDown(1, {9, 9}); // another finger leaves the mouse alone
    in.beginFrame();
    EXPECT_FALSE(mouse().down || mouse().held || mouse().up);

    in.fingerDown(0, {30, 40});
    in.beginFrame();
    EXPECT_TRUE(mouse().down && mouse().held && !mouse().up);
    EXPECT_EQ(in.mousePosition(), Vector2(30, 40));
    EXPECT_FALSE(in.GetMouseButton(1));
    in.fingerMove(0, {31, 40});
    in.beginFrame();
    EXPECT_TRUE(!mouse().down && mouse().held && !mouse().up);
    EXPECT_EQ(in.mousePosition(), Vector2(31, 40));
    in.fingerUp(0, {32, 40});
    in.beginFrame();
    // In the release frame the button no longer counts as held, yet the position still follows the
    // finger to where it was lifted.
    EXPECT_TRUE(!mouse().down && !mouse().held && mouse().up);
    EXPECT_EQ(in.mousePosition(), Vector2(32, 40));
    in.beginFrame();
    EXPECT_FALSE(mouse().down || mouse().held || mouse().up);

    // A click between two frames: down in one frame, up in the next.
    in.fingerDown(0, {1, 1});
    in.fingerUp(0, {1, 1});
    in.beginFrame();
    EXPECT_TRUE(mouse().down && mouse().held && !mouse().up);
    in.beginFrame();
    EXPECT_TRUE(!mouse().down && !mouse().held && mouse().up);
}

TEST(Input, KeysGoDownHeldAndUp) {
    Input in;
    in.keyDown(Key::Escape);
    in.beginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Escape) && in.GetKey(Key::Escape) && !in.GetKeyUp(Key::Escape));
    EXPECT_FALSE(in.GetKey(Key::Space));
    in.keyDown(Key::Escape); // a repeat while held is not a new press
    in.beginFrame();
    EXPECT_TRUE(!in.GetKeyDown(Key::Escape) && in.GetKey(Key::Escape));
    in.keyUp(Key::Escape);
    in.beginFrame();
    EXPECT_TRUE(!in.GetKey(Key::Escape) && in.GetKeyUp(Key::Escape));
    in.beginFrame();
    EXPECT_FALSE(in.GetKeyUp(Key::Escape));

    // Pressed and released between two frames: down in one frame, up in the next.
    in.keyDown(Key::Space);
    in.keyUp(Key::Space);
    // A key press is written with a plus and a release with a minus. As with fingers, the release
    // waits one frame so that the press can be seen.
    EXPECT_EQ(frame(in), "space+");
    EXPECT_EQ(frame(in), "space-");
    EXPECT_EQ(frame(in), "");
}

TEST(Input, ConsumedTouchStaysConsumedUntilItEnds) {
    Input in;
    in.fingerDown(0, {5, 5});
    in.fingerDown(1, {6, 6});
    in.beginFrame();
    in.consume(0);
    EXPECT_TRUE(in.isConsumed(0));
    EXPECT_FALSE(in.isConsumed(1));
    // Consumption is not a per-frame flag: it has to survive beginFrame for as long as the finger
    // is down.
    in.beginFrame();
    EXPECT_TRUE(in.isConsumed(0));
    in.fingerUp(0, {5, 5});
    in.beginFrame();
    // Calls describeFrame directly because frame() would begin another frame and step past the
    // Ended touch that the next check needs.
    EXPECT_EQ(describeFrame(in), "0E(5,5) 1S(6,6)");
    EXPECT_TRUE(in.isConsumed(0)); // the Ended touch still belongs to the UI
    in.beginFrame();
    // The mark goes away with the finger, one frame after its end, even though finger 1 is still
    // down.
    EXPECT_FALSE(in.isConsumed(0));
    // A new press of the same finger starts unconsumed.
    in.fingerDown(0, {7, 7});
    in.beginFrame();
    EXPECT_FALSE(in.isConsumed(0));
}
