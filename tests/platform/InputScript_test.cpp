/*
 * Tests the reading and writing of input scripts without an engine. Bad texts must be refused with
 * a message that holds the name of the source, the path to the value and the reason. A fixture
 * with 22 steps is then read, its defaults and frame counts are checked, and it is written with
 * toJson() and parsed again to compare the two. Times given in seconds become frames at 30 to the
 * second.
 */
#include "InputFrames.h"

#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The build defines VELUN_TEST_DATA as the folder of test data. The slash at the end matters,
// because file names are appended directly.
const std::string kFixtures = std::string(VELUN_TEST_DATA) + "/fixtures/input/";

struct BadCase {
    const char* text;
    const char* error; // the message after "s.json: "
};

} // namespace

TEST(InputScript, RejectsBadScriptsWithPathAndReason) {
    // Paths follow the form of the script: a bare list gives /1, a list under steps gives
    // /steps/1. The bound on wait agrees with the one on frames: 3333333 s at 30 a second is
    // 99999990, just below the 100000000 that waitFrames allows. 5e199 is a valid double and is
    // refused by that bound. In the multi with finger 1 twice, the hold keeps it down from frame 0
    // to frame 5, and the tap with delay 2 would press it again in frame 2.
    const BadCase cases[] = {
        {R"("hello")", R"(/: expected a list of steps or an object with "steps", got a string)"},
        {R"({"stepz": []})", R"(/stepz: unknown key (a script has "steps", "screen" and "description"))"},
        {R"({"screen": [0, 720], "steps": []})", "/screen: expected [width, height] in whole pixels above 0"},
        {R"({"steps": {"tap": [1, 2]}})", "/steps: expected a list of steps, got an object"},
        {R"([{"tap": [1, 2]}, 5])", "/1: expected a step object, got a number"},
        {R"({"steps": [{"wait": 1}, {"jump": 1}]})", "/steps/1: no action (tap, hold, drag, swipe, circle, "
                                                     "stroke, key, multi, wait, waitFrames, waitEvent, "
                                                     "waitScene, waitActive, waitUntil, log, expect...)"},
        {R"([{"tap": [1, 2], "hold": [1, 2]}])", R"(/0: a step has one action, found "hold" and "tap")"},
        {R"([{"tap": [1]}])",
         R"(/0/tap: expected a point: [x, y] in pixels, {"frac": [fx, fy]} or {"object": "Path"})"},
        {R"([{"tap": {"frac": [0.5, 0.5], "x": 1}}])", "/0/tap/x: unknown key in a screen-fraction point"},
        {R"([{"tap": {"object": ""}}])", "/0/tap/object: expected a non-empty string"},
        {R"([{"tap": [1, 2], "frames": 0}])", "/0/frames: expected a whole number of at least 1"},
        {R"([{"tap": [1, 2], "frames": 1.5}])", "/0/frames: expected a whole number, got a number"},
        {R"([{"tap": [1, 2], "seconds": 1}])", R"(/0/seconds: a tap is timed in "frames")"},
        {R"([{"tap": [1, 2], "speed": 3}])", "/0/speed: unknown option for tap"},
        {R"([{"tap": [1, 2], "delay": 2}])",
         R"(/0/delay: "delay" is for the fingers of a multi; use a wait step)"},
        {R"([{"hold": [1, 2], "seconds": 1, "frames": 3}])", R"(/0: give "frames" or "seconds", not both)"},
        {R"([{"drag": [[0, 0]]}])", "/0/drag: a drag path needs two points or more"},
        {R"([{"drag": [0, 0]}])", R"(/0: a drag from a point needs "to")"},
        {R"([{"drag": [0, 0], "to": {"object": "A"}, "duration": -1}])",
         "/0/duration: expected a number of at least 0"},
        {R"([{"swipe": "sideways"}])", R"(/0/swipe: expected "up", "down", "left" or "right")"},
        {R"([{"swipe": "up", "length": 0}])", "/0/length: expected a number above 0"},
        {R"([{"circle": [5, 5], "direction": "left"}])", R"(/0/direction: expected "cw" or "ccw")"},
        {R"([{"stroke": [[1, 2]]}])",
         "/0/stroke: expected a list of two points or more, one per frame from press to release"},
        {R"([{"key": "tab"}])", "/0/key: unknown key (escape, space, return, f1, left, right, up, down)"},
        {R"([{"multi": [{"tap": [1, 2]}, {"waitFrames": 2}]}])",
         "/0/multi/1: a multi holds gestures (tap, hold, drag, swipe, circle, stroke, key), not waitFrames"},
        {R"([{"multi": [{"hold": [1, 2], "frames": 5, "finger": 1}, {"tap": [3, 4], "finger": 1, "delay": 2}]}])",
         "/0/multi/1: finger 1 is already down at that time"},
        {R"([{"multi": []}])", "/0/multi: expected a list of gestures, one per finger"},
        {R"([{"wait": "1"}])", "/0/wait: expected seconds, a number from 0 to 3333333"},
        {R"([{"wait": 5e199}])", "/0/wait: expected seconds, a number from 0 to 3333333"},
        {R"([{"waitEvent": "X", "timeout": -1}])", "/0/timeout: expected a number above 0"},
        {R"([{"waitScene": 3}])", "/0/waitScene: expected a string, got a number"},
        {R"([{"waitFrames": 2, "timeout": 1}])", "/0/timeout: unknown option for waitFrames"},
    };
    for (const BadCase& c : cases) {
        // Declared inside the loop, so a message from the case before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, "s.json", error)) << c.text;
        EXPECT_EQ(error, std::string("s.json: ") + c.error) << c.text;
    }
}

TEST(InputScript, FilesNameThemselvesInErrors) {
    // One string serves three loads. The expected texts name different files, so a message left
    // over from an earlier load would not match.
    std::string error;
    EXPECT_FALSE(InputScript::load(kFixtures + "bad-step.json", error));
    EXPECT_EQ(error, kFixtures + "bad-step.json: /2/swipe: expected \"up\", \"down\", \"left\" or \"right\"");
    EXPECT_FALSE(InputScript::load(kFixtures + "broken.json", error));
    // rfind with position 0 tests for a prefix. The text after the bracket is the JSON parser's
    // own wording, which the test leaves open.
    EXPECT_EQ(error.rfind(kFixtures + "broken.json: /1/tap: line 3, column 11: invalid JSON (", 0), 0u)
        << error;
    EXPECT_FALSE(InputScript::load(kFixtures + "missing.json", error));
    // A missing file has no place inside it to point at, so the path is the root.
    EXPECT_EQ(error, kFixtures + "missing.json: /: file not found");
}

TEST(InputScript, ReadsEveryStepWithItsDefaults) {
    std::string error;
    auto script = InputScript::load(kFixtures + "every-step.json", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->screenWidth(), 1280);
    const auto& s = script->steps();
    // This has to be an ASSERT, because the lines below index the steps directly.
    ASSERT_EQ(s.size(), 22u);
    EXPECT_EQ(s[0].kind, StepKind::Log);
    // 150 frames are 5 s.
    EXPECT_EQ(s[1].timeoutFrames, 150);
    EXPECT_EQ(s[2].timeoutFrames, 900); // 30 s of frames
    EXPECT_EQ(s[2].label, "waitActive \"Board/Piece_0\"");
    EXPECT_EQ(s[4].gesture.frames, 2); // a tap lasts two frames by default
    EXPECT_EQ(s[4].gesture.span(), 3); // down, still, up
    EXPECT_EQ(s[6].gesture.points[0].value, Vector2(0, -20));
    EXPECT_EQ(s[7].gesture.frames, 45); // 1.5 s
    EXPECT_EQ(s[8].gesture.points.size(), 2u);
    EXPECT_EQ(s[8].gesture.frames, 12);
    // A drag lasts for its own frames and its holds at both ends, plus one frame for the press and
    // one for the release.
    EXPECT_EQ(s[9].gesture.span(), 5 + 20 + 2 + 2);
    EXPECT_EQ(s[10].gesture.points[0].kind, ScriptPoint::Kind::Fraction); // the screen's centre
    EXPECT_EQ(s[10].gesture.frames, 6);
    EXPECT_TRUE(s[12].gesture.clockwise);
    const ScriptGesture& multi = s[13].gesture;
    ASSERT_EQ(multi.members.size(), 2u);
    EXPECT_EQ(multi.members[1].finger, 1);
    // A multi lasts until its last finger is up, with each member's delay counted in.
    EXPECT_EQ(multi.span(), 21); // the hold outlasts the late drag
    EXPECT_EQ(s[14].gesture.span(), 4);
    EXPECT_EQ(s[16].frames, 15);
    EXPECT_EQ(s[18].timeoutFrames, 600);

    // Written back and read again, the script means the same.
    auto again = InputScript::parse(script->toJson(), "again", error);
    ASSERT_TRUE(again) << error << "\n" << script->toJson();
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(again->steps().size(), s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const ScriptStep &a = s[i], &b = again->steps()[i];
        EXPECT_EQ(a.kind, b.kind) << i;
        EXPECT_EQ(a.name, b.name) << i;
        EXPECT_EQ(a.frames, b.frames) << i;
        EXPECT_EQ(a.timeoutFrames, b.timeoutFrames) << i;
        // The span joins holds, delays and path frames in one number, so a step that came back
        // with a different length shows here. Points are compared by their count and not by their
        // places.
        EXPECT_EQ(a.gesture.span(), b.gesture.span()) << i;
        EXPECT_EQ(a.gesture.points.size(), b.gesture.points.size()) << i;
    }
}
