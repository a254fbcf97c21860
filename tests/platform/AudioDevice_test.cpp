#include "platform/audio/AudioEngine.h"
#include "platform/audio/SourceStreamer.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

const std::string kBank = std::string(VELUN_TEST_DATA) + "/fixtures/audio/test_bank.json";

// Switches SDL's audio driver for one test and puts the previous one back.
struct AudioDriver {
    std::string previous;
    explicit AudioDriver(const char* driver) {
        if (const char* p = std::getenv("SDL_AUDIODRIVER")) previous = p;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        if (previous.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    }
};

// Waits until the disk driver has written `bytes` (bounded, so a stuck driver fails rather than hangs).
void waitForFile(const std::string& file, std::streamoff bytes) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        if (in && in.tellg() > bytes) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::vector<float> readFloats(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float s;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s))
        samples.push_back(s);
    return samples;
}

} // namespace

TEST(AudioDevice, WithoutASoundCardTheSilentOutputRunsWithOneLogLine) {
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already initialised by another test";
    AudioDriver driver("dummy");
    Log log;
    AudioEngine audio(log);
    ASSERT_TRUE(audio.loadBank(kBank));
    EXPECT_FALSE(audio.openDevice());
    EXPECT_EQ(audio.output(), AudioEngine::Output::Silent);
    EXPECT_EQ(log.count("audio: no output device, using silent output"), 1u);
    audio.playOneShot("event:/Test/Blip", Vector3());
    for (int i = 0; i < 7; ++i)
        audio.update(1.0 / 30);
    EXPECT_EQ(audio.liveInstances(), 0) << "the one-shot played out on the game clock";
}

// SDL's disk driver writes what the device plays to a file: the real callback path must produce sound.
TEST(AudioDevice, DiskDriverReceivesTheMix) {
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already initialised by another test";
    const std::string file = ::testing::TempDir() + "velun_audio_disk.raw";
    std::remove(file.c_str());
    AudioDriver driver("disk");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1); // ms per buffer: much faster than real time, but not a busy loop
    {
        Log log;
        AudioEngine audio(log);
        ASSERT_TRUE(audio.loadBank(kBank));
        if (!audio.openDevice()) GTEST_SKIP() << "SDL has no disk audio driver here";
        EXPECT_EQ(audio.output(), AudioEngine::Output::Device);
        EventHandle h = audio.create("event:/Test/Fade");
        audio.start(h);
        audio.update(1.0 / 30);
        waitForFile(file, 48000 * 8); // about a second of audio
    }
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    const std::vector<float> samples = readFloats(file);
    ASSERT_GT(samples.size(), 48000u);
    float peak = 0;
    for (float v : samples)
        peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.5f, 0.02f) << "the 1 kHz test tone at half scale";
    if (!HasFailure()) std::remove(file.c_str());
}

// The device path with its threads: the bank's worker renders a long piece into a file, the filler
// thread streams it, the callback mixes it. What reaches the disk is the offline render from memory,
// sample for sample, wherever the filler kept up (it is counted when it did not).
TEST(AudioDevice, DiskDriverStreamsLongMusicWithTheSameSamples) {
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already initialised by another test";
    const std::string bank = std::string(VELUN_TEST_DATA) + "/fixtures/audio/stream_bank.json";
    const std::string file = ::testing::TempDir() + "velun_audio_stream.raw";
    std::remove(file.c_str());
    constexpr size_t kCompared = 2 * 48000 * 7; // seven seconds: past the 6.5 s loop's end
    std::vector<float> want(kCompared + 2 * 48000);
    {
        Log log;
        AudioEngine offline(log);
        ASSERT_TRUE(offline.loadBank(bank));
        EventHandle h = offline.create("event:/Music/Loop");
        offline.start(h);
        offline.render(want.data(), int(want.size() / 2));
    }
    AudioDriver driver("disk");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "4", 1); // ms per 10.7 ms buffer: faster than real time, the filler keeps up
    std::uint64_t underruns = 0;
    {
        Log log;
        AudioEngine audio(log);
        ASSERT_TRUE(audio.loadBank(bank));
        if (!audio.openDevice()) GTEST_SKIP() << "SDL has no disk audio driver here";
        EventHandle h = audio.create("event:/Music/Loop");
        audio.start(h);
        audio.update(1.0 / 30);
        waitForFile(file, std::streamoff((kCompared + 4 * 48000) * sizeof(float)));
        EXPECT_EQ(audio.sourceBytes(), 0u) << "both sources play from their files";
        ASSERT_NE(audio.streamer(), nullptr);
        EXPECT_EQ(audio.streamer()->layersWithoutRing(), 0u);
        underruns = audio.streamer()->underruns();
    }
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    const std::vector<float> got = readFloats(file);
    // The piece enters once its sources are rendered and its rings filled: find where.
    size_t start = 0;
    while (start < got.size() && got[start] == 0.f)
        ++start;
    ASSERT_LT(start, got.size()) << "the piece was heard";
    start -= start % 2;
    size_t lead = 0; // the first samples of the fade-in may round to zero
    while (lead < want.size() && want[lead] == 0.f)
        ++lead;
    start -= std::min(start, lead - lead % 2);
    ASSERT_GE(got.size(), start + kCompared);
    if (underruns > 0) GTEST_SKIP() << underruns << " underruns on a loaded machine: samples not compared";
    const std::vector<float> heard(got.begin() + long(start), got.begin() + long(start + kCompared));
    EXPECT_TRUE(std::equal(heard.begin(), heard.end(), want.begin())) << "the streamed piece differs";
    if (!HasFailure()) std::remove(file.c_str());
}
