// The three shipped rotation puzzle scenes over the game's own assets: each level is solved by the taps its
// file stores, the opening star belongs to the first puzzle of a run, the last win closes the lighthouse
// record and stores the progress, every sound slot is heard, and every colour carries its symbol.
#include "audio/FMODSoundManager.h"
#include "core/LevelManager.h"
#include "input/InputController.h"
#include "input/OC_GroupElement.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/services/Preferences.h"
#include "puzzles/ColorSymbolBadge.h"
#include "puzzles/SC_RotationPuzzle.h"
#include "stages/WindowPuzzlesController.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string gameAssets() {
    return std::string(VELUN_TEST_DATA) + "/../assets";
}

struct Level {
    int height = 0, width = 0;
    std::vector<int> colours, taps;
};

// The level file as the playthroughs read it: the colour and, after it, the clockwise taps that solve it.
Level readLevel(int n) {
    std::ifstream in(gameAssets() + "/Levels/RotationPieces/level_" + std::to_string(n) + ".json");
    std::stringstream text;
    text << in.rdbuf();
    const auto j = nlohmann::json::parse(text.str(), nullptr, false, true);
    Level level;
    if (j.is_discarded()) return level;
    level.height = j.value("height", 0);
    level.width = j.value("width", 0);
    for (const auto& entry : j["pieces"]) {
        level.colours.push_back(entry.at(0).get<int>());
        level.taps.push_back(entry.size() > 1 ? entry.at(1).get<int>() : 0);
    }
    return level;
}

struct Game : velun::test::EngineFixture {
    Game() : velun::test::EngineFixture(gameAssets()) {}
    SC_RotationPuzzle* open(const std::string& scene) {
        EXPECT_TRUE(engine->scenes().LoadSceneNow(scene));
        auto* stage = dynamic_cast<SC_RotationPuzzle*>(StageBaseController::Instance.get());
        EXPECT_NE(stage, nullptr) << scene;
        return stage;
    }
    // A touch on a piece through the real input path: the ray from the main camera picks its collider.
    void touch(OC_GroupElement* piece) {
        engine::Camera* cam = engine::Camera::main(*engine);
        ASSERT_NE(cam, nullptr);
        engine::Vector3 s = cam->WorldToScreenPoint(piece->transform().position());
        engine->input().fingerDown(0, {s.x, s.y});
        step();
        engine->input().fingerUp(0, {s.x, s.y});
        step();
    }
    WindowPuzzlesController* makeRecord(int level, bool starSeen) {
        engine::SceneObject* o = engine->world().CreateObject("WindowPuzzles");
        auto* record = o->AddComponent<WindowPuzzlesController>();
        record->currentDificultyLevel = level;
        record->startAppearedOnce = starSeen;
        return record;
    }
    void observeOneShots() {
        if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
            sound->oneShotObserver = [this](const std::string& path, engine::Vector3) {
                oneShots.push_back(path);
            };
    }
    size_t heard(const std::string& path) const { return std::count(oneShots.begin(), oneShots.end(), path); }
    std::vector<std::string> oneShots;
};

bool bigStarShown(Game& g) {
    engine::SceneObject* star = g->world().FindIncludingInactive("BigStar");
    EXPECT_NE(star, nullptr);
    return star && star->activeInHierarchy();
}

} // namespace

TEST(RotationPuzzleScenes, EveryLevelIsSolvedByTheTapsItsFileStores) {
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const Level level = readLevel(n);
        ASSERT_GT(level.height * level.width, 0);
        ASSERT_EQ(static_cast<int>(level.colours.size()), level.height * level.width);

        Game g;
        SC_RotationPuzzle* stage = g.open("RotationPuzzle" + std::to_string(n) + ".1");
        ASSERT_NE(stage, nullptr);
        g.step(20);
        ASSERT_TRUE(InputController::Instance->allowInteraction);
        EXPECT_EQ(stage->height, level.height);
        EXPECT_EQ(stage->width, level.width);
        ASSERT_EQ(stage->puzzle.size(), level.colours.size());
        EXPECT_EQ(g->log().count("SC_RotationPuzzle"), 0u);

        // The board starts unsolved and is solved exactly by its last tap.
        int remaining = 0;
        for (int t : level.taps)
            remaining += t;
        ASSERT_GT(remaining, 0);
        for (size_t k = 0; k < level.taps.size(); ++k)
            for (int t = 0; t < level.taps[k]; ++t) {
                EXPECT_FALSE(stage->win) << "won before piece " << k;
                g.touch(stage->puzzle[k].get());
                --remaining;
            }
        EXPECT_TRUE(stage->win);
        EXPECT_GE(stage->completedGroups, 1);
        for (const auto& piece : stage->puzzle)
            EXPECT_TRUE(piece->activated) << piece->name();
    }
}

TEST(RotationPuzzleScenes, TheStarAppearsOnlyOnTheFirstPuzzleOfARun) {
    Game g;
    WindowPuzzlesController* record = g.makeRecord(1, false);
    SC_RotationPuzzle* stage = g.open("RotationPuzzle1.1");
    ASSERT_NE(stage, nullptr);
    g.step();
    ASSERT_TRUE(WindowPuzzlesController::Instance);
    EXPECT_TRUE(record->startAppearedOnce);
    engine::CinematicDirector* star = stage->director_starAppears.get();
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->isPlaying());
    InputController* input = InputController::Instance.get();
    g.step(30);
    EXPECT_TRUE(bigStarShown(g));
    EXPECT_FALSE(input->allowInteraction) << "input waits for the star";
    g.step(static_cast<int>(std::ceil(star->duration() * 30)) - 30 + 1);
    EXPECT_TRUE(input->allowInteraction);

    // The next puzzle of the same run: no star, input after half a second.
    input->DisableInteraction();
    stage = g.open("RotationPuzzle2.1");
    ASSERT_NE(stage, nullptr);
    g.step();
    EXPECT_FALSE(stage->director_starAppears->isPlaying());
    EXPECT_FALSE(bigStarShown(g));
    g.step(14);
    EXPECT_FALSE(input->allowInteraction);
    g.step(2);
    EXPECT_TRUE(input->allowInteraction);
}

TEST(RotationPuzzleScenes, WinningTheLastPuzzleClosesTheRecordAndStoresTheProgress) {
    Game g;
    WindowPuzzlesController* record = g.makeRecord(3, true);
    SC_RotationPuzzle* stage = g.open("RotationPuzzle3.1");
    ASSERT_NE(stage, nullptr);
    LevelManager::Instance->previousLevelHasBeenPlayed = true; // entered from the lighthouse: music on
    g.step(20);
    EXPECT_EQ(stage->stageMusic, "event:/Music/HombreEchadoYFaroInf");
    // The window's cinematic took the pipes organ out as the puzzle opened; the win brings it back.
    FMODSoundManager::Instance->SetParameter(stage->stageMusic, "Entras a las tuberías", 0);
    const Level level = readLevel(3);
    for (size_t k = 0; k < level.taps.size(); ++k)
        for (int t = 0; t < level.taps[k]; ++t)
            stage->Click_GroupElementAction(stage->puzzle[k].get());
    ASSERT_TRUE(stage->win);
    EXPECT_EQ(record->currentDificultyLevel, 4);
    EXPECT_EQ(stage->nextScene, "8_LighthouseBreaking");
    g.step();
    EXPECT_FALSE(WindowPuzzlesController::Instance);

    // 2 s to the break, 1 s to the closing cinematic, then its duration and half a second more.
    const float closing = static_cast<float>(stage->director_winlevelEnds->duration());
    g.step(90 + 5);
    engine::AudioEngine& audio = g->audio();
    engine::EventHandle music = FMODSoundManager::Instance->FindEvent(stage->stageMusic);
    const float early = audio.getParameter(music, "Entras a las tuberías");
    EXPECT_LT(early, 50.0f);
    g.step(static_cast<int>(closing * 30) - 5 - 3);
    EXPECT_GT(audio.getParameter(music, "Entras a las tuberías"), 90.0f);
    EXPECT_FALSE(g->prefs().HasKey("level"));
    g.step(30);
    EXPECT_EQ(g->prefs().GetInt("level", -1), 7);
    // The story goes on into the breaking lighthouse.
    EXPECT_EQ(g->scenes().activeSceneName(), "8_LighthouseBreaking");
}

TEST(RotationPuzzleScenes, APuzzleOfTheRunStoresNoProgressAndReturnsToTheLighthouse) {
    Game g;
    WindowPuzzlesController* record = g.makeRecord(1, true);
    SC_RotationPuzzle* stage = g.open("RotationPuzzle1.1");
    ASSERT_NE(stage, nullptr);
    g.step(20);
    const Level level = readLevel(1);
    for (size_t k = 0; k < level.taps.size(); ++k)
        for (int t = 0; t < level.taps[k]; ++t)
            stage->Click_GroupElementAction(stage->puzzle[k].get());
    ASSERT_TRUE(stage->win);
    EXPECT_EQ(record->currentDificultyLevel, 2);
    EXPECT_TRUE(stage->nextScene.empty());
    g.step(30 * 9);
    EXPECT_TRUE(WindowPuzzlesController::Instance);
    EXPECT_FALSE(g->prefs().HasKey("level"));
    EXPECT_EQ(g->scenes().activeSceneName(), "6_NonInfinityLighthouse");
}

TEST(RotationPuzzleScenes, EverySoundSlotIsAnEventOfTheBankThatIsHeard) {
    Game g;
    SC_RotationPuzzle* stage = g.open("RotationPuzzle1.1");
    ASSERT_NE(stage, nullptr);
    g.observeOneShots();
    const std::vector<std::string> slots = {stage->pieceTurnSound, stage->blackLightAppearSFX,
                                            stage->blackLightDissapearWin, stage->sfx_pieceBreak};
    const std::vector<std::string> paths = g->audio().eventPaths();
    const std::set<std::string> bank(paths.begin(), paths.end());

    // Each event, played on its own offline, puts sound into the mix.
    engine::Log quiet;
    engine::AudioEngine offline(quiet);
    ASSERT_TRUE(offline.loadBank(gameAssets() + "/audio/bank.json"));
    for (const std::string& slot : slots) {
        SCOPED_TRACE(slot);
        ASSERT_FALSE(slot.empty());
        EXPECT_TRUE(bank.count(slot));
        engine::EventHandle h = offline.create(slot);
        offline.start(h);
        std::vector<float> mix(2 * 48000 / 2);
        offline.render(mix.data(), 48000 / 4);
        float peak = 0;
        for (float s : mix)
            peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 1e-3f);
        offline.stop(h, engine::StopMode::Immediate);
        offline.release(h);
    }

    // And in play: the lamp's loop when it appears, a turn per tap, the break and the lamp's farewell.
    g.step(20);
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    EXPECT_TRUE(sound->FindEvent(stage->blackLightAppearSFX).valid());
    const Level level = readLevel(1);
    int taps = 0;
    for (size_t k = 0; k < level.taps.size(); ++k)
        for (int t = 0; t < level.taps[k]; ++t, ++taps)
            stage->Click_GroupElementAction(stage->puzzle[k].get());
    ASSERT_TRUE(stage->win);
    EXPECT_EQ(g.heard(stage->pieceTurnSound), static_cast<size_t>(taps));
    g.step(62);
    EXPECT_EQ(g.heard(stage->sfx_pieceBreak), 1u);
    EXPECT_EQ(g.heard(stage->blackLightDissapearWin), 0u);
    g.step(40);
    EXPECT_EQ(g.heard(stage->blackLightDissapearWin), 1u);
    // Once the lamp has gone its loop fades out and is stopped. The stage goes with its scene meanwhile,
    // so what is checked after it is read first.
    const std::string lampLoop = stage->blackLightAppearSFX;
    g.step(30 * 6);
    ASSERT_NE(FMODSoundManager::Instance.get(), nullptr);
    EXPECT_FALSE(FMODSoundManager::Instance->FindEvent(lampLoop).valid());
}

TEST(RotationPuzzleScenes, EveryColourCarriesItsOwnSymbolUnlessThePlayerTurnsThemOff) {
    // Seven colours, seven different symbols.
    std::set<std::tuple<int, size_t, int>> looks;
    for (int id = 0; id < 7; ++id) {
        engine::SpriteRenderer sprite;
        ColorSymbolBadge::ApplySymbol(sprite, id, 0.2f);
        EXPECT_NE(sprite.shape, engine::SpriteShape::None) << id;
        looks.insert({static_cast<int>(sprite.shape), sprite.path.size(), sprite.points});
    }
    EXPECT_EQ(looks.size(), 7u);

    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "symbols on" : "symbols off");
        Game g;
        if (!on) g->prefs().SetInt("colorSymbols", 0);
        SC_RotationPuzzle* stage = g.open("RotationPuzzle2.1");
        ASSERT_NE(stage, nullptr);
        g.step(3);
        const Level level = readLevel(2);
        for (size_t k = 0; k < stage->puzzle.size(); ++k) {
            engine::Transform* symbol = stage->puzzle[k]->transform().GetChild(0)->Find("Symbol");
            ASSERT_NE(symbol, nullptr);
            auto* sprite = symbol->gameObject().GetComponent<engine::SpriteRenderer>();
            EXPECT_EQ(sprite->enabled(), on) << k;
            if (!on) continue;
            engine::SpriteRenderer expected;
            ColorSymbolBadge::ApplySymbol(expected, level.colours[k], 0.2f);
            EXPECT_EQ(sprite->shape, expected.shape) << k;
            // Upright whatever the piece's turn.
            EXPECT_NEAR(symbol->eulerAngles().z, 0.0f, 0.01f) << k;
        }
    }
}

TEST(RotationPuzzleScenes, QuickTapsInsideOneFrameEachTurnThePieceOnce) {
    Game g;
    SC_RotationPuzzle* stage = g.open("RotationPuzzle1.1");
    ASSERT_NE(stage, nullptr);
    g.step(20);
    ASSERT_TRUE(InputController::Instance->allowInteraction);
    OC_GroupElement* piece = stage->puzzle[0].get();
    engine::Camera* cam = engine::Camera::main(*g.engine);
    const engine::Vector3 s = cam->WorldToScreenPoint(piece->transform().position());
    auto quarterTurns = [&] {
        return static_cast<int>(std::lround(piece->transform().eulerAngles().z / 90.0f)) % 4;
    };
    // A press and a release that arrive between two frames, as a fast click does (a tap turns clockwise).
    auto quickTap = [&] {
        g->input().fingerDown(0, {s.x, s.y});
        g->input().fingerUp(0, {s.x, s.y});
    };
    const int before = quarterTurns();
    quickTap();
    g.step(3);
    EXPECT_EQ((before - quarterTurns() + 4) % 4, 1) << "one quick tap, one turn";
    // A double click 60 ms apart: the second press comes before the frames have seen the first release.
    quickTap();
    g.step(1);
    quickTap();
    g.step(4);
    EXPECT_EQ((before - quarterTurns() + 4) % 4, 3) << "two more quick taps, two more turns";
}
