// Every playable scene sounds: a headless run on SDL's disk audio driver records the mix, and it is not
// silent.
#include "support/EngineFixture.h"
#include "support/RunVelun.h"

#include "support/ShippedScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

using velun::test::runVelun;

namespace {

std::vector<float> readRaw(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v))
        samples.push_back(v);
    return samples;
}

double dbfs(double v) {
    return 20 * std::log10(std::max(v, 1e-12));
}

} // namespace

// The whole lighthouse slice, played by its bots, recorded from the device as a player hears it.
TEST(SliceMix, PeaksStayUnderTheCeilingMusicSitsLowTheMixIsStereoAndNothingClicks) {
    auto dir = velun::test::tempDir("slice-mix");
    std::string raw = (dir / "mix.raw").string();
    // The tower, its three puzzles and the breaking lighthouse, stopped as the castle begins.
    auto r = runVelun("--headless --autoplay --frames 2400 --scene 6_NonInfinityLighthouse --prefs '" +
                          (dir / "prefs.json").string() + "'",
                      "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_NE(r.out.find("scene: 8_LighthouseBreaking"), std::string::npos) << r.out;
    // With a device open every source is rendered on the audio worker: no frame waited for synthesis.
    EXPECT_NE((r.out + r.err).find("audio: 0 sources synthesised on the main thread"), std::string::npos)
        << r.err;
    const std::vector<float> s = readRaw(raw);
    ASSERT_GT(s.size(), size_t(2 * 48000 * 30)) << "the slice lasts more than half a minute";

    float peak = 0, step = 0;
    double lrDiff = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::fabs(s[i]));
        if (i >= 2) step = std::max(step, std::fabs(s[i] - s[i - 2]));
        if (i % 2) lrDiff += std::fabs(s[i] - s[i - 1]);
    }
    EXPECT_LE(dbfs(peak), -1.0);
    EXPECT_LE(step, 0.3f) << "no jump between consecutive samples: starts and stops are ramped";
    EXPECT_GT(lrDiff / double(s.size() / 2), 1e-3) << "left and right differ";

    // The music bed: the median of one-second loudness, which effects barely move.
    std::vector<double> seconds;
    for (size_t k = 0; k + 2 * 48000 <= s.size(); k += 2 * 48000) {
        double sum = 0;
        for (size_t i = k; i < k + 2 * 48000; ++i)
            sum += double(s[i]) * s[i];
        seconds.push_back(dbfs(std::sqrt(sum / (2 * 48000))));
    }
    std::nth_element(seconds.begin(), seconds.begin() + long(seconds.size() / 2), seconds.end());
    const double music = seconds[seconds.size() / 2];
    EXPECT_GE(music, -24.0);
    EXPECT_LE(music, -16.0);
}

class SceneAudio : public ::testing::TestWithParam<const char*> {};

TEST_P(SceneAudio, TheDiskDriverRecordsNonSilentAudio) {
    auto dir = velun::test::tempDir("audio");
    std::string raw = (dir / "mix.raw").string();
    // Six seconds, of which the last two are measured: music enters once its sources are rendered off the
    // main thread, which a slow (or sanitizer) build takes longer to do.
    auto r = runVelun(std::string("--headless --frames 180 --scene '") + GetParam() + "' --prefs '" +
                          (dir / "prefs.json").string() + "'",
                      "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<float> samples = readRaw(raw);
    ASSERT_GT(samples.size(), size_t(2 * 48000 * 4)) << "less than four seconds of stereo audio recorded";
    const size_t from = samples.size() - 2 * 48000 * 2;
    double sum = 0;
    for (size_t i = from; i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    double rms = std::sqrt(sum / double(samples.size() - from));
    EXPECT_GT(rms, 0.01) << GetParam();
    EXPECT_LT(rms, 0.7) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneAudio, ::testing::ValuesIn(velun::test::kShippedScenes),
                         velun::test::sceneTestName);
