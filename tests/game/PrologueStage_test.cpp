// The prologue's star paths over tests/fixtures/prologue: the tolerance square around a target, the order
// and ownership of pieces, the path file and its fallback, pieces seated off the board, and the man's last
// touch.
#include "input/IC_Drag_ByPosition.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/OC_GroupElement.h"
#include "platform/scene/Transform.h"
#include "stages/SC_Prologue.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

const std::string kFixture = std::string(VELUN_TEST_DATA) + "/fixtures/prologue";

struct Prologue : velun::test::EngineFixture {
    explicit Prologue(const std::string& assets = kFixture) : velun::test::EngineFixture(assets) {
        EXPECT_TRUE(engine->scenes().LoadSceneNow("StarPaths"));
        step();
        stage = dynamic_cast<SC_Prologue*>(StageBaseController::Instance.get());
    }
    SC_Prologue* stage = nullptr;

    OC_GroupElement* piece(const std::string& path) {
        engine::SceneObject* o = engine->world().Find("Paths/" + path);
        return o ? o->GetComponent<OC_GroupElement>() : nullptr;
    }
    // Puts the piece at a local position and releases it there, as the drag does.
    void release(InteractableController* ic, engine::Vector3 at) {
        if (ic) ic->transform().setLocalPosition(at);
        InputController::Instance->currentObjectSelected = ic;
        stage->CheckDragIC();
    }
    void release(OC_GroupElement* p, engine::Vector3 at) { release(p ? p->ic() : nullptr, at); }
    // Begins path puzzle n (1-based).
    void beginPath(int n) {
        while (stage->currentStarPathPuzzle < n - 1)
            stage->Star_BeginNewPath();
    }
};

TEST(PrologueStage, APieceIsAcceptedWithinTwoUnitsOfItsTargetOnEachAxisBoundsIncluded) {
    struct Case {
        float dx, dy;
        bool accepted;
    };
    for (Case c : {Case{0, 0, true}, Case{2, 2, true}, Case{-2, -2, true}, Case{2, -2, true},
                   Case{2.01f, 0, false}, Case{0, -2.01f, false}, Case{-2.01f, 2, false}}) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        Prologue f;
        ASSERT_NE(f.stage, nullptr);
        f.beginPath(1);
        OC_GroupElement* p = f.piece("Path1/Slot_0/P1_1");
        ASSERT_NE(p, nullptr);
        f.release(p, engine::Vector3(1 + c.dx, 0 + c.dy, 7)); // z is never compared
        EXPECT_EQ(p->activated, c.accepted);
        EXPECT_EQ(f.stage->currentPiecesCompleted, c.accepted ? 1 : 0);
        EXPECT_EQ(dynamic_cast<IC_Drag_ByPosition*>(p->ic())->hasDragBeenCompleted, c.accepted);
    }
}

TEST(PrologueStage, OnlyTheExpectedPieceOfTheCurrentPathCountsAndEachPathStartsAgainAtItsFirst) {
    Prologue f;
    ASSERT_NE(f.stage, nullptr);
    f.beginPath(1);
    // Nothing held, a touchable thing that is no piece, the second piece first, and the other path's
    // piece 0 on this path's first target: none of them counts.
    f.release(static_cast<InteractableController*>(nullptr), engine::Vector3());
    f.release(f->world().Find("Lamp")->GetComponent<InteractableController>(), engine::Vector3(1, 0, 0));
    f.release(f.piece("Path1/Slot_1/P2_2"), engine::Vector3(3, 0, 0));
    f.release(f.piece("Path2/Slot_0/2P1_1"), engine::Vector3(1, 0, 0));
    EXPECT_EQ(f.stage->currentPiecesCompleted, 0);
    EXPECT_FALSE(f.piece("Path2/Slot_0/2P1_1")->activated);

    for (int i = 0; i < 3; ++i) {
        const std::string name =
            "Path1/Slot_" + std::to_string(i) + "/P" + std::to_string(i + 1) + "_" + std::to_string(i + 1);
        f.release(f.piece(name), engine::Vector3(1 + 2.0f * i, 0, 0));
        EXPECT_TRUE(f.piece(name)->activated) << name;
        f.step(30); // the man walks on after 0.7 s
    }
    EXPECT_EQ(f.stage->currentPiecesCompleted, 0);
    EXPECT_EQ(f.stage->currentStarSubPhase, 3);

    f.beginPath(2);
    f.release(f.piece("Path2/Slot_1/2P2_2"), engine::Vector3(3, 2, 0));
    EXPECT_FALSE(f.piece("Path2/Slot_1/2P2_2")->activated);
    f.release(f.piece("Path2/Slot_0/2P1_1"), engine::Vector3(1.5f, 2.5f, 0));
    EXPECT_TRUE(f.piece("Path2/Slot_0/2P1_1")->activated);
    f.step(60);
    EXPECT_NEAR(f.piece("Path2/Slot_0/2P1_1")->transform().localPosition().x, 1, 0.05f)
        << "it settles on its seat";
}

TEST(PrologueStage, TheTargetsComeFromThePathFileWithMissingPartsReadAsZero) {
    Prologue f;
    ASSERT_NE(f.stage, nullptr);
    f.beginPath(2);
    EXPECT_EQ(f.stage->puzzleData.positions[2], engine::Vector3(5, 2, 0));
    f.beginPath(3);
    ASSERT_EQ(f.stage->puzzleData.positions.size(), 3u);
    EXPECT_EQ(f.stage->puzzleData.positions[0], engine::Vector3(1, 4, 0));
    EXPECT_EQ(f.stage->puzzleData.positions[1], engine::Vector3(0, 4, 0));
    EXPECT_EQ(f.stage->puzzleData.positions[2], engine::Vector3(0, 0, 0));
}

TEST(PrologueStage, AMissingOrBrokenPathFileFallsBackToTheSceneLayoutWithOneLogLine) {
    for (const char* content : {static_cast<const char*>(nullptr), "{ not json", "[1, 2]"}) {
        SCOPED_TRACE(content ? content : "missing");
        auto dir = velun::test::tempDir("prologue-assets") / "assets";
        std::filesystem::copy(kFixture, dir, std::filesystem::copy_options::recursive);
        auto file = dir / "Levels/PrologueStarPath/starPath1.json";
        std::filesystem::remove(file);
        if (content) std::ofstream(file) << content;
        Prologue f(dir.string());
        ASSERT_NE(f.stage, nullptr);
        f->log().clearCaptured();
        f.beginPath(1);
        EXPECT_EQ(f->log().count("the targets are taken from the scene"), 1u);
        ASSERT_EQ(f.stage->puzzleData.positions.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const engine::Vector3 t = f.stage->puzzleData.positions[size_t(i)];
            EXPECT_NEAR(t.x, 2.0f * i - 6, 0.01f) << i;
            EXPECT_NEAR(t.y, -1, 0.01f) << i;
        }
    }
}

TEST(PrologueStage, APieceSeatedOffTheBoardIsReportedAtStartAndSnapsToTheTargetItWasJudgedBy) {
    Prologue f;
    ASSERT_NE(f.stage, nullptr);
    EXPECT_TRUE(f->log().contains("piece 3P1_1 of path puzzle 3 sits at X -1, Y -1"));
    EXPECT_TRUE(f->log().contains("piece 3P3_3 of path puzzle 3 sits at X 5, Y 0"));
    EXPECT_FALSE(f->log().contains("piece P1_1 "));
    f.beginPath(3);
    OC_GroupElement* p = f.piece("Path3/Slot_0/3P1_1");
    f.release(p, engine::Vector3(2, 3, 0));
    ASSERT_TRUE(p->activated);
    f.step(60);
    const engine::Vector3 at = p->transform().localPosition();
    EXPECT_NEAR(at.x, 1, 0.05f);
    EXPECT_NEAR(at.y, 4, 0.05f);
}

TEST(PrologueStage, SeatIndexIsOnlyGivenOnTheBoard) {
    struct Case {
        int x, y;
        std::optional<int> seat;
    };
    for (Case c : {Case{0, 0, 0}, Case{2, 0, 2}, Case{1, 1, 4}, Case{-1, 0, std::nullopt},
                   Case{0, -1, std::nullopt}, Case{3, 0, std::nullopt}, Case{0, 2, std::nullopt}})
        EXPECT_EQ(SC_Prologue::SeatIndex(c.x, c.y, 3, 2), c.seat) << c.x << ", " << c.y;
}

TEST(PrologueStage, ATouchOnTheManPastHisLastCinematicChangesNothing) {
    Prologue f;
    ASSERT_NE(f.stage, nullptr);
    f.stage->currentManInteraction = 1; // the one authored cinematic has played
    InputController::Instance->AllowInteraction();
    f->log().clearCaptured();
    f.stage->ManIC_Action();
    EXPECT_EQ(f.stage->currentManInteraction, 1);
    EXPECT_TRUE(InputController::Instance->allowInteraction);
    EXPECT_TRUE(f->log().contains("has no cinematic"));
}

} // namespace
