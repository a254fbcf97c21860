// Long sources played from their temporary files through the stream rings: the same samples as from
// memory, rings that never hand one owner's data to the next, and silence (counted) when the pool runs
// out or the filler falls behind.
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SourceStreamer.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kBlock = 512;
constexpr int kRingFrames = 4096; // small, so the rings wrap many times over a source

// Two pieces a little longer than the stream threshold, so they stream; the second layer enters late.
// "Second" mutes the second layer. Quiet enough that the limiter never acts, so a silent stretch leaves
// no trace on what follows.
const std::string kBank = std::string(VELUN_TEST_DATA) + "/fixtures/audio/stream_bank.json";

struct Player {
    Log log;
    AudioEngine audio{log};
    EventHandle h;

    // Streams with `rings` rings of kRingFrames (0: plays from memory).
    Player(const char* path, int rings, float second = 1) {
        EXPECT_TRUE(audio.loadBank(kBank)) << audio.lastError();
        if (rings > 0) audio.streamLongSources(false, rings, kRingFrames);
        h = audio.create(path);
        audio.setParameter(h, "Second", second);
        audio.start(h);
        audio.update(1.0 / 30);
    }
    std::vector<float> block(bool fill = true) {
        if (fill) audio.fillStreams();
        std::vector<float> out(size_t(kBlock) * 2);
        audio.render(out.data(), kBlock);
        return out;
    }
    const SourceStreamer& streamer() const { return *audio.streamer(); }
};

bool silent(const std::vector<float>& b) {
    for (float s : b)
        if (s != 0.f) return false;
    return true;
}

// The streamed voice holds one block while its rings take their first fill, then plays.
void expectSilentStart(Player& streamed) {
    EXPECT_TRUE(silent(streamed.block(false))) << "the voice waits for its rings";
}

// While it lives, no file of this process may grow at all, so every temporary file fails to write.
struct NoFileSpace {
    rlimit old{};
    NoFileSpace() {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit none = old;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoFileSpace() {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, SIG_DFL);
    }
};

std::vector<std::int16_t> fileOf(std::int16_t value, int frames) {
    return std::vector<std::int16_t>(size_t(frames), value);
}

} // namespace

TEST(SourceStreamer, StreamedMusicPlaysTheSameSamplesAsFromMemory) {
    struct Case {
        const char* path;
        int blocks; // 8 s: past the 6.5 s loop end, past the non-looping event's end at 7.3 s
    };
    for (const Case& c : {Case{"event:/Music/Loop", 750}, Case{"event:/Music/Once", 750}}) {
        SCOPED_TRACE(c.path);
        Player memory(c.path, 0), streamed(c.path, 8);
        EXPECT_EQ(streamed.audio.sourceBytes(), 0u) << "both sources live in files";
        EXPECT_GT(memory.audio.sourceBytes(), 0u);
        expectSilentStart(streamed);
        int ended = -1;
        float loudest = 0;
        for (int b = 0; b < c.blocks; ++b) {
            const std::vector<float> want = memory.block(), got = streamed.block();
            ASSERT_EQ(got, want) << "block " << b;
            for (float s : got)
                loudest = std::max(loudest, std::abs(s));
            ASSERT_EQ(streamed.audio.state(streamed.h), memory.audio.state(memory.h)) << "block " << b;
            if (ended < 0 && memory.audio.state(memory.h) == PlaybackState::Stopped) ended = b;
        }
        EXPECT_GT(loudest, 0.05f);
        EXPECT_EQ(ended < 0, std::string(c.path) == "event:/Music/Loop") << "only the one-shot piece ends";
        EXPECT_EQ(streamed.streamer().underruns(), 0u);
        EXPECT_EQ(streamed.streamer().peakRingsInUse(), 2);
        // Every byte of samples counts: at the peak nothing is held in memory but the rings and the
        // render of "low" (6.5 s: its float mix, its echo's line, its 16-bit copy).
        const AudioMemory peak = streamed.audio.peakMemory();
        EXPECT_EQ(peak.rings, size_t(8 * kRingFrames * 2));
        EXPECT_EQ(peak.sources, 0u);
        EXPECT_EQ(peak.rendering, size_t(312000 * (4 + 4 + 2)));
    }
}

TEST(SourceStreamer, ARestartedVoiceStreamsFromItsFirstFrameAgain) {
    Player memory("event:/Music/Loop", 0), streamed("event:/Music/Loop", 2);
    expectSilentStart(streamed);
    for (int b = 0; b < 40; ++b)
        streamed.block();
    streamed.audio.start(streamed.h); // restart: the old rings go back, new ones fill from frame 0
    expectSilentStart(streamed);
    for (int b = 0; b < 40; ++b)
        ASSERT_EQ(streamed.block(), memory.block()) << "block " << b;
    EXPECT_EQ(streamed.streamer().layersWithoutRing(), 0u) << "both rings were given back before reuse";
}

TEST(SourceStreamer, ARingReleasedMidReadIsFreedByTheFillerNotHandedOverHalfWritten) {
    SourceBuffer a, b;
    a.samples = fileOf(1000, 300);
    b.samples = fileOf(-2000, 300);
    std::string error;
    ASSERT_TRUE(SourceStreamer::moveToFile(a, error)) << error;
    ASSERT_TRUE(SourceStreamer::moveToFile(b, error)) << error;
    EXPECT_TRUE(a.samples.empty()) << "the samples left memory";
    EXPECT_EQ(a.frames(), 300);

    SourceStreamer pool(1, 64);
    ASSERT_EQ(pool.claim(&a, true), 0);
    ASSERT_TRUE(pool.beginFill(0)); // the filler starts reading a's file...
    pool.release(0);                // ...and the voice stops meanwhile
    EXPECT_EQ(pool.state(0), SourceStreamer::State::Cancelled);
    EXPECT_EQ(pool.claim(&b, true), -1) << "not free while the read is under way";
    pool.finishFill(0);
    EXPECT_EQ(pool.state(0), SourceStreamer::State::Free);

    ASSERT_EQ(pool.claim(&b, false), 0);
    EXPECT_EQ(pool.readable(0, 0), 0) << "nothing of a's read is readable by the new owner";
    EXPECT_FALSE(pool.primed(0));
    pool.fillNow();
    ASSERT_TRUE(pool.primed(0));
    ASSERT_EQ(pool.readable(0, 0), 64);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(pool.data(0)[i], -2000) << i;

    // Read to the end of a non-looping source: the filler stops at its last frame.
    for (std::int64_t pos = 64; pos <= 300; pos += 64) {
        pool.consumed(0, pos);
        pool.fillNow();
    }
    EXPECT_EQ(pool.readable(0, 0), 300);
    pool.release(0);
    EXPECT_EQ(pool.state(0), SourceStreamer::State::Free) << "an armed ring is free at once";
    pool.release(0); // a second release of a free ring changes nothing
    EXPECT_EQ(pool.claim(&a, true), 0);
}

TEST(SourceStreamer, AFileInTheGameFolderHasNoNameThereAndReadsBack) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "velun-stream-folder-test";
    fs::remove_all(folder);
    fs::create_directories(folder);
    SourceBuffer a;
    a.samples = fileOf(777, 100);
    std::string error;
    ASSERT_TRUE(SourceStreamer::moveToFile(a, error, folder.string())) << error;
    EXPECT_TRUE(fs::is_empty(folder))
        << "the file is unlinked at once: nothing is left behind, even on a kill";
    SourceStreamer pool(1, 128);
    ASSERT_EQ(pool.claim(&a, false), 0);
    pool.fillNow();
    ASSERT_EQ(pool.readable(0, 0), 100);
    EXPECT_EQ(pool.data(0)[99], 777);
    pool.release(0);
    fs::remove_all(folder);
}

TEST(SourceStreamer, AnExhaustedPoolSilencesTheLayerAndCountsIt) {
    // One ring for two streamed layers: the first layer plays, the second is silent.
    Player muted("event:/Music/Loop", 0, 0), streamed("event:/Music/Loop", 1);
    expectSilentStart(streamed);
    for (int b = 0; b < 100; ++b)
        ASSERT_EQ(streamed.block(), muted.block()) << "block " << b;
    EXPECT_EQ(streamed.streamer().layersWithoutRing(), 1u);
}

TEST(SourceStreamer, AnUnderrunPlaysSilenceCountsItAndRecovers) {
    Player memory("event:/Music/Loop", 0), streamed("event:/Music/Loop", 8);
    expectSilentStart(streamed);
    // The rings hold kRingFrames = 8 blocks; with no filling after the first, blocks 8 to 15 find them
    // empty. The second layer has not entered by then (0.3 s), so the first layer alone goes silent.
    std::vector<std::vector<float>> want;
    for (int b = 0; b < 24; ++b)
        want.push_back(memory.block());
    for (int b = 0; b < 16; ++b) {
        const std::vector<float> got = streamed.block(b == 0);
        if (b < 8)
            ASSERT_EQ(got, want[size_t(b)]) << "block " << b;
        else
            ASSERT_TRUE(silent(got)) << "block " << b;
    }
    EXPECT_GT(streamed.streamer().underruns(), 0u);
    EXPECT_EQ(streamed.streamer().underrunFrames(), std::uint64_t(8 * kBlock));
    for (int b = 16; b < 24; ++b)
        ASSERT_EQ(streamed.block(), want[size_t(b)]) << "block " << b << ": back in step after the gap";
}

TEST(SourceStreamer, ASourceWhoseFileCannotBeWrittenStaysInMemoryWithOneLogLine) {
    Player memory("event:/Music/Loop", 0);
    std::unique_ptr<Player> streamed;
    {
        NoFileSpace full; // both sources are rendered, and fail to stream, as the event is made
        streamed = std::make_unique<Player>("event:/Music/Loop", 8);
    }
    EXPECT_EQ(streamed->audio.sourceBytes(), memory.audio.sourceBytes()) << "both stayed in memory";
    EXPECT_EQ(streamed->log.count("audio: cannot stream \"low\": cannot write a temporary file"), 1u);
    EXPECT_EQ(streamed->log.count("audio: cannot stream"), 1u) << "one line for both";
    for (int b = 0; b < 20; ++b)
        ASSERT_EQ(streamed->block(), memory.block()) << "block " << b << ": played from memory, at once";
}
