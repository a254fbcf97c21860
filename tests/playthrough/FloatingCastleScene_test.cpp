// The shipped floating castle played by the game itself: the autoplay run lights every group and ends in
// the closing stage with the progress and the achievement stored, and random play never breaks it.
#include "support/EngineFixture.h"
#include "support/RunVelun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false, true);
}

TEST(FloatingCastleScene, TheAutoplayRunLightsTheCastleAndEndsIntoTheMusicStage) {
    auto dir = velun::test::tempDir("castle-9");
    // Stopped early in the music end, before its own end stores the finished story.
    auto r = velun::test::runVelun("--headless --autoplay --frames 1200 --scene 9_FloatingCastle --prefs '" +
                                   (dir / "prefs.json").string() + "'");
    EXPECT_NE(r.out.find("scene: 9_FloatingCastle\nscene: 99_DanceDanceRevolution\n"), std::string::npos)
        << r.out << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(readJson(dir / "prefs.json").value("level", -1), 9);
    EXPECT_NE(readJson(dir / "achievements.json").dump().find("achievement_freedom"), std::string::npos);
}

// One test per seed, so the runs go in parallel under ctest.
class CastleMonkey : public ::testing::TestWithParam<int> {};

TEST_P(CastleMonkey, RandomPlayOnTheCastleNeverBreaksTheGame) {
    const int seed = GetParam();
    auto prefs = velun::test::tempDir("castle-monkey-" + std::to_string(seed)) / "prefs.json";
    auto r = velun::test::runVelun("--headless --monkey 5000 --seed " + std::to_string(seed) +
                                   " --scene 9_FloatingCastle --prefs '" + prefs.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}
INSTANTIATE_TEST_SUITE_P(FloatingCastleScene, CastleMonkey, ::testing::Values(1, 2, 3));

} // namespace
