/*
 * Runs the Monkey, which plays a given number of gestures drawn from a seed, and checks what
 * reaches the engine's input. runMonkey() drives one engine from the first gesture to the last and
 * gathers the frames with a few counts, which the tests then compare. The last test steps a monkey
 * by hand instead, so that it can stop it in the middle of a touch.
 */
#include "InputFrames.h"
#include "support/EngineFixture.h"

#include "platform/input/Monkey.h"
#include "platform/services/Device.h"

#include <gtest/gtest.h>

using namespace engine;
using velun::test::describeFrame;
using velun::test::EngineFixture;

namespace {

struct MonkeyRun {
    std::vector<std::string> frames;
    int began = 0, ended = 0, maxFingers = 0, keys = 0;
    bool insideScreen = true;
    bool finished = false;
};

MonkeyRun runMonkey(long long gestures, uint64_t seed, int width = 1280, int height = 720) {
    EngineFixture f;
    f->device().setScreenSize(width, height);
    Monkey monkey(*f, gestures, seed);
    MonkeyRun r;
    // The cap of 20000 frames ends the loop if the monkey does not finish; r.finished is then
    // false.
    for (int i = 0; i < 20000 && !monkey.finished(); ++i) {
        monkey.beforeFrame();
        f.step();
        const Input& in = f->input();
        r.frames.push_back(describeFrame(in));
        r.maxFingers = std::max(r.maxFingers, in.touchCount());
        if (in.GetKeyDown(Key::Escape)) ++r.keys;
        for (const Touch& t : in.touches()) {
            if (t.phase == TouchPhase::Began) ++r.began;
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) ++r.ended;
            // A position must be at least 0 and below the size, so x equal to the width is already
            // outside.
            if (t.position.x < 0 || t.position.y < 0 || t.position.x >= float(width) ||
                t.position.y >= float(height))
                r.insideScreen = false;
        }
    }
    r.finished = monkey.finished();
    EXPECT_EQ(monkey.gesturesPlayed(), gestures);
    // One step without the monkey, in which nothing may be left to report.
    f.step();
    EXPECT_EQ(describeFrame(f->input()), "") << "a finger or key is still down after the last gesture";
    return r;
}

} // namespace

TEST(InputScriptMonkey, SameSeedSameTouchesAndEverythingReleased) {
    MonkeyRun a = runMonkey(300, 42), b = runMonkey(300, 42), c = runMonkey(300, 43);
    EXPECT_TRUE(a.finished);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_NE(a.frames, c.frames);
    EXPECT_EQ(a.began, a.ended);
    EXPECT_TRUE(a.insideScreen);
    // Enough gestures for each kind to show up: several fingers at once, and Escape now and then.
    EXPECT_GE(a.maxFingers, 2);
    // Escape is rare, so the presses of two different seeds are counted together.
    EXPECT_GE(a.keys + c.keys, 1);
}

TEST(InputScriptMonkey, StaysInsideASmallScreen) {
    MonkeyRun r = runMonkey(200, 7, 64, 48);
    EXPECT_TRUE(r.insideScreen);
    EXPECT_EQ(r.began, r.ended);
}

TEST(InputScriptMonkey, StopLetsGoAtOnce) {
    EngineFixture f;
    Monkey monkey(*f, 1000, 3);
    bool sawDown = false;
    for (int i = 0; i < 200 && !sawDown; ++i) {
        monkey.beforeFrame();
        f.step();
        // A finger that is neither just pressed nor just lifted was already down in the frame
        // before, so the stop falls inside a gesture.
        sawDown = f->input().touchCount() > 0 && f->input().GetTouch(0).phase != TouchPhase::Ended &&
                  f->input().GetTouch(0).phase != TouchPhase::Began;
    }
    ASSERT_TRUE(sawDown);
    monkey.stop();
    EXPECT_TRUE(monkey.finished());
    f.step();
    for (const Touch& t : f->input().touches())
        EXPECT_EQ(t.phase, TouchPhase::Ended)
            << "a stop lifts the fingers as a player would; " << describeFrame(f->input());
    f.step();
    EXPECT_EQ(describeFrame(f->input()), "");
}
