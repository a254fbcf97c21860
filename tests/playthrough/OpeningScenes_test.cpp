// The shipped prologue and title scenes played by their bots and at random: the prologue leads into the
// title, the title ends into the candles and records the prologue as done, and random play never breaks
// the game.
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

// Runs the game as a separate process from the prologue or the title and judges it by what it
// leaves behind: its printed scene lines, its log and its preferences file. The bot tests compare
// the full order of scenes through to the menu, then read the stored progress, which exists only
// once the process has run. The random runs ask just for a zero exit code.
std::vector<std::string> sceneLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    // Only lines that start with a prefix count. Missing scenes are kept too, so a failed load
    // shows up as an extra entry and breaks the comparison.
    for (std::string l; std::getline(in, l);)
        if (l.rfind("scene: ", 0) == 0 || l.rfind("scene missing: ", 0) == 0) lines.push_back(l);
    return lines;
}

// Parsing is set not to throw: an absent or broken file gives a discarded value instead. Callers
// must therefore check is_object() before value(), which throws on anything that is not an object.
nlohmann::json storedPrefs(const std::filesystem::path& prefs) {
    std::ifstream in(prefs);
    return nlohmann::json::parse(in, nullptr, false, true);
}

TEST(TitleScene, TheBotClearsTheSkyAndTheMountainLeadsIntoTheCandles) {
    // The language must not change the route, so both runs are held to the same list of scenes.
    for (const char* lang : {"EN", "CH"}) {
        SCOPED_TRACE(lang);
        auto prefs = velun::test::tempDir(std::string("title-") + lang) / "prefs.json";
        auto r = velun::test::runVelun(std::string("--headless --autoplay --lang ") + lang +
                                       " --scene 1_TittleVelun --prefs '" + prefs.string() + "'");
        // The story goes on through the candles, the wheel, the constellation, the eye, the tower's windows,
        // the breaking lighthouse, the castle and the music, to the end.
        EXPECT_EQ(sceneLines(r.out),
                  (std::vector<std::string>{
                      "scene: 1_TittleVelun", "scene: 2_Candles", "scene: 3_LighthouseWheel",
                      "scene: 4_LighthouseShines", "scene: 5_Eye", "scene: 6_NonInfinityLighthouse",
                      "scene: RotationPuzzle1.1", "scene: 6_NonInfinityLighthouse",
                      "scene: RotationPuzzle2.1", "scene: 6_NonInfinityLighthouse",
                      "scene: RotationPuzzle3.1", "scene: 8_LighthouseBreaking", "scene: 9_FloatingCastle",
                      "scene: 99_DanceDanceRevolution", "scene: Credits", "scene: ChooseLevel"}))
            << r.out << r.err;
        EXPECT_NE(r.err.find("playthrough: the sky is clear"), std::string::npos) << r.err;
        // Looks through the whole error output, so a warning from any scene on the way fails the
        // test, not just one from the title.
        EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
        nlohmann::json p = storedPrefs(prefs);
        ASSERT_TRUE(p.is_object());
        // The default of -1 tells a key that was never stored from a stored 0.
        EXPECT_EQ(p.value("level", -1), 0) << "the story has been played to its end";
        // This run starts at the title and never enters the prologue, so the flag has to come from
        // the scenes played here.
        EXPECT_EQ(p.value("prologueWasCompleted", -1), 1);
    }
}

TEST(PrologueScene, TheBotPlaysTheNightTheDisksAndTheStarPathsIntoTheTitle) {
    auto prefs = velun::test::tempDir("prologue") / "prefs.json";
    auto r =
        velun::test::runVelun("--headless --autoplay --scene 0_Prologue --prefs '" + prefs.string() + "'");
    // The tower scene appears three times, once before each rotation puzzle, because the first two
    // puzzles lead back to it and the third goes straight on to the breaking lighthouse.
    EXPECT_EQ(sceneLines(r.out),
              (std::vector<std::string>{
                  "scene: 0_Prologue", "scene: 1_TittleVelun", "scene: 2_Candles", "scene: 3_LighthouseWheel",
                  "scene: 4_LighthouseShines", "scene: 5_Eye", "scene: 6_NonInfinityLighthouse",
                  "scene: RotationPuzzle1.1", "scene: 6_NonInfinityLighthouse", "scene: RotationPuzzle2.1",
                  "scene: 6_NonInfinityLighthouse", "scene: RotationPuzzle3.1", "scene: 8_LighthouseBreaking",
                  "scene: 9_FloatingCastle", "scene: 99_DanceDanceRevolution", "scene: Credits",
                  "scene: ChooseLevel"}))
        << r.out << r.err;
    EXPECT_NE(r.err.find("playthrough: the nine pieces are laid"), std::string::npos) << r.err;
    // The ninth piece unlocks achievement 2 ("achievement_schema"), once.
    size_t unlocks = 0;
    // Counts every occurrence by searching again one character past the last match; a plain find
    // would not notice a second unlock.
    for (size_t at = r.err.find("achievement unlocked: achievement_schema"); at != std::string::npos;
         at = r.err.find("achievement unlocked: achievement_schema", at + 1))
        ++unlocks;
    EXPECT_EQ(unlocks, 1u) << r.err;
    nlohmann::json p = storedPrefs(prefs);
    ASSERT_TRUE(p.is_object());
    EXPECT_EQ(p.value("prologueWasCompleted", -1), 1);
    EXPECT_EQ(p.value("level", -1), 0) << "the story has been played to its end";
    // Narrower than the check in the title test: only messages carrying the prologue stage's own
    // prefix are refused.
    EXPECT_EQ(r.err.find("SC_Prologue:"), std::string::npos) << "no stage warning: " << r.err;
}

TEST(OpeningScenes, RandomPlayNeverBreaksTheGame) {
    for (const char* scene : {"0_Prologue", "1_TittleVelun"})
        for (int seed : {1, 2, 3}) {
            // Names the scene and seed in a failure message, which is what is needed to repeat
            // that one run out of the six.
            SCOPED_TRACE(std::string(scene) + " seed " + std::to_string(seed));
            auto prefs = velun::test::tempDir("opening-monkey") / "prefs.json";
            auto r = velun::test::runVelun("--headless --monkey 2000 --seed " + std::to_string(seed) +
                                           " --scene " + scene + " --prefs '" + prefs.string() + "'");
            // Random input may end in any scene, so the route is not compared and only a clean
            // exit is required.
            EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        }
}

} // namespace
