// A stage that leads to a scene not built yet shows the "still being written" card, whose button goes back to
// the menu.
#include "support/EngineFixture.h"
#include "support/RunVelun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> sceneLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("scene", 0) == 0) lines.push_back(l);
    return lines;
}

TEST(MissingSceneCard, TheBreakingLighthouseEndsOnTheCardAndItsButtonGoesBackToTheMenu) {
    // The shipped playthrough of the breaking lighthouse over a copy of the assets without the floating
    // castle, then the card instead of the castle.
    std::ifstream in(std::string(VELUN_TEST_DATA) + "/playthrough/8_LighthouseBreaking.json");
    nlohmann::json script = nlohmann::json::parse(in, nullptr, true, true);
    auto& steps = script["steps"];
    ASSERT_EQ(steps.back()["log"], "playthrough: every rope is cut");
    for (const char* s :
         {R"({"waitActive": "GameManager/MissingSceneCanvas/Card", "timeout": 20})", R"({"wait": 1})",
          R"({"tap": {"frac": [0.5, 0.35]}})", R"({"waitScene": "ChooseLevel", "timeout": 5})"})
        steps.push_back(nlohmann::json::parse(s));
    const auto dir = velun::test::tempDir("missing-card");
    const std::filesystem::path assets = dir / "assets";
    std::filesystem::copy(std::filesystem::path(VELUN_TEST_DATA) / ".." / "assets", assets,
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(std::filesystem::remove(assets / "scenes" / "9_FloatingCastle.json"));
    const auto path = dir / "card.json";
    std::ofstream(path) << script.dump(1);

    for (const char* lang : {"EN", "JP"}) {
        SCOPED_TRACE(lang);
        auto r = velun::test::runVelun(
            "--headless --scene 8_LighthouseBreaking --screen 1280x720 --assets '" + assets.string() +
            "' --lang " + std::string(lang) + " --input '" + path.string() + "' --prefs '" +
            (dir / (std::string(lang) + ".json")).string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(sceneLines(r.out),
                  (std::vector<std::string>{"scene: 8_LighthouseBreaking", "scene: ChooseLevel"}))
            << r.out;
        EXPECT_NE(r.err.find("missing scene card: 9_FloatingCastle; back leads to ChooseLevel"),
                  std::string::npos)
            << r.err;
    }
}

} // namespace
