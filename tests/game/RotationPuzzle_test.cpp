// The rotation colour puzzle's rules on small boards (tests/fixtures/puzzle): the colour mixing, groups
// closing and opening, the win in both modes, and what a broken level or a missing layer does.
#include "audio/FMODSoundManager.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/OC_GroupElement.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Layers.h"
#include "platform/data/SceneManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "puzzles/SC_RotationPuzzle.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using ColorID = SC_RotationPuzzle::ColorID;

std::string assets() {
    return std::string(VELUN_TEST_DATA) + "/fixtures/puzzle";
}

// A fixture board: the scene is loaded, `beforeStart` may change the stage, then the first frame runs
// the stage's start (layer, level file, delayed input).
struct Board : velun::test::EngineFixture {
    explicit Board(const char* scene, const std::function<void(SC_RotationPuzzle&)>& beforeStart = {})
        : velun::test::EngineFixture(assets()) {
        EXPECT_TRUE(engine->scenes().LoadSceneNow(scene));
        stage = dynamic_cast<SC_RotationPuzzle*>(StageBaseController::Instance.get());
        if (!stage) {
            ADD_FAILURE() << "no rotation puzzle stage in " << scene;
            return;
        }
        if (beforeStart) beforeStart(*stage);
        step();
        if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
            sound->oneShotObserver = [this](const std::string& path, engine::Vector3) {
                oneShots.push_back(path);
            };
    }
    OC_GroupElement* piece(int k) { return stage->puzzle[static_cast<size_t>(k)].get(); }
    void tap(int k) { stage->Click_GroupElementAction(piece(k)); }
    // The colour the piece shows on its coloured child.
    engine::Color shown(int k) {
        return piece(k)->transform().GetChild(0)->gameObject().GetComponent<engine::SpriteRenderer>()->color;
    }
    float angle(int k) { return piece(k)->transform().eulerAngles().z; }
    int current(int k) {
        return stage
            ->currentColors[static_cast<size_t>(k / stage->width)][static_cast<size_t>(k % stage->width)];
    }
    size_t sounds(const std::string& path) const {
        return std::count(oneShots.begin(), oneShots.end(), path);
    }

    SC_RotationPuzzle* stage = nullptr;
    std::vector<std::string> oneShots;
};

void expectColor(engine::Color actual, engine::Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4) << what;
}

// The same angle, whatever multiple of a full turn it is written with.
bool sameAngle(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d < 0.01f || d > 359.99f;
}

} // namespace

TEST(RotationPuzzleMixing, FollowsTheColourTable) {
    // Rows: the running colour; columns: the reached piece's colour (None, Blue, Red, Purple, Yellow, Green,
    // Orange).
    const int table[7][7] = {
        {0, 1, 2, 0, 4, 5, 0}, {1, 1, 3, 1, 1, 6, 1}, {2, 3, 2, 2, 6, 2, 2}, {3, 3, 3, 3, 3, 3, 3},
        {4, 4, 6, 4, 4, 4, 4}, {5, 6, 5, 5, 5, 5, 5}, {6, 6, 6, 6, 6, 6, 6},
    };
    for (int c = 0; c < 7; ++c)
        for (int n = 0; n < 7; ++n)
            EXPECT_EQ(SC_RotationPuzzle::MixColor(c, n), table[c][n]) << "running " << c << ", reached " << n;
    // A cell that keeps its authored look adds nothing, and is not turned into a colour by arithmetic (-1 and
    // yellow would add up to purple).
    for (int n = 0; n < 7; ++n) {
        EXPECT_EQ(SC_RotationPuzzle::MixColor(-1, n), -1) << n;
        EXPECT_EQ(SC_RotationPuzzle::MixColor(n, -1), n) << n;
        EXPECT_EQ(SC_RotationPuzzle::MixColor(n, -4), n) << n;
    }
}

TEST(RotationPuzzle, ClosingAGroupColoursEveryMemberWithTheMix) {
    struct Case {
        int level;
        ColorID mixed;
    } cases[] = {{1, ColorID::Purple}, {2, ColorID::Orange}, {3, ColorID::Blue}};
    for (const Case& k : cases) {
        SCOPED_TRACE("level " + std::to_string(k.level));
        Board b("PuzzlePair", [&](SC_RotationPuzzle& s) { s.currentPuzzle = k.level; });
        ASSERT_EQ(b.stage->height, 1);
        ASSERT_EQ(b.stage->width, 3);
        const engine::Color third = b.shown(2);
        b.tap(0); // the first end turns to face the second

        const int mixed = static_cast<int>(k.mixed);
        EXPECT_EQ(b.stage->completedGroups, 1);
        EXPECT_TRUE(b.stage->groupCompleted);
        for (int i : {0, 1}) {
            EXPECT_EQ(b.piece(i)->groupID, 1) << i;
            EXPECT_TRUE(b.piece(i)->activated) << i;
            EXPECT_EQ(b.current(i), mixed) << i;
            expectColor(b.shown(i), b.stage->colors[static_cast<size_t>(mixed)],
                        "piece " + std::to_string(i));
            EXPECT_FLOAT_EQ(b.shown(i).a, 1.0f);
        }
        // The third piece, alone, is neither in the group nor recoloured, and the board is not won.
        EXPECT_EQ(b.piece(2)->groupID, 0);
        expectColor(b.shown(2), third, "third piece");
        EXPECT_FALSE(b.stage->win);
        EXPECT_EQ(b.sounds("event:/SFX/Test/Turn"), 1u);
    }
}

TEST(RotationPuzzle, TappingAClosedGroupOpensItBeforeThePieceTurns) {
    Board b("PuzzlePair");
    b.tap(0);
    ASSERT_EQ(b.stage->completedGroups, 1);
    const float closedAngle = b.angle(0);

    b.tap(0);
    EXPECT_EQ(b.stage->completedGroups, 0);
    EXPECT_TRUE(sameAngle(b.angle(0), closedAngle - 90)) << b.angle(0);
    for (int i : {0, 1}) {
        EXPECT_EQ(b.piece(i)->groupID, 0) << i;
        EXPECT_FALSE(b.piece(i)->activated) << i;
    }
    // Both pieces are back to their starting colours, on screen and in the board's record.
    EXPECT_EQ(b.current(0), static_cast<int>(ColorID::Blue));
    EXPECT_EQ(b.current(1), static_cast<int>(ColorID::Red));
    expectColor(b.shown(0), b.stage->colors[1], "blue piece");
    expectColor(b.shown(1), b.stage->colors[2], "red piece");
}

TEST(RotationPuzzle, ATurnThatMeetsNothingFormsNoGroup) {
    Board b("PuzzlePair");
    const float before = b.angle(2);
    b.tap(2); // the last end turns towards the board's edge
    EXPECT_TRUE(sameAngle(b.angle(2), before - 90)) << b.angle(2);
    EXPECT_EQ(b.stage->save.size(), 1u);
    EXPECT_FALSE(b.stage->groupCompleted);
    EXPECT_EQ(b.stage->completedGroups, 0);
    EXPECT_EQ(b.piece(2)->groupID, 0);
    EXPECT_EQ(b.sounds("event:/SFX/Test/Turn"), 1u);
}

TEST(RotationPuzzle, AnUnmatchedPointKeepsTheGroupOpen) {
    Board b("PuzzleOpen");
    b.tap(0); // the end meets the straight, whose other point faces an end that looks away
    EXPECT_EQ(b.stage->save.size(), 2u);
    EXPECT_FALSE(b.stage->groupCompleted);
    EXPECT_EQ(b.stage->completedGroups, 0);
    EXPECT_TRUE(b.piece(0)->activated);
    EXPECT_FALSE(b.piece(1)->activated);
    EXPECT_EQ(b.current(0), static_cast<int>(ColorID::Blue));
    EXPECT_EQ(b.current(1), static_cast<int>(ColorID::Red));
    expectColor(b.shown(0), b.stage->colors[1], "blue piece");
    expectColor(b.shown(1), b.stage->colors[2], "red piece");
}

TEST(RotationPuzzle, WinsOnceEveryPieceIsConnectedThenBreaksTheConstellationAndEnds) {
    // Level 4 puts only the first two pieces on the board.
    Board b("PuzzlePair", [](SC_RotationPuzzle& s) { s.currentPuzzle = 4; });
    ASSERT_EQ(b.stage->width, 2);
    InputController* input = InputController::Instance.get();
    ASSERT_NE(input, nullptr);
    b.step(20); // input comes after half a second
    EXPECT_TRUE(input->allowInteraction);

    b.tap(0);
    EXPECT_TRUE(b.stage->win);
    EXPECT_FALSE(input->allowInteraction);
    for (int i : {0, 1}) {
        engine::Animator* anim = b.piece(i)->ic()->Anim();
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->GetCurrentStateName(), "Finished") << i;
    }
    // The constellation breaks two seconds on; the closing step comes a second later and, with no
    // cinematic here, ends the scene half a second after that.
    b.step(59);
    EXPECT_EQ(b.sounds("event:/SFX/Test/Break"), 0u);
    b.step(2);
    EXPECT_EQ(b.sounds("event:/SFX/Test/Break"), 1u);
    b.step(32);
    EXPECT_TRUE(b.engine->log().contains("no closing cinematic"));
    b.step(20);
    // The fixture's scene is not in the level table, so the level after it is the first one, which this
    // fixture does not have: the switch is asked for and the board stays.
    EXPECT_EQ(b.engine->scenes().lastMissingScene(), "1_TittleVelun");
    EXPECT_EQ(b.engine->scenes().activeSceneName(), "PuzzlePair");
}

TEST(RotationPuzzle, TheWinningColourModeWinsANineCellBoardWithEightPiecesDone) {
    for (bool colourMode : {true, false}) {
        SCOPED_TRACE(colourMode ? "winning-colour mode" : "every piece mode");
        Board b("PuzzleRing", [&](SC_RotationPuzzle& s) { s.considerWinningConditions = colourMode; });
        ASSERT_EQ(b.stage->height * b.stage->width, 9);
        b.tap(0); // the corner closes the ring of eight around the end in the middle
        EXPECT_EQ(b.stage->completedGroups, 1);
        int done = 0;
        for (int k = 0; k < 9; ++k)
            if (b.piece(k)->activated) {
                ++done;
                EXPECT_EQ(b.current(k), static_cast<int>(ColorID::Purple)) << k;
            }
        EXPECT_EQ(done, 8);
        EXPECT_FALSE(b.piece(4)->activated);
        EXPECT_EQ(b.stage->win, colourMode);
    }
}

TEST(RotationPuzzle, AMissingOrBrokenLevelFileLeavesTheBoardAsAuthoredAndTapsDoNothing) {
    struct Case {
        int level;
        const char* reported;
    } cases[] = {{99, "level_99.json is missing"},
                 {98, "level_98.json: /width: line 3, column 1: invalid JSON"},
                 {96, "level_96.json: /height: expected a whole number"}};
    for (const Case& k : cases) {
        SCOPED_TRACE("level " + std::to_string(k.level));
        Board b("PuzzlePair", [&](SC_RotationPuzzle& s) { s.currentPuzzle = k.level; });
        EXPECT_EQ(b.engine->log().count("level_" + std::to_string(k.level)), 1u);
        EXPECT_TRUE(b.engine->log().contains(k.reported));
        EXPECT_EQ(b.stage->height, 0);
        EXPECT_EQ(b.stage->width, 0);
        const float before = b.angle(0);
        b.tap(0);
        b.step();
        EXPECT_TRUE(sameAngle(b.angle(0), before));
        EXPECT_TRUE(b.oneShots.empty());
        EXPECT_EQ(b.stage->completedGroups, 0);
        for (int i = 0; i < 3; ++i)
            expectColor(b.shown(i), engine::Color::white(), "authored look");
    }
}

TEST(RotationPuzzle, BadCellsAreReportedAndKeepTheirAuthoredLook) {
    Board b("PuzzlePair", [](SC_RotationPuzzle& s) { s.currentPuzzle = 97; });
    const engine::Log& log = b.engine->log();
    EXPECT_TRUE(log.contains("level_97.json: /pieces: 3 entries for a board of 4 cells"));
    EXPECT_TRUE(log.contains("the board of 4 cells has only 3 pieces"));
    EXPECT_TRUE(log.contains("level_97.json: /pieces/1/0: colour 9 is not in the palette of 7 colours"));
    EXPECT_TRUE(log.contains("level_97.json: /pieces/2: expected an array"));
    ASSERT_EQ(b.stage->width, 4);
    EXPECT_EQ(b.current(0), -3);
    EXPECT_EQ(b.current(1), -1);
    EXPECT_EQ(b.current(2), -1);
    EXPECT_EQ(b.current(3), -1);

    // A group of cells that keep their look closes without being painted from outside the palette.
    b.tap(0);
    EXPECT_EQ(b.stage->completedGroups, 1);
    EXPECT_EQ(b.current(0), -3);
    EXPECT_EQ(b.current(1), -3);
    for (int i = 0; i < 3; ++i)
        expectColor(b.shown(i), engine::Color::white(), "authored look");
    // The cell without a piece never holds up the search or the win test.
    b.tap(2);
    EXPECT_FALSE(b.stage->win);
}

TEST(RotationPuzzle, WithoutTheKeyLayerConnectorPointsMeetNothing) {
    velun::test::EngineFixture f(assets());
    ASSERT_TRUE(f->scenes().LoadSceneNow("PuzzlePair"));
    auto* stage = dynamic_cast<SC_RotationPuzzle*>(StageBaseController::Instance.get());
    ASSERT_NE(stage, nullptr);
    f->layers().setName(8, "");
    f.step();
    EXPECT_EQ(f->log().count("no layer \"Key\""), 1u);
    EXPECT_EQ(f->log().count("unknown layer"), 0u);
    EXPECT_EQ(stage->pointLayer, 0);
    stage->Click_GroupElementAction(stage->puzzle[0].get());
    EXPECT_EQ(stage->save.size(), 1u);
    EXPECT_EQ(stage->completedGroups, 0);
}
