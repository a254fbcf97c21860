/*
 * Plays scripts through InputPlayer into an engine and compares the input that the engine then
 * reports, frame by frame as text. play() sets the order the tests depend on: the player reports
 * its touches and keys, the test may act, the engine steps, and the frame is written down. What a
 * test does inside frame i can therefore be noticed by the player in frame i + 1 at the earliest.
 * Expected lengths rest on 30 frames to the second, so 0.1 s is 3 frames.
 */
#include "InputFrames.h"
#include "support/EngineFixture.h"

#include "platform/core/EventTrace.h"
#include "platform/core/Predicates.h"
#include "platform/input/InputPlayer.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace engine;
using velun::test::describeFrame;
using velun::test::EngineFixture;
using velun::test::scriptFrom;

namespace {

// Replaces the lookup of objects on the screen with fixed places. The map is captured by value,
// because the returned function outlives the argument. An unknown path gives nullopt, which the
// player reports as an object not found.
InputPlayer::Locator mapLocator(std::map<std::string, Vector2> places) {
    return [places](const std::string& path) -> std::optional<Vector2> {
        auto it = places.find(path);
        if (it == places.end()) return std::nullopt;
        return it->second;
    };
}

// Plays `frames` frames; `during(i)` runs inside frame i, after the player's reports and before the step.
std::vector<std::string> play(EngineFixture& f, InputPlayer& p, int frames,
                              const std::function<void(int)>& during = {}) {
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
        // The reports must come before the step, which makes them part of the frame that is
        // written down below. Reported after it, they would show one frame late.
        p.beforeFrame();
        if (during) during(i);
        f.step();
        out.push_back(describeFrame(f->input()));
    }
    return out;
}

// The length of the frames list is also the number of frames played, so idle frames must be listed
// too, as empty strings.
struct GestureCase {
    const char* script;
    std::vector<std::string> frames;
};

} // namespace

TEST(InputPlayer, GesturesGiveTheirTouchesFrameByFrame) {
    // A tap of n frames fills n + 1 (pressed, still, lifted), with n = 2 by default. A drag adds
    // one frame for the press and one for the release, so 3 frames become 5. Its path of 60 px is
    // cut into steps of 20: (20,0), then 10 px to the corner and 10 px up to (30,10), then
    // (30,30). Fractions scale with the 1280x720 screen: [0.5, 0.25] is (640,180), and radiusFrac
    // 0.1 is 72 px, a tenth of the height. y grows upwards, so a swipe down lowers it.
    const GestureCase cases[] = {
        {R"([{"tap": [100, 200]}])", {"0B(100,200)", "0S(100,200)", "0E(100,200)"}},
        {R"([{"tap": {"frac": [0.5, 0.25]}, "frames": 1}])", {"0B(640,180)", "0E(640,180)"}},
        {R"([{"hold": [5, 5], "seconds": 0.1}])", {"0B(5,5)", "0S(5,5)", "0S(5,5)", "0E(5,5)"}},
        // Even speed along the path: a third of its 60 px per frame.
        {R"([{"drag": [[0, 0], [30, 0], [30, 30]], "frames": 3}])",
         {"0B(0,0)", "0M(20,0)", "0M(30,10)", "0M(30,30)", "0E(30,30)"}},
        {R"([{"drag": [10, 10], "to": [20, 10], "frames": 1, "holdStart": 1, "holdEnd": 1}])",
         {"0B(10,10)", "0S(10,10)", "0M(20,10)", "0S(20,10)", "0E(20,10)"}},
        {R"([{"drag": {"object": "A"}, "to": {"object": "B", "offset": [0, 5]}, "frames": 1}])",
         {"0B(10,10)", "0M(50,15)", "0E(50,15)"}},
        {R"([{"swipe": "right", "frames": 2}])",
         {"0B(640,360)", "0M(800,360)", "0M(960,360)", "0E(960,360)"}},
        {R"([{"swipe": "down", "at": [100, 500], "pixels": 100, "frames": 1}])",
         {"0B(100,500)", "0M(100,400)", "0E(100,400)"}},
        {R"([{"circle": [500, 300], "radius": 100, "frames": 4}])",
         {"0B(600,300)", "0M(500,400)", "0M(400,300)", "0M(500,200)", "0M(600,300)", "0E(600,300)"}},
        {R"([{"circle": [500, 300], "radiusFrac": 0.1, "turns": 0.5, "direction": "cw", "startAngle": 90,
              "frames": 2}])",
         {"0B(500,372)", "0M(572,300)", "0M(500,228)", "0E(500,228)"}},
        {R"([{"multi": [{"tap": [1, 1]}, {"tap": [2, 2], "frames": 1, "delay": 1}]}])",
         {"0B(1,1)", "0S(1,1) 1B(2,2)", "0E(1,1) 1E(2,2)"}},
        {R"([{"stroke": [[1, 1], [2, 1], [2, 1], [3, 1]], "cancel": true, "finger": 4}])",
         {"4B(1,1)", "4M(2,1)", "4S(2,1)", "4C(3,1)"}},
        {R"([{"key": "escape", "frames": 2}])", {"escape+", "", "escape-"}},
        // Each step starts when the one before ends; logs and empty waits take no frame.
        {R"([{"tap": [1, 1], "frames": 1}, {"waitFrames": 2}, {"log": "x"}, {"waitFrames": 0},
             {"tap": [2, 2], "frames": 1}, {"wait": 0.1}, {"key": "space"}])",
         {"0B(1,1)", "0E(1,1)", "", "", "0B(2,2)", "0E(2,2)", "", "", "", "space+", "space-"}},
    };
    for (const GestureCase& c : cases) {
        EngineFixture f;
        // A and B stand at fixed pixels, so the drag to B with the offset [0, 5] ends at (50,15).
        InputPlayer p(*f, scriptFrom(c.script), mapLocator({{"A", {10, 10}}, {"B", {50, 10}}}));
        auto frames = play(f, p, int(c.frames.size()));
        EXPECT_EQ(frames, c.frames) << c.script;
        // The script must be finished after exactly the listed frames; the extra frame below shows
        // that no touch is left over.
        EXPECT_TRUE(p.finished() && !p.failed()) << c.script << " " << p.failure();
        EXPECT_EQ(play(f, p, 1), std::vector<std::string>{""}) << c.script;
    }
}

TEST(InputPlayer, WaitsResumeInTheFrameAfterTheirCondition) {
    struct WaitCase {
        const char* script;
        std::function<void(EngineFixture&)> act; // inside frame 4; null: already true at the start
    };
    // The act of one case and the predicate in each engine hold references to this flag, so it
    // must outlive them.
    bool ready = false;
    const WaitCase cases[] = {
        {R"([{"waitEvent": "Go"}, {"tap": [1, 1]}])", [](EngineFixture& f) { f->events().raised("Go"); }},
        {R"([{"waitScene": "Second"}, {"tap": [1, 1]}])",
         [](EngineFixture& f) { f->scenes().LoadScene("Second"); }},
        {R"([{"waitActive": "Board/Piece_1"}, {"tap": [1, 1]}])",
         [](EngineFixture& f) { f->world().FindIncludingInactive("Board/Piece_1")->SetActive(true); }},
        {R"([{"waitUntil": "ready"}, {"tap": [1, 1]}])", [&ready](EngineFixture&) { ready = true; }},
        {R"([{"waitScene": "Basic"}, {"waitActive": "Holder"}, {"waitUntil": "ready"}, {"tap": [1, 1]}])",
         nullptr},
    };
    for (const WaitCase& c : cases) {
        EngineFixture f;
        // Loaded before the player exists, so that the waits for Second and Board/Piece_1 start
        // unfulfilled while Basic and Holder are already there.
        ASSERT_TRUE(f->scenes().LoadSceneNow("Basic"));
        // Set anew for each case: true from the start where there is no act, otherwise false until
        // an act changes it.
        ready = !c.act;
        f->predicates().add("ready", [&ready] { return ready; });
        InputPlayer p(*f, scriptFrom(c.script));
        auto frames = play(f, p, 7, [&](int i) {
            // An event of another name must not end a waitEvent.
            if (i == 2) f->events().raised("Other");
            // The player has looked at its condition before this call, so the act counts from
            // frame 5, where the tap begins.
            if (i == 4 && c.act) c.act(f);
        });
        std::vector<std::string> expected = {"", "", "", "", "", "0B(1,1)", "0S(1,1)"};
        // Conditions that already hold cost no frame: the three waits pass within frame 0, and the
        // tap still starts there.
        if (!c.act) expected = {"0B(1,1)", "0S(1,1)", "0E(1,1)", "", "", "", ""};
        EXPECT_EQ(frames, expected) << c.script;
        EXPECT_FALSE(p.failed()) << p.failure();
    }
}

TEST(InputPlayer, EventRaisedBeforeTheWaitBeganDoesNotCount) {
    EngineFixture f;
    InputPlayer p(*f, scriptFrom(R"([{"tap": [1, 1], "frames": 1}, {"waitEvent": "Go"}, {"tap": [2, 2]}])"));
    auto frames = play(f, p, 6, [&](int i) {
        // The first tap fills frames 0 and 1, so the wait begins in frame 2 and the Go of frame 0
        // came too early. If it counted, the second tap would show in frame 2; it shows in frame
        // 5, after the Go of frame 4.
        if (i == 0 || i == 4) f->events().raised("Go");
    });
    EXPECT_EQ(frames, (std::vector<std::string>{"0B(1,1)", "0E(1,1)", "", "", "", "0B(2,2)"}));
}

TEST(InputPlayer, WaitPastItsTimeoutFailsNamingTheStep) {
    struct TimeoutCase {
        const char* wait;
        const char* reason;
    };
    // The log step placed in front makes the wait step 1, as steps count from 0, and takes no
    // frame of its own. A condition name that nobody registered does not fail at once: the wait
    // runs to its timeout, and the message then adds the reason.
    const TimeoutCase cases[] = {
        {R"({"waitEvent": "Never", "timeout": 0.1})",
         R"(step 1 (waitEvent "Never"): timed out after 0.1 s (3 frames) waiting for event "Never")"},
        {R"({"waitScene": "Second", "timeout": 0.1})",
         R"(step 1 (waitScene "Second"): timed out after 0.1 s (3 frames) waiting for scene "Second" (the active scene is "Basic"))"},
        {R"({"waitActive": "Board/Piece_1", "timeout": 0.1})",
         R"(step 1 (waitActive "Board/Piece_1"): timed out after 0.1 s (3 frames) waiting for active object "Board/Piece_1")"},
        {R"({"waitUntil": "unheard of", "timeout": 0.1})",
         R"(step 1 (waitUntil "unheard of"): timed out after 0.1 s (3 frames) waiting for condition "unheard of" (no condition of that name is registered))"},
    };
    for (const TimeoutCase& c : cases) {
        EngineFixture f;
        ASSERT_TRUE(f->scenes().LoadSceneNow("Basic"));
        InputPlayer p(*f,
                      scriptFrom(std::string(R"([{"log": "start"}, )") + c.wait + R"(, {"tap": [1, 1]}])"));
        play(f, p, 3);
        EXPECT_FALSE(p.finished());
        play(f, p, 1); // the check before the fourth frame is the last chance
        ASSERT_TRUE(p.finished() && p.failed()) << c.wait;
        std::string message = std::string("input script inline: ") + c.reason;
        EXPECT_EQ(p.failure(), message);
        // The failure is kept for the caller and also written to the log in the same words.
        EXPECT_TRUE(f->log().contains(message));
        EXPECT_EQ(play(f, p, 2), (std::vector<std::string>{"", ""})) << "nothing is played after a failure";
    }
}

TEST(InputPlayer, UnplaceableObjectsAndFailedChecksFailTheRun) {
    struct FailCase {
        const char* script;
        bool locator;
        const char* failure;
    };
    // Unlike a wait, an expect step fails without a timeout. Both ends of a drag are looked up: A
    // is known, and the run still fails on Gone.
    const FailCase cases[] = {
        {R"([{"tap": {"object": "Nope"}}])", true,
         R"(step 0 (tap {"object":"Nope"}): object "Nope" not found on the screen)"},
        {R"([{"tap": [1, 1], "frames": 1}, {"drag": {"object": "A"}, "to": {"object": "Gone"}}])", true,
         R"(step 1 (drag {"object":"A"}): object "Gone" not found on the screen)"},
        {R"([{"tap": {"object": "A"}}])", false,
         R"(step 0 (tap {"object":"A"}): no way to find objects on the screen (object "A"))"},
        {R"([{"expectScene": "Second"}])", true,
         R"(step 0 (expectScene "Second"): expected scene "Second", the active scene is "Basic")"},
        {R"([{"expectActive": "Board/Piece_1"}])", true,
         R"(step 0 (expectActive "Board/Piece_1"): expected "Board/Piece_1" to be active)"},
        {R"([{"expectTrue": "x"}])", true,
         R"(step 0 (expectTrue "x"): expected "x" to be true (no condition of that name is registered))"},
    };
    for (const FailCase& c : cases) {
        EngineFixture f;
        ASSERT_TRUE(f->scenes().LoadSceneNow("Basic"));
        // Having no locator is a different failure from a locator that finds nothing, and the
        // messages tell them apart.
        InputPlayer p(*f, scriptFrom(c.script),
                      c.locator ? mapLocator({{"A", {10, 10}}}) : InputPlayer::Locator{});
        // Three frames are enough for the longest case: its tap takes two, and the drag fails at
        // the start of the third.
        auto frames = play(f, p, 3);
        ASSERT_TRUE(p.failed()) << c.script;
        EXPECT_EQ(p.failure(), std::string("input script inline: ") + c.failure);
        // The script with a frames option has a good tap before the step that fails, so its first
        // frames are not empty. The others must press nothing.
        if (std::string(c.script).find("frames") == std::string::npos) {
            EXPECT_EQ(frames, (std::vector<std::string>{"", "", ""})) << "nothing is pressed";
        }
    }
}

TEST(InputPlayer, LetsGoOfEverythingWhenStoppedOrDestroyed) {
    // Ten frames keep both fingers and the key down well past the third frame, where the run is
    // cut off.
    const char* script = R"([{"multi": [{"hold": [5, 5], "frames": 10}, {"hold": [6, 6], "frames": 10},
                                         {"key": "escape", "frames": 10}]}, {"tap": [1, 1]}])";
    for (bool destroy : {false, true}) {
        EngineFixture f;
        // Held by pointer so that the player can be destroyed while the engine lives on.
        auto p = std::make_unique<InputPlayer>(*f, scriptFrom(script));
        play(f, *p, 3);
        if (destroy)
            p.reset();
        else
            p->stop();
        // No beforeFrame here: stop() or the destructor has to report the releases itself. They
        // show in this step, at the last positions, and the tap that follows in the script is not
        // played.
        f.step();
        EXPECT_EQ(describeFrame(f->input()), "0E(5,5) 1E(6,6) escape-");
        f.step();
        EXPECT_EQ(describeFrame(f->input()), "");
        // A stopped player counts as finished and not as failed; after the reset there is no
        // player to ask.
        if (p) {
            EXPECT_TRUE(p->finished() && !p->failed());
        }
    }
}

TEST(InputPlayer, LogStepWritesItsLineAndAForeignScreenIsWarned) {
    EngineFixture f;
    InputPlayer p(*f, scriptFrom(R"({"screen": [640, 480], "steps": [{"log": "checkpoint: board shown"}]})"));
    // The warning is due on construction, before a frame is played, and it does not keep the steps
    // from running.
    EXPECT_TRUE(f->log().contains("input script inline: written for a 640x480 screen, playing on 1280x720"));
    play(f, p, 1);
    EXPECT_TRUE(p.finished());
    EXPECT_EQ(f->log().count("checkpoint: board shown"), 1u);
}
