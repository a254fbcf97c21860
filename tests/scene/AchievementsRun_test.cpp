// Two runs of the game on one preferences file: the achievement a stage reported in the first is shown
// unlocked in the second, and is not unlocked again.
#include "support/EngineFixture.h"
#include "support/RunVelun.h"

#include <gtest/gtest.h>

#include <filesystem>

using velun::test::runVelun;

TEST(AchievementsRun, AnUnlockReportedInOneRunIsShownInTheNext) {
    const std::filesystem::path dir = velun::test::tempDir("achievements-run");
    const std::string args = "--headless --scene AchievementsStage --frames 30 --assets '" +
                             std::string(VELUN_TEST_DATA) + "/fixtures/presentation' --prefs '" +
                             (dir / "prefs.json").string() + "'";
    auto first = runVelun(args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string all1 = first.out + first.err;
    EXPECT_NE(all1.find("achievement unlocked: achievement_schema"), std::string::npos) << all1;
    EXPECT_EQ(all1.find("achievement unlocked: achievement_schema"), all1.rfind("achievement unlocked"))
        << all1;
    EXPECT_TRUE(std::filesystem::exists(dir / "achievements.json"));

    auto second = runVelun(args);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::string all2 = second.out + second.err;
    EXPECT_EQ(all2.find("achievement unlocked"), std::string::npos) << all2;
    EXPECT_NE(all2.find("achievements panel: 1 / 12 unlocked"), std::string::npos) << all2;
}
