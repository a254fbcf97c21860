// A stage that leads to a scene not built yet shows the "still being written" card, whose button goes back.
#include "support/EngineFixture.h"
#include "support/RunVelun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

TEST(MissingSceneCard, TheLastPuzzleEndsOnTheCardAndItsButtonGoesBackToTheTower) {
    // The shipped solution of the third puzzle, then the card instead of the breaking lighthouse.
    std::ifstream in(std::string(VELUN_TEST_DATA) + "/playthrough/RotationPuzzle3.1.json");
    nlohmann::json script = nlohmann::json::parse(in, nullptr, true, true);
    auto& steps = script["steps"];
    ASSERT_EQ(steps.back()["waitScene"], "8_LighthouseBreaking");
    steps.erase(steps.size() - 1);
    for (const char* s :
         {R"({"waitActive": "GameManager/MissingSceneCanvas/Card", "timeout": 20})", R"({"wait": 1})",
          R"({"tap": {"frac": [0.5, 0.35]}})", R"({"waitScene": "6_NonInfinityLighthouse", "timeout": 5})"})
        steps.push_back(nlohmann::json::parse(s));
    const auto dir = velun::test::tempDir("missing-card");
    const auto path = dir / "card.json";
    std::ofstream(path) << script.dump(1);

    for (const char* lang : {"EN", "JP"}) {
        SCOPED_TRACE(lang);
        auto r = velun::test::runVelun("--headless --scene RotationPuzzle3.1 --screen 1280x720 --lang " +
                                       std::string(lang) + " --input '" + path.string() + "' --prefs '" +
                                       (dir / (std::string(lang) + ".json")).string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(sceneLines(r.out),
                  (std::vector<std::string>{"scene: RotationPuzzle3.1", "scene: 6_NonInfinityLighthouse"}))
            << r.out;
        EXPECT_NE(
            r.err.find("missing scene card: 8_LighthouseBreaking; back leads to 6_NonInfinityLighthouse"),
            std::string::npos)
            << r.err;
    }
}

} // namespace
