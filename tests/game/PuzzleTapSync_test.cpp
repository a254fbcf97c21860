// What a tap costs the physics world on a full puzzle board: the touch goes through the input controller's
// picking ray to the piece, which turns, and the puzzle then looks up neighbours with many small queries.
// Only what moved is re-read, once, however many queries follow.
#include "core/StageBaseController.h"
#include "input/InputController.h"
#include "input/OC_GroupElement.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "puzzles/SC_RotationPuzzle.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Stats = engine::Physics2D::SyncStats;

Stats since(const Stats& before, const Stats& now) {
    return {now.syncs - before.syncs, now.poseReads - before.poseReads, now.queries - before.queries};
}

struct Board64 : velun::test::EngineFixture {
    Board64() : velun::test::EngineFixture(std::string(VELUN_TEST_DATA) + "/fixtures/puzzle") {
        EXPECT_TRUE(engine->scenes().LoadSceneNow("PuzzleBoard64"));
        stage = dynamic_cast<SC_RotationPuzzle*>(StageBaseController::Instance.get());
        step(20); // input is allowed half a second in
    }
    engine::Vector2 screenOf(int k) {
        engine::Vector3 p = stage->puzzle[static_cast<size_t>(k)]->transform().position();
        engine::Vector3 s = engine::Camera::main(*engine)->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    // One frame, and what it cost the physics world.
    Stats frame() {
        Stats before = engine->physics().syncStats();
        step();
        return since(before, engine->physics().syncStats());
    }
    float angle(int k) { return stage->puzzle[static_cast<size_t>(k)]->transform().eulerAngles().z; }
    SC_RotationPuzzle* stage = nullptr;
};

} // namespace

TEST(PuzzleTapSync, ATapOnAFullBoardReReadsTheMovedPieceOnce) {
    Board64 b;
    ASSERT_NE(b.stage, nullptr);
    ASSERT_EQ(b.stage->width * b.stage->height, 64);
    ASSERT_TRUE(InputController::Instance->allowInteraction);

    // A still board: the frame's own check compares fields and reads no pose.
    Stats idle = b.frame();
    EXPECT_EQ(idle.syncs, 0);
    EXPECT_EQ(idle.poseReads, 0);

    for (int k : {27, 0, 63}) {
        SCOPED_TRACE("piece " + std::to_string(k));
        const float before = b.angle(k);
        b->input().fingerDown(0, b.screenOf(k));
        Stats tap = b.frame();
        float turned = std::fmod(before - b.angle(k) + 720.0f, 360.0f);
        EXPECT_NEAR(turned, 90.0f, 0.01f) << "the tap reached the piece through the picking ray";
        // The ray, the lookups before the turn and those after it share one sync, which reads the turned
        // piece (and the points the lookups switch off and on): a handful, not the board's 64 pieces.
        EXPECT_EQ(tap.syncs, 1);
        EXPECT_GE(tap.queries, 3);
        EXPECT_LT(tap.poseReads, 16);
        b->input().fingerUp(0, b.screenOf(k));
        b.step(30); // the turn's animation settles
    }
}
