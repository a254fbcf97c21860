// Every playable scene sounds: a headless run on SDL's disk audio driver records the mix, and it is not
// silent.
#include "support/EngineFixture.h"
#include "support/RunVelun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

using velun::test::runVelun;

class SceneAudio : public ::testing::TestWithParam<const char*> {};

TEST_P(SceneAudio, TheDiskDriverRecordsNonSilentAudio) {
    auto dir = velun::test::tempDir("audio");
    std::string raw = (dir / "mix.raw").string();
    auto r = runVelun(std::string("--headless --frames 45 --scene '") + GetParam() + "' --prefs '" +
                          (dir / "prefs.json").string() + "'",
                      "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> samples;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v))
        samples.push_back(v);
    ASSERT_GT(samples.size(), 48000u) << "less than half a second of stereo audio recorded";
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    double rms = std::sqrt(sum / double(samples.size()));
    EXPECT_GT(rms, 0.01) << GetParam();
    EXPECT_LT(rms, 0.7) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneAudio,
                         ::testing::Values("6_NonInfinityLighthouse", "4_LighthouseShines",
                                           "RotationPuzzle1.1", "RotationPuzzle2.1", "RotationPuzzle3.1"),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (c == '.') c = '_';
                             return n;
                         });
