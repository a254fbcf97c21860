// A new player's run: from the opening, through the menu's begin, every built stage plays by itself in order
// until the story reaches a stage that is still being written.
#include "support/EngineFixture.h"
#include "support/RunVelun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Judges a headless --autoplay run from outside the process: by the scenes it prints, its exit
// code and the preferences file it leaves behind.
TEST(StoryRun, AFreshSavePlaysFromTheOpeningThroughEveryBuiltStage) {
    const auto dir = velun::test::tempDir("story");
    auto r = velun::test::runVelun("--headless --autoplay --prefs '" + (dir / "prefs.json").string() + "'");
    std::vector<std::string> scenes;
    std::istringstream out(r.out);
    // getline strips the newline, and rfind with position 0 matches only at the start of a line,
    // so a line that mentions a scene further in is dropped.
    for (std::string line; std::getline(out, line);)
        if (line.rfind("scene", 0) == 0) scenes.push_back(line);
    // The whole list is compared, so order and repeats count: 6_NonInfinityLighthouse stands
    // before each of the three puzzles, and ChooseLevel comes back after Credits.
    EXPECT_EQ(
        scenes,
        (std::vector<std::string>{
            "scene: 1. OpenScene", "scene: ChooseLevel", "scene: 0_Prologue", "scene: 1_TittleVelun",
            "scene: 2_Candles", "scene: 3_LighthouseWheel", "scene: 4_LighthouseShines", "scene: 5_Eye",
            "scene: 6_NonInfinityLighthouse", "scene: RotationPuzzle1.1", "scene: 6_NonInfinityLighthouse",
            "scene: RotationPuzzle2.1", "scene: 6_NonInfinityLighthouse", "scene: RotationPuzzle3.1",
            "scene: 8_LighthouseBreaking", "scene: 9_FloatingCastle", "scene: 99_DanceDanceRevolution",
            "scene: Credits", "scene: ChooseLevel"}))
        << r.out << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::ifstream prefs(dir / "prefs.json");
    std::stringstream text;
    text << prefs.rdbuf();
    // Matched as raw text, so the store must write one space after the colon.
    EXPECT_NE(text.str().find("\"level\": 0"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\"prologueWasCompleted\": 1"), std::string::npos) << text.str();
}

} // namespace
