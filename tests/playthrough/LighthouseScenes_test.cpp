// The shipped lighthouse scenes: their music and sounds exist in the bank, later visits look as the story
// says, and the autoplay and monkey runs of the game go where they should.
#include "audio/MusicManager.h"
#include "audio/StarLight_Lighthouse_EventEmiter.h"
#include "audio/TowerSpark_Lighthouse_EventEmiter.h"
#include "core/AchievementsManager.h"
#include "input/InteractableController.h"
#include "input/OC_GroupElement.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioEngine.h"
#include "platform/render/VirtualCamera.h"
#include "stages/SC_LighthouseShines.h"
#include "stages/SC_NonInfinityLighthouse.h"
#include "stages/WindowPuzzlesController.h"
#include "support/EngineFixture.h"
#include "support/RunVelun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the lighthouse scenes in two ways. The in-process tests load a scene into the engine
// fixture, step frames and read the live objects, reaching the stage and the puzzle record through
// their static Instance pointers, which are read after the scene load they refer to. The other
// tests start the game as a separate run, with its own prefs file, and judge it by exit code,
// printed scene lines and the files it leaves behind. The bot runs compare the whole route; the
// monkey runs ask only for a clean exit.
const std::string kAssets = std::string(VELUN_TEST_DATA) + "/../assets";

struct Shipped : velun::test::EngineFixture {
    Shipped() : velun::test::EngineFixture(kAssets) {}
    // False covers both a path that does not exist and an object switched off by itself or by a
    // parent, so only a true result proves that the path is right.
    bool active(const std::string& path) {
        engine::SceneObject* o = engine->world().FindIncludingInactive(path);
        return o && o->activeInHierarchy();
    }
};

// Keeps the order and the repeats of the printed lines. Lines about a missing scene are kept too,
// so a failed load makes the comparison with the expected route fail instead of vanishing. rfind
// with position 0 matches only at the start of a line.
std::vector<std::string> sceneLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("scene: ", 0) == 0 || l.rfind("scene missing: ", 0) == 0) lines.push_back(l);
    return lines;
}

// Gives -1 when the file is absent, does not parse, or has no "level". Parsing runs with
// exceptions off, so a bad file yields a discarded value that fails is_object(). Since -1 differs
// from a stored 0, a run expected to end at 0 must really have written it.
int storedLevel(const std::filesystem::path& prefs) {
    std::ifstream in(prefs);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);
    return j.is_object() && j.contains("level") ? j["level"].get<int>() : -1;
}

TEST(LighthouseScenes, EverySceneHasItsMusicAndEverySoundSlotASound) {
    for (const char* scene : {"4_LighthouseShines", "6_NonInfinityLighthouse"}) {
        SCOPED_TRACE(scene);
        // A new engine for each scene, so nothing left by the first scene can supply a sound or an
        // instance to the second.
        Shipped f;
        ASSERT_TRUE(f->scenes().LoadSceneNow(scene));
        auto* stage = StageBaseController::Instance.get();
        ASSERT_NE(stage, nullptr);
        auto music = MusicManager::Instance->GetMusicString(stage->stageMusicName);
        ASSERT_TRUE(music.has_value());
        EXPECT_TRUE(f->audio().hasEvent(*music));
        EXPECT_TRUE(f->audio().hasEvent(stage->stageMusic)) << "the music a stage entered directly ramps";

        std::vector<std::string> slots;
        // The stage's real class decides which of its own sound slots are collected; the emitters'
        // slots are then added whichever stage it is.
        if (auto* s = dynamic_cast<SC_LighthouseShines*>(stage)) slots = {s->blackSpotSppearSFX};
        if (auto* s = dynamic_cast<SC_NonInfinityLighthouse*>(stage))
            slots = {s->windowEnterSFX, s->sfx_ronsocoWalking2, s->sfx_ronsocoWalking3};
        std::vector<StarLight_Lighthouse_EventEmiter*> stars;
        f->world().FindObjectsOfType(stars, true);
        for (auto* e : stars)
            slots.push_back(e->lightUpSFX);
        std::vector<TowerSpark_Lighthouse_EventEmiter*> sparks;
        f->world().FindObjectsOfType(sparks, true);
        for (auto* e : sparks)
            slots.push_back(e->sparkSFX);
        // Without this the loop below would pass with no star sounds checked at all. Sparks get no
        // such check, so a scene may have none.
        EXPECT_FALSE(stars.empty());
        for (const auto& path : slots)
            EXPECT_TRUE(f->audio().hasEvent(path)) << "\"" << path << "\"";
    }
}

TEST(LighthouseScenes, TheSecondVisitShowsTheEarnedConstellationAndKeepsTheUsedWindowDark) {
    Shipped f;
    ASSERT_TRUE(f->scenes().LoadSceneNow("6_NonInfinityLighthouse"));
    f.step();
    // As after the first puzzle, entered through the first window from a camera panned up the tower.
    WindowPuzzlesController* record = WindowPuzzlesController::Instance.get();
    ASSERT_NE(record, nullptr);
    // These values are written into the live record and must outlast the next load, because the
    // stage built by that load is expected to read them. Level 2 stands for one solved puzzle:
    // Constellation_0 shows and Constellation_1 does not yet.
    record->currentDificultyLevel = 2;
    record->openedWindows = {1};
    record->vcam_pos = engine::Vector3(0, 6, -10);
    ASSERT_TRUE(f->scenes().LoadSceneNow("6_NonInfinityLighthouse"));
    f.step();
    // Fetched after the second load, so that the checks look at the stage of the return visit and
    // not at the one from the first load.
    auto* stage = dynamic_cast<SC_NonInfinityLighthouse*>(StageBaseController::Instance.get());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->vcam_Tower->transform().position(), engine::Vector3(0, 6, -10));
    EXPECT_TRUE(f.active("Sky/Constellation_0"));
    EXPECT_FALSE(f.active("Sky/Constellation_0_Idle"));
    EXPECT_FALSE(f.active("Sky/Constellation_1"));
    EXPECT_FALSE(f.active("Opening"));
    // Window 1 is in openedWindows, so it must be neither clickable as a group element nor lit.
    // Window 2 is not in the list and serves as the contrast: it must still be "Lit".
    auto* w1 = f->world().Find("Tower/Window_1")->GetComponent<OC_GroupElement>();
    EXPECT_FALSE(w1->activated);
    EXPECT_EQ(w1->ic()->Anim()->GetCurrentStateName(), "Nothing");
    auto* w2 = f->world().Find("Tower/Window_2")->GetComponent<OC_GroupElement>();
    EXPECT_EQ(w2->ic()->Anim()->GetCurrentStateName(), "Lit");
    f.step(90); // the constellation has appeared and shimmers on
    EXPECT_EQ(f->world().Find("Sky/Constellation_0")->GetComponent<engine::Animator>()->GetCurrentStateName(),
              "Shine");
}

// A stretch of the story played by the game's own bot: from a stage to where the run is told to stop, the
// scenes in order, the progress stored on the way and the achievements unlocked.
struct Stretch {
    // Used both as the test's name suffix and in its temp directory, so it must be unique and made
    // of letters, digits or underscores.
    const char* name;
    const char* from;
    const char* stopAt;
    // The exact lines in order, ending with the stopAt scene. A scene visited twice is listed
    // twice.
    std::vector<std::string> scenes;
    int level;
    // Ids that must be unlocked by the end. Others may be unlocked as well without failing, and an
    // empty list checks nothing.
    std::vector<int> achievements;
};

class StoryStretch : public ::testing::TestWithParam<Stretch> {};

TEST_P(StoryStretch, TheBotPlaysFromTheStageToTheNextStretch) {
    const Stretch& c = GetParam();
    auto dir = velun::test::tempDir(std::string("stretch-") + c.name);
    // Only the prefs path is passed, yet achievements.json is read from the same directory below:
    // the game keeps the two files side by side. The quotes hold the path together as one
    // argument.
    auto r = velun::test::runVelun(std::string("--headless --autoplay --scene ") + c.from + " --stop-at " +
                                   c.stopAt + " --prefs '" + (dir / "prefs.json").string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(sceneLines(r.out), c.scenes) << r.out << r.err;
    EXPECT_EQ(storedLevel(dir / "prefs.json"), c.level);
    std::ifstream in(dir / "achievements.json");
    const std::string unlocked((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The id is searched for with its quotes, so a longer id that merely contains this one does
    // not count as a match.
    for (int id : c.achievements)
        EXPECT_NE(unlocked.find("\"" + AchievementsManager::IdOf(id) + "\""), std::string::npos) << id;
}

// The stretches form a chain: each one starts at the scene where the one before stopped, so
// together they cover the route from the candles to the level menu. A new scene in between means
// changing the stopAt of one entry, the start of the next and the scene lists. "Windows" returns
// to the tower between its three puzzles, which is why that scene appears three times.
INSTANTIATE_TEST_SUITE_P(
    LighthouseScenes, StoryStretch,
    ::testing::Values(Stretch{"Candles",
                              "2_Candles",
                              "4_LighthouseShines",
                              {"scene: 2_Candles", "scene: 3_LighthouseWheel", "scene: 4_LighthouseShines"},
                              4,
                              {3, 4}},
                      Stretch{"Constellation",
                              "4_LighthouseShines",
                              "6_NonInfinityLighthouse",
                              {"scene: 4_LighthouseShines", "scene: 5_Eye", "scene: 6_NonInfinityLighthouse"},
                              6,
                              {5, 6}},
                      Stretch{"Windows",
                              "6_NonInfinityLighthouse",
                              "8_LighthouseBreaking",
                              {"scene: 6_NonInfinityLighthouse", "scene: RotationPuzzle1.1",
                               "scene: 6_NonInfinityLighthouse", "scene: RotationPuzzle2.1",
                               "scene: 6_NonInfinityLighthouse", "scene: RotationPuzzle3.1",
                               "scene: 8_LighthouseBreaking"},
                              7,
                              {}},
                      Stretch{"Breaking",
                              "8_LighthouseBreaking",
                              "9_FloatingCastle",
                              {"scene: 8_LighthouseBreaking", "scene: 9_FloatingCastle"},
                              8,
                              {7, 8}},
                      Stretch{"Castle",
                              "9_FloatingCastle",
                              "99_DanceDanceRevolution",
                              {"scene: 9_FloatingCastle", "scene: 99_DanceDanceRevolution"},
                              9,
                              {9}},
                      Stretch{"MusicEnd",
                              "99_DanceDanceRevolution",
                              "ChooseLevel",
                              {"scene: 99_DanceDanceRevolution", "scene: Credits", "scene: ChooseLevel"},
                              0,
                              {10}}),
    [](const auto& info) { return std::string(info.param.name); });

// One test per seed, so the runs go in parallel under ctest.
class TowerMonkey : public ::testing::TestWithParam<int> {};

TEST_P(TowerMonkey, RandomPlayOnTheTowerNeverBreaksTheGame) {
    const int seed = GetParam();
    // The seed is part of the directory name, so parallel runs do not write to one another's
    // prefs.
    auto prefs = velun::test::tempDir("lighthouse-monkey-" + std::to_string(seed)) / "prefs.json";
    auto r = velun::test::runVelun("--headless --monkey 5000 --seed " + std::to_string(seed) +
                                   " --scene 6_NonInfinityLighthouse --prefs '" + prefs.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}
INSTANTIATE_TEST_SUITE_P(LighthouseScenes, TowerMonkey, ::testing::Values(1, 2, 3, 4, 5));

class BreakingMonkey : public ::testing::TestWithParam<int> {};

TEST_P(BreakingMonkey, RandomPlayOnTheBreakingLighthouseNeverBreaksTheGame) {
    const int seed = GetParam();
    // A prefix of its own keeps seeds 1 to 3 apart from the tower runs with the same seeds.
    auto prefs = velun::test::tempDir("breaking-monkey-" + std::to_string(seed)) / "prefs.json";
    auto r = velun::test::runVelun("--headless --monkey 5000 --seed " + std::to_string(seed) +
                                   " --scene 8_LighthouseBreaking --prefs '" + prefs.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}
INSTANTIATE_TEST_SUITE_P(LighthouseScenes, BreakingMonkey, ::testing::Values(1, 2, 3));

// Two scenes with three seeds make six runs inside one test. They follow one another, so a single
// directory name is enough here, unlike in the tests with one case per seed.
TEST(LighthouseScenes, RandomPlayOnTheWheelAndTheCandlesNeverBreaksTheGame) {
    for (const char* scene : {"3_LighthouseWheel", "2_Candles"})
        for (int seed : {1, 2, 3}) {
            SCOPED_TRACE(std::string(scene) + " " + std::to_string(seed));
            auto prefs = velun::test::tempDir("wheel-monkey") / "prefs.json";
            auto r = velun::test::runVelun("--headless --monkey 2000 --seed " + std::to_string(seed) +
                                           " --scene " + scene + " --prefs '" + prefs.string() + "'");
            EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        }
}

} // namespace
