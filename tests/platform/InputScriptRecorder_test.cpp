/*
 * Checks that input written out as a script gives the same input when it is read and played again.
 * InputRecorder observes an engine after its steps and turns what it saw into an InputScript;
 * InputPlayer plays that script in a second engine, and the two lists of frames must match. The
 * limit tests send scripts and an extreme recording through toJson() and parse() without playing
 * them.
 */
#include "InputFrames.h"
#include "support/EngineFixture.h"

#include "platform/input/InputPlayer.h"
#include "platform/input/InputRecorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace engine;
using velun::test::describeFrame;
using velun::test::EngineFixture;
using velun::test::scriptFrom;

TEST(InputScriptRecorder, ReplayGivesTheSameTouchesFrameByFrame) {
    // The source mixes a scripted player (overlapping fingers, a circle, keys) with raw reports that no
    // gesture makes: a finger id of 7, a cancel, a press released between two frames, a finger still
    // down when the recording stops.
    const int kFrames = 70;
    std::vector<std::string> original;
    auto file = velun::test::tempDir("record") / "run.json";
    {
        EngineFixture f;
        // These steps take 2 + 7 + 2 + 7 + 3 + 4 = 25 frames, so the player is done before the
        // first raw report in frame 30 and cannot disturb it.
        InputPlayer player(*f, scriptFrom(R"([
            {"waitFrames": 2},
            {"multi": [{"hold": [100, 100], "frames": 6}, {"drag": [200, 200], "to": [260, 230], "frames": 3,
                        "delay": 2}, {"key": "escape", "frames": 3, "delay": 1}]},
            {"tap": [10.25, 20.5], "frames": 1},
            {"circle": [640, 360], "radius": 50, "turns": 0.75, "frames": 5},
            {"waitFrames": 3},
            {"swipe": "up", "frames": 2}
        ])"));
        InputRecorder recorder(*f);
        Input& in = f->input();
        for (int i = 0; i < kFrames; ++i) {
            player.beforeFrame();
            if (i == 30) in.fingerDown(7, {300, 300});
            if (i == 32) in.fingerMove(7, {310, 305});
            if (i == 34) in.fingerCancel(7);
            if (i == 40) {
                in.fingerDown(0, {5, 5});
                in.fingerUp(0, {6, 6});
            }
            if (i == 44) in.keyDown(Key::Return);
            if (i == 50) in.keyUp(Key::Return);
            // Finger 2 is not lifted again: it rests at (905,100) until the loop ends, which
            // leaves its release to the recording.
            if (i == 60) in.fingerDown(2, {900, 100});
            if (i == 62) in.fingerMove(2, {905, 100});
            f.step();
            // One call after each step, at the same point where describeFrame reads the input, so
            // the recording and the expected list cover the same frames.
            recorder.observe();
            original.push_back(describeFrame(in));
        }
        ASSERT_TRUE(player.finished() && !player.failed()) << player.failure();
        ASSERT_TRUE(recorder.write(file.string()));
    }
    // What was still held when the recording stopped lets go in the next frame.
    original.push_back("2E(905,100)");
    // The list now has 72 entries, the 70 observed frames and these two, and the replay runs for
    // as many.
    original.push_back("");

    std::string error;
    // Read from the file and not taken from the recorder, so that writing and loading are covered
    // too.
    auto script = InputScript::load(file.string(), error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->screenWidth(), 1280);
    EngineFixture f;
    InputPlayer replay(*f, *script);
    std::vector<std::string> replayed;
    for (size_t i = 0; i < original.size(); ++i) {
        replay.beforeFrame();
        f.step();
        replayed.push_back(describeFrame(f->input()));
    }
    // The recorded text is read just for the failure message, to show the script when the frames
    // differ.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(replayed, original) << text.str();
    EXPECT_TRUE(replay.finished() && !replay.failed()) << replay.failure();
}

TEST(InputScriptRecorder, UnwritablePathIsALogLine) {
    EngineFixture f;
    InputRecorder recorder(*f);
    recorder.observe();
    // The parent folder does not exist, so the file cannot be opened. The caller learns of it from
    // the result, the user from the log.
    EXPECT_FALSE(recorder.write("/nonexistent-dir/x/run.json"));
    EXPECT_TRUE(f->log().contains("input recording: cannot write /nonexistent-dir/x/run.json"));
}

TEST(InputScriptRecorder, ScriptsAtTheLimitsReadBackAsWritten) {
    // 999999.9375 is the largest float below 1000000, and a writer with six digits would turn it
    // into 1000000. 100000000 is the most that waitFrames allows. A timeout of 0.0333 s is just
    // under one frame of 1/30 s.
    const char* scripts[] = {
        R"([{"hold": [-1000000, 999999.9375], "frames": 108000}])",
        R"([{"tap": {"frac": [0.1, 1e-30]}, "frames": 1}, {"tap": {"object": "A/b~c", "offset": [-0.5, 3]}}])",
        R"([{"waitFrames": 100000000}, {"waitUntil": "x", "timeout": 1000000}, {"waitEvent": "e", "timeout": 0.0333}])",
        R"([{"circle": [5, 5], "radius": 1000000, "turns": 1000, "startAngle": -1000000, "frames": 108000,
             "holdStart": 108000, "holdEnd": 108000}])",
        R"([{"stroke": [[1.5, 2.25], [3e-7, -400000.03]], "cancel": true}, {"swipe": "left", "pixels": 1e6}])",
        R"([{"log": "a quote \", a slash /, a tilde ~ and \u00fcn\u00efc\u00f6d\u00e9"}])",
        R"([{"multi": [{"tap": [1, 1]}, {"tap": [2, 2], "delay": 100000000}, {"key": "f1", "frames": 108000}]}])",
    };
    for (const char* text : scripts) {
        std::string error;
        auto first = InputScript::parse(text, "in.json", error);
        ASSERT_TRUE(first) << error;
        // The source text is not compared, as the same script can be spelled in other ways. What
        // must hold is that the written form can be read and is then written identically.
        std::string written = first->toJson();
        auto again = InputScript::parse(written, "written.json", error);
        ASSERT_TRUE(again) << error << "\n" << written;
        EXPECT_EQ(again->toJson(), written);
    }
    // A recording at the edges of the screen and beyond it, with fractions of pixels, reads back.
    EngineFixture f;
    InputRecorder recorder(*f);
    Input& in = f->input();
    const Vector2 points[] = {{-99999.5f, 0.1f}, {1e6f, -1e6f}, {1e-20f, 639.999f}};
    for (int i = 0; i < 8; ++i) {
        if (i == 1) in.fingerDown(3, points[0]);
        if (i == 2) in.fingerMove(3, points[1]);
        if (i == 3) in.fingerMove(3, points[2]);
        // Neither the key nor the finger is let go, so the script is taken while both are held.
        if (i == 4) in.keyDown(Key::Space);
        f.step();
        recorder.observe();
    }
    std::string error;
    EXPECT_TRUE(InputScript::parse(recorder.script().toJson(), "recording", error)) << error;
}
