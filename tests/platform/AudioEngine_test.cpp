/*
 * Drives AudioEngine without opening a device: a test acts on events through handles, pulls stereo
 * blocks with render(), and judges them by measured tone amplitude or peak. Parameter and position
 * changes are given an update() before they are measured, and since gains ramp across a buffer,
 * tests usually spend one frame() on the ramp and measure the block after it. Time in the voices
 * advances with the samples rendered, except under silent output, where update() advances it. The
 * expected numbers rest on the tones, ranges and fade times authored in test_bank.json, so the two
 * must change together.
 */
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kRate = 48000;
constexpr double kFrame = 1.0 / 30.0;
// Exact only because 48000 divides by 30: update(kFrame) and a render of this many samples then
// cover the same span of time.
constexpr int kFrameSamples = kRate / 30; // 1600
const std::string kBank = std::string(VELUN_TEST_DATA) + "/fixtures/audio/test_bank.json";

// Amplitude of the sine at `hz` in one channel of an interleaved stereo block (whole cycles only).
double toneAmplitude(const std::vector<float>& block, int channel, double hz) {
    // Multiplying by a phasor turning at hz makes the wanted tone add up while other tones cancel
    // over whole cycles. A sine of amplitude A sums to A * frames / 2 in magnitude, hence the
    // factor 2 / frames at the end. Taking the magnitude makes the starting phase irrelevant. The
    // usual 4800 frames are 0.1 s, which holds 44 cycles of 440 Hz and 100 of 1000 Hz, so neither
    // tone leaks into the other.
    std::complex<double> sum = 0;
    const size_t frames = block.size() / 2;
    for (size_t i = 0; i < frames; ++i)
        sum += double(block[i * 2 + size_t(channel)]) * std::polar(1.0, -2.0 * M_PI * hz * double(i) / kRate);
    return 2.0 * std::abs(sum) / double(frames);
}

// Largest absolute sample over both channels; 0 for an empty block.
double peak(const std::vector<float>& block) {
    double p = 0;
    for (float s : block)
        p = std::max(p, double(std::abs(s)));
    return p;
}

// GoogleTest builds a new fixture for each test, so instances, listener and budget never carry
// over from one to the next.
struct AudioFixture : ::testing::Test {
    Log log;
    // Built from log, so it must stay declared after it: members are constructed in order of
    // declaration and destroyed in reverse.
    AudioEngine audio{log};

    // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on the
    // bank being loaded.
    void SetUp() override { ASSERT_TRUE(audio.loadBank(kBank)) << audio.lastError(); }

    // One game frame: the main-thread update, then that frame's worth of samples.
    std::vector<float> frame() {
        audio.update(kFrame);
        // render() counts frames, while the buffer counts floats: 1600 stereo frames need 3200
        // floats.
        std::vector<float> out(size_t(kFrameSamples) * 2);
        audio.render(out.data(), kFrameSamples);
        return out;
    }
    // Samples without an update(), for measuring a settled state or stepping through a fade by an
    // exact number of frames.
    std::vector<float> render(int frames) {
        std::vector<float> out(size_t(frames) * 2);
        audio.render(out.data(), frames);
        return out;
    }
};

} // namespace

// Each tone reaches 0.5 at full gain, and the two gains run in opposite directions along Mix. At
// Mix 25 the 440 Hz layer should measure 0.375 and the 1000 Hz layer 0.125.
TEST_F(AudioFixture, TwoLayerEventCrossfadesAlongItsCurves) {
    EventHandle h = audio.create("event:/Test/Crossfade");
    ASSERT_TRUE(h.valid());
    audio.start(h);
    for (float mix : {0.f, 25.f, 50.f, 75.f, 100.f}) {
        audio.setParameter(h, "Mix", mix);
        frame(); // the gain change ramps across this buffer
        std::vector<float> block = render(4800);
        const double low = toneAmplitude(block, 0, 440), high = toneAmplitude(block, 0, 1000);
        EXPECT_NEAR(low, 0.5 * (1 - mix / 100), 0.01) << "Mix " << mix;
        EXPECT_NEAR(high, 0.5 * mix / 100, 0.01) << "Mix " << mix;
        EXPECT_NEAR(toneAmplitude(block, 1, 1000), high, 1e-6) << "a non-spatial event is centred";
    }
}

// getParameter() gives the target and getEffectiveParameter() the value still moving towards it,
// which is the one the curves follow. At 50 units per second Level is at 50 after 30 frames, so
// the tone is at half of its 0.5, and it arrives at 100 after 30 more.
TEST_F(AudioFixture, SeekSpeedDelaysTheAudibleChangeButNotTheValueRead) {
    EventHandle h = audio.create("event:/Test/Seek");
    audio.start(h);
    frame();
    EXPECT_TRUE(audio.setParameter(h, "Level", 100));
    EXPECT_FLOAT_EQ(audio.getParameter(h, "Level"), 100) << "get returns the value last set";
    for (int i = 0; i < 30; ++i)
        frame(); // one second at 50 units per second
    EXPECT_NEAR(audio.getEffectiveParameter(h, "Level"), 50, 0.01);
    EXPECT_NEAR(toneAmplitude(render(4800), 0, 1000), 0.25, 0.01);
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_NEAR(audio.getEffectiveParameter(h, "Level"), 100, 0.01);
    EXPECT_NEAR(toneAmplitude(render(4800), 0, 1000), 0.5, 0.01);

    // Out-of-range values are clamped to the authored range.
    audio.setParameter(h, "Level", 250);
    // The clamp already applies to the value read back, with no update() in between.
    EXPECT_FLOAT_EQ(audio.getParameter(h, "Level"), 100);
    audio.setParameter(h, "Level", -3);
    EXPECT_FLOAT_EQ(audio.getParameter(h, "Level"), 0);
}

TEST_F(AudioFixture, StopWithFadeOutReachesSilenceAfterTheAuthoredTime) {
    EventHandle h = audio.create("event:/Test/Fade");
    audio.start(h);
    frame();
    audio.stop(h, StopMode::AllowFadeOut);
    EXPECT_EQ(audio.state(h), PlaybackState::Stopping);
    // A bare update() rather than frame(), which would also render 1600 samples of the fade and
    // shift the two halves measured below.
    audio.update(kFrame);
    std::vector<float> first = render(12000);  // 0.25 s: half way down the 0.5 s fade
    std::vector<float> second = render(12000); // the rest of it
    EXPECT_GT(peak(first), 0.3);
    EXPECT_GT(peak(second), 0.01);
    // The second half starts where the fade has brought 0.5 down to 0.25, so nothing in it may
    // exceed that by more than a small margin. The lower bound above shows that the fade was not
    // cut short.
    EXPECT_LT(peak(second), 0.26);
    // Read right after render(): the end of the fade shows without another update().
    EXPECT_EQ(audio.state(h), PlaybackState::Stopped);
    EXPECT_EQ(peak(render(4800)), 0.0);
}

TEST_F(AudioFixture, ImmediateStopIsSilentAtOnce) {
    EventHandle h = audio.create("event:/Test/Fade");
    audio.start(h);
    frame();
    audio.stop(h, StopMode::Immediate);
    // The state changes within the stop() call, before any sample is rendered.
    EXPECT_EQ(audio.state(h), PlaybackState::Stopped);
    std::vector<float> block = render(480);
    // Skips 128 floats, which are 64 stereo frames or about 1.3 ms; from there on the output must
    // be exactly zero.
    EXPECT_EQ(peak(std::vector<float>(block.begin() + 128, block.end())), 0.0) << "only a short declick";
}

TEST_F(AudioFixture, OneShotPlaysOnceAndFreesItself) {
    // Both events must end after a single pass. There is no handle to ask here, so liveInstances()
    // is what shows that the instance is gone.
    for (const char* path : {"event:/Test/Blip", "event:/Test/LoopingBlip"}) {
        audio.playOneShot(path, Vector3(0, 0, 0));
        EXPECT_EQ(audio.liveInstances(), 1) << path;
        std::vector<float> sound = render(9600); // the 0.2 s blip
        EXPECT_GT(toneAmplitude(sound, 0, 1000), 0.4) << path;
        // The instance is expected to be gone after this update(), the first one since the sound
        // ran out.
        audio.update(kFrame);
        EXPECT_EQ(audio.liveInstances(), 0) << path;
        EXPECT_EQ(peak(render(9600)), 0.0) << path << " plays once";
    }
}

TEST_F(AudioFixture, NonLoopingEventThatEndsStaysStoppedUntilReleased) {
    EventHandle h = audio.create("event:/Test/Blip");
    audio.start(h);
    // The extra 100 frames carry the voice past the end of its 9600-frame sound.
    render(9600 + 100);
    audio.update(kFrame);
    EXPECT_EQ(audio.state(h), PlaybackState::Stopped);
    // An instance made with create() belongs to the caller: unlike a one-shot it outlives its
    // sound, and release() is what frees it.
    EXPECT_TRUE(audio.isValid(h));
    audio.release(h);
    EXPECT_FALSE(audio.isValid(h));
    EXPECT_EQ(audio.liveInstances(), 0);
}

TEST_F(AudioFixture, LayersStartOnTheSameSampleAndOffsetsDelayThem) {
    EventHandle h = audio.create("event:/Test/Offset");
    audio.start(h);
    std::vector<float> early = render(4800); // 0.0-0.1 s: the offset layer has not entered
    EXPECT_NEAR(toneAmplitude(early, 0, 440), 0.4, 0.01);
    EXPECT_LT(toneAmplitude(early, 0, 1000), 0.01);
    // Brings the total to 24000 frames, so the next block starts exactly 0.5 s after start(). No
    // update() is needed for the offset layer to enter.
    render(24000 - 4800);
    std::vector<float> late = render(4800); // 0.5-0.6 s
    EXPECT_NEAR(toneAmplitude(late, 0, 1000), 0.4, 0.01);
}

TEST_F(AudioFixture, TheMasterLimiterKeepsEverySampleUnderTheCeilingWithoutClipping) {
    EventHandle h = audio.create("event:/Test/Loud"); // a tone four times louder than full scale
    audio.start(h);
    std::vector<float> out = render(48000);
    // Hides the peak() helper for the rest of this test.
    float peak = 0;
    int clipped = 0;
    for (float s : out) {
        peak = std::max(peak, std::fabs(s));
        clipped += std::fabs(s) >= 0.999f ? 1 : 0;
    }
    EXPECT_LE(peak, engine::AudioMixer::kCeiling);
    EXPECT_EQ(clipped, 0);
    // Limited, not squared off: after the first wave the tone keeps its shape at the ceiling.
    std::vector<float> tail(out.end() - 9600, out.end());
    // Amplitude tells limiting from clipping. A sine four times too loud and cut flat at the
    // ceiling would still pass the peak check, but its 1000 Hz part would measure about 1.26 times
    // the ceiling, far outside the tolerance.
    EXPECT_NEAR(toneAmplitude(tail, 0, 1000), engine::AudioMixer::kCeiling, 0.02);
}

TEST_F(AudioFixture, LayersSitWhereTheirPanPutsThemAndMusicRisesFromSilence) {
    EventHandle h = audio.create("event:/Test/Panned");
    audio.start(h);
    std::vector<float> start = render(480); // the first 10 ms of a half-second fade-in
    float firstSteps = 0;
    // Two floats back is the previous sample of the same channel, as the block is interleaved. At
    // full level a 1000 Hz tone of 0.5 moves by up to 0.065 per sample, so a start without the
    // fade-in would break the 0.01 limit.
    for (size_t i = 2; i < start.size(); ++i)
        firstSteps = std::max(firstSteps, std::fabs(start[i] - start[i - 2]));
    EXPECT_LT(firstSteps, 0.01f) << "the start ramps from silence";
    // Completes one second, well past the half-second fade-in, so the block after it is steady.
    render(48000 - 480);
    std::vector<float> steady = render(4800);
    EXPECT_NEAR(toneAmplitude(steady, 0, 440), 0.5, 0.01); // hard left
    EXPECT_LT(toneAmplitude(steady, 1, 440), 0.01);
    EXPECT_NEAR(toneAmplitude(steady, 0, 1000), 0.25, 0.01); // half right: the left side at half
    EXPECT_NEAR(toneAmplitude(steady, 1, 1000), 0.5, 0.01);
}

// Level falls in a straight line with distance: 6 units is a quarter of the way, so the maximum is
// 24 and the gain 0.75, giving 0.375 for a tone of 0.5. Only the offset from listener to source
// counts, which is why moving the listener to 12 mirrors the result.
TEST_F(AudioFixture, SpatialEventPansAndFadesWithTheListener) {
    EventHandle h = audio.create("event:/Test/Spatial");
    audio.set3DAttributes(h, Vector3(0, 0, 0));
    audio.start(h);
    frame();
    std::vector<float> centred = render(4800);
    EXPECT_NEAR(toneAmplitude(centred, 0, 1000), toneAmplitude(centred, 1, 1000), 1e-6);

    audio.set3DAttributes(h, Vector3(6, 0, 0)); // right of the listener, a quarter of the way out
    frame();
    std::vector<float> right = render(4800);
    EXPECT_LT(toneAmplitude(right, 0, 1000), 0.01);
    EXPECT_NEAR(toneAmplitude(right, 1, 1000), 0.5 * 0.75, 0.01);

    audio.setListener(Vector3(12, 0, 0)); // the camera moves past it: now it is on the left
    frame();
    std::vector<float> left = render(4800);
    EXPECT_NEAR(toneAmplitude(left, 0, 1000), 0.5 * 0.75, 0.01);
    EXPECT_LT(toneAmplitude(left, 1, 1000), 0.01);

    // The source is still at 6, so the distance is 34, past the maximum of 24.
    audio.setListener(Vector3(40, 0, 0)); // beyond the maximum distance
    frame();
    EXPECT_LT(peak(render(4800)), 1e-6);
}

TEST_F(AudioFixture, WritesToAReleasedOrStaleHandleChangeNothing) {
    // Drops what was logged so far, so the check at the end sees only what this test causes.
    log.clearCaptured();
    EventHandle h = audio.create("event:/Test/Crossfade");
    audio.start(h);
    audio.release(h); // still playing: it lives on until stopped, but the handle is stale
    frame();
    const std::vector<float> before = render(4800);
    audio.setParameter(h, "Mix", 100);
    audio.set3DAttributes(h, Vector3(50, 0, 0));
    audio.stop(h, StopMode::Immediate);
    audio.start(h);
    frame();
    const std::vector<float> after = render(4800);
    EXPECT_NEAR(toneAmplitude(after, 0, 440), toneAmplitude(before, 0, 440), 1e-6);
    EXPECT_LT(toneAmplitude(after, 0, 1000), 0.01);
    // A stale handle reads as Stopped with parameters at 0, even though the instance it once named
    // is still sounding. These values say nothing about that instance.
    EXPECT_EQ(audio.state(h), PlaybackState::Stopped);
    EXPECT_FLOAT_EQ(audio.getParameter(h, "Mix"), 0);

    // A slot freed and reused by a newer instance is not reachable through the old handle.
    EventHandle a = audio.create("event:/Test/Blip");
    // Never started, so release() frees its slot at once and the next create() takes it again. The
    // index is the same and only the generation tells the two handles apart.
    audio.release(a);
    EventHandle b = audio.create("event:/Test/Blip");
    EXPECT_EQ(b.index, a.index);
    EXPECT_NE(b.generation, a.generation);
    EXPECT_FALSE(audio.isValid(a));
    // Must not reach b, which now lives in the slot that a points to.
    audio.start(a);
    EXPECT_EQ(audio.state(b), PlaybackState::Stopped);
    EXPECT_TRUE(audio.isValid(b));
    EXPECT_FALSE(audio.isValid(EventHandle{}));
    // An index far beyond the slots in use must be turned down, not looked up.
    EXPECT_FALSE(audio.isValid(EventHandle{9999, 1}));
    EXPECT_TRUE(log.lines().empty()) << "stale handles are not worth a log line";
}

TEST_F(AudioFixture, UnknownPathsAndParametersAreNoOpsWithOneLogLine) {
    log.clearCaptured();
    EXPECT_FALSE(audio.create("event:/Test/Missing").valid());
    EXPECT_FALSE(audio.create("").valid());
    audio.playOneShot("event:/Test/AlsoMissing", Vector3());
    EXPECT_EQ(audio.liveInstances(), 0);

    EventHandle h = audio.create("event:/Test/Names");
    EXPECT_FALSE(audio.setParameter(h, "FadeOut", 10));
    EXPECT_FLOAT_EQ(audio.getParameter(h, "Fadeout"), 100);
    // Four failed calls, one line each. Fatal on a mismatch, because the lines are then read by
    // index.
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.lines()[0], "audio: unknown event \"event:/Test/Missing\"");
    EXPECT_EQ(log.lines()[1], "audio: empty event path");
    EXPECT_EQ(log.lines()[2], "audio: unknown event \"event:/Test/AlsoMissing\"");
    EXPECT_EQ(log.lines()[3], "audio: event \"event:/Test/Names\" has no parameter \"FadeOut\"");
}

// The names differ only in case or a space, and one has a non-ASCII letter, so any folding or
// trimming in the lookup would make two of them collide. The bank and this source must encode that
// letter with the same bytes.
TEST_F(AudioFixture, ParameterNamesMatchByteForByte) {
    EventHandle h = audio.create("event:/Test/Names");
    EXPECT_TRUE(audio.setParameter(h, "fadeout", 10));
    EXPECT_TRUE(audio.setParameter(h, "Transición 1", 20));
    EXPECT_FLOAT_EQ(audio.getParameter(h, "Fadeout"), 100);
    EXPECT_FLOAT_EQ(audio.getParameter(h, "fadeout"), 10);
    EXPECT_FLOAT_EQ(audio.getParameter(h, "Fade Out"), 100);
    EXPECT_FLOAT_EQ(audio.getParameter(h, "Transición 1"), 20);
    EXPECT_EQ(audio.parameterNames("event:/Test/Names"),
              (std::vector<std::string>{"Fadeout", "fadeout", "Fade Out", "Transición 1"}));
}

// render() is never called here; each update() moves the voices by the time it is given.
TEST_F(AudioFixture, SilentOutputAdvancesVoicesOnTheGameClock) {
    audio.useSilentOutput();
    EventHandle fade = audio.create("event:/Test/Fade");
    audio.start(fade);
    audio.playOneShot("event:/Test/Blip", Vector3());
    audio.update(kFrame);
    EXPECT_EQ(audio.playingVoices(), 2);
    audio.stop(fade, StopMode::AllowFadeOut);
    for (int i = 0; i < 14; ++i)
        audio.update(kFrame); // 0.47 s: the fade is still under way
    EXPECT_EQ(audio.state(fade), PlaybackState::Stopping);
    EXPECT_EQ(audio.liveInstances(), 1) << "the 0.2 s blip has ended and freed itself";
    // The 15th update after the stop reaches 0.5 s, the exact length of the fade, and the 16th
    // goes past it, so the result does not hang on rounding at the boundary.
    audio.update(kFrame);
    audio.update(kFrame);
    EXPECT_EQ(audio.state(fade), PlaybackState::Stopped);
    EXPECT_EQ(audio.playingVoices(), 0);
}

TEST_F(AudioFixture, RenderingIsDeterministic) {
    // Each call builds its own log and engine, so nothing can pass from one run to the next. The
    // vectors are compared exactly, with no tolerance.
    auto take = [&] {
        Log l;
        AudioEngine a(l);
        a.loadBank(kBank);
        EventHandle h = a.create("event:/Test/Crossfade");
        a.setParameter(h, "Mix", 40);
        a.start(h);
        a.update(kFrame);
        std::vector<float> out(9600);
        a.render(out.data(), 4800);
        return out;
    };
    EXPECT_EQ(take(), take());
}

// The budget is in bytes, so a limit of 1 is exceeded by any loaded source. What a voice is
// playing has to stay regardless, since its samples are still being read.
TEST_F(AudioFixture, PastTheBudgetSourcesNoVoicePlaysGoAndComeBackTheSame) {
    audio.setSourceBudget(1); // everything that is not playing goes
    std::vector<float> first, again;
    for (std::vector<float>* take : {&first, &again}) {
        audio.playOneShot("event:/Test/Blip", Vector3(0, 0, 0));
        audio.update(kFrame); // over the budget, but the blip plays: it stays
        EXPECT_EQ(audio.sourceBytes(), 9600u * 2) << "0.2 s of mono, two bytes a sample";
        *take = render(9600);
        // This one call has to do both: drop the finished instance and free the source it was
        // using.
        audio.update(kFrame); // the blip is over and its instance gone
        EXPECT_EQ(audio.liveInstances(), 0);
        EXPECT_EQ(audio.sourceBytes(), 0u);
    }
    // Without this, two silent takes would pass the comparison below.
    EXPECT_GT(toneAmplitude(first, 0, 1000), 0.4);
    EXPECT_EQ(first, again) << "rendered again, sample for sample";
    // The second rendering took the place of the first, so the peak is one blip, 19200 bytes, and
    // not two.
    EXPECT_EQ(audio.peakSourceBytes(), 9600u * 2);
}
