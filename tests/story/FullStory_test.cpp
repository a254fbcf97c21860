// A new player's whole story: from the opening, through the menu's begin, every stage in order to the
// credits and back to the menu, by itself, in every language and in a window; then the menu a returning
// player meets, after a finished story and after a run killed in the middle of a stage.
#include "core/AchievementStore.h"
#include "core/AchievementsManager.h"
#include "support/EngineFixture.h"
#include "support/RunVelun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using velun::test::runVelun;

namespace {

const std::vector<std::string> kStory = {"1. OpenScene",
                                         "ChooseLevel",
                                         "0_Prologue",
                                         "1_TittleVelun",
                                         "2_Candles",
                                         "3_LighthouseWheel",
                                         "4_LighthouseShines",
                                         "5_Eye",
                                         "6_NonInfinityLighthouse",
                                         "RotationPuzzle1.1",
                                         "6_NonInfinityLighthouse",
                                         "RotationPuzzle2.1",
                                         "6_NonInfinityLighthouse",
                                         "RotationPuzzle3.1",
                                         "8_LighthouseBreaking",
                                         "9_FloatingCastle",
                                         "99_DanceDanceRevolution",
                                         "Credits",
                                         "ChooseLevel"};

// The achievements the stages report on a first way through: the numbers 2 to 10 (the credits add 11 for a
// player who has finished the story, and the title's own, 1, no stage reports).
constexpr int kFirstStoryAchievement = 2;
constexpr int kLastStoryAchievement = 10;

// "scene: NAME" lines, from a headless run's standard output or a window run's log ("[info] scene: NAME");
// a missing scene reads "missing: NAME".
std::vector<std::string> scenesOf(const std::string& text) {
    std::vector<std::string> scenes;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("[info] ", 0) == 0) line = line.substr(7);
        if (line.rfind("scene: ", 0) == 0)
            scenes.push_back(line.substr(7));
        else if (line.rfind("scene missing: ", 0) == 0)
            scenes.push_back("missing: " + line.substr(15));
    }
    return scenes;
}

nlohmann::json readJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false, true);
}

std::string quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

// What a finished story leaves: progress back at the beginning, the first game played, every achievement.
void expectAFinishedStory(const std::filesystem::path& dir) {
    nlohmann::json prefs = readJson(dir / "prefs.json");
    EXPECT_EQ(prefs.value("level", -1), 0) << prefs.dump();
    EXPECT_EQ(prefs.value("firtgameplayed0", -1), 1) << prefs.dump();
    nlohmann::json achievements = readJson(AchievementStore::besidePreferences(dir / "prefs.json"));
    for (int n = kFirstStoryAchievement; n <= kLastStoryAchievement; ++n)
        EXPECT_NE(achievements.dump().find(AchievementsManager::IdOf(n)), std::string::npos)
            << n << ": " << achievements.dump();
}

// The opening touched, then the menu's steps once it takes touches.
std::string throughTheOpening(const std::string& menuSteps) {
    return R"({"steps": [ {"waitFrames": 10}, {"tap": {"frac": [0.5, 0.5]}}, {"waitScene": "ChooseLevel", "timeout": 10},
             {"waitUntil": "interaction allowed", "timeout": 10}, )" +
           menuSteps + "]}";
}

TEST(FullStory, AFreshSavePlaysEveryStageToTheCreditsAndTheNextRunBeginsAgain) {
    const auto dir = velun::test::tempDir("story");
    auto r = runVelun("--headless --autoplay --prefs " + quoted(dir / "prefs.json"));
    EXPECT_EQ(scenesOf(r.out), kStory) << r.out << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    expectAFinishedStory(dir);
    // Each achievement is reported once, however the stages report it.
    for (int n = kFirstStoryAchievement; n <= kLastStoryAchievement; ++n) {
        const std::string line = "achievement unlocked: " + AchievementsManager::IdOf(n);
        const std::string all = r.out + r.err;
        EXPECT_EQ(all.find(line), all.rfind(line)) << line;
    }

    // A finished story stores no progress: the menu offers to begin.
    std::ofstream(dir / "menu.json") << throughTheOpening(
        R"({"expectActive": "UI/BeginPanel/Begin"}, {"waitFrames": 5})");
    auto again = runVelun("--headless --input " + quoted(dir / "menu.json") + " --prefs " +
                          quoted(dir / "prefs.json"));
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
}

class FullStoryInEveryLanguage : public ::testing::TestWithParam<const char*> {};

TEST_P(FullStoryInEveryLanguage, PlaysToTheCredits) {
    const auto dir = velun::test::tempDir("story-lang");
    auto r = runVelun("--headless --autoplay --lang " + std::string(GetParam()) + " --prefs " +
                      quoted(dir / "prefs.json"));
    EXPECT_EQ(scenesOf(r.out), kStory) << r.out << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    expectAFinishedStory(dir);
}

INSTANTIATE_TEST_SUITE_P(Languages, FullStoryInEveryLanguage,
                         ::testing::Values("EN", "FR", "IT", "GER", "ES", "RUSS", "PO", "KO", "CH", "CHT",
                                           "JP"),
                         [](const auto& info) { return std::string(info.param); });

TEST(FullStory, PlaysToTheCreditsInAWindow) {
    const auto dir = velun::test::tempDir("story-window");
    auto r = runVelun("--autoplay --fixed-step --prefs " + quoted(dir / "prefs.json"),
                      "SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(scenesOf(r.out + r.err), kStory) << r.out << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    expectAFinishedStory(dir);
}

// Plays the story from `from` and kills the run (SIGKILL) a second after it enters `stage`; the scene lines
// seen. A headless run with an audio device keeps the device's pace, real time, so "a second into the
// stage" is one there too, and not the end of a stage a free-running run would race through.
std::vector<std::string> killIn(const std::string& from, const std::string& stage,
                                const std::filesystem::path& dir) {
    int out[2];
    if (pipe(out) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir / "mix.raw").c_str(), 1);
        const std::string prefs = (dir / "prefs.json").string();
        execl(VELUN_BINARY, VELUN_BINARY, "--headless", "--autoplay", "--scene", from.c_str(), "--prefs",
              prefs.c_str(), nullptr);
        _exit(127);
    }
    close(out[1]);
    std::vector<std::string> seen;
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        seen.push_back(line);
        if (line == "scene: " + stage) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            kill(pid, SIGKILL);
            break;
        }
        line.clear();
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFSIGNALED(status)) seen.push_back("the run ended by itself");
    return seen;
}

TEST(FullStory, ARunKilledInAStageContinuesThereFromTheMenu) {
    const auto dir = velun::test::tempDir("story-killed");
    // The constellation stores the eye as the progress when it hands over.
    auto seen = killIn("4_LighthouseShines", "5_Eye", dir);
    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(seen.back(), "scene: 5_Eye");

    std::ofstream(dir / "menu.json") << throughTheOpening(
        R"({"expectActive": "UI/ContinuePanel/Continue"}, {"tap": {"object": "UI/ContinuePanel/Continue"}},
           {"waitScene": "5_Eye", "timeout": 10})");
    auto r = runVelun("--headless --input " + quoted(dir / "menu.json") + " --prefs " +
                      quoted(dir / "prefs.json"));
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("scene: 5_Eye"), std::string::npos) << r.out << r.err;
}

} // namespace
