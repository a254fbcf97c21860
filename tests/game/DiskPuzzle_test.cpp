// The disk puzzle on its fixture scene: slots counted at the sector edges, move limits, the snap, the win
// on release and on snap, and the final turn that ends with one "DiskPC", also for a turned puzzle.
#include "audio/FMODSoundManager.h"
#include "core/EventManager.h"
#include "input/InputController.h"
#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "puzzles/DiskPuzzleController.h"
#include "puzzles/IC_Rotate_DiskPiece.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Disks : velun::test::EngineFixture {
    Disks() : velun::test::EngineFixture(std::string(VELUN_TEST_DATA) + "/fixtures/disks") {
        EXPECT_TRUE(engine->scenes().LoadSceneNow("DiskPuzzle"));
        step();
        puzzle = DiskPuzzleController::Instance.get();
        FMODSoundManager::Instance->oneShotObserver = [this](const std::string& path, engine::Vector3) {
            shots.push_back(path);
        };
        EventManager::StartListening("DiskPC", EventListener([this] { ++solved; }));
    }
    IC_Rotate_DiskPiece* disk(int k) {
        return engine->world().Find("Disks/Disk_" + std::to_string(k))->GetComponent<IC_Rotate_DiskPiece>();
    }
    // Puts a disk at a world angle and says which slot it is in, as if it had been turned there.
    void place(int k, float degrees, int slot) {
        IC_Rotate_DiskPiece* d = disk(k);
        d->transform().setRotation(engine::Quaternion::Euler(0, 0, degrees));
        d->currentSlot = slot;
        puzzle->slot[static_cast<size_t>(k)] = slot;
    }
    static engine::Vector3 onCircle(float degrees, float radius) {
        const float a = degrees * engine::Mathf::Deg2Rad;
        return {radius * std::cos(a), radius * std::sin(a), 0};
    }
    // Circles a finger around the centre: `degrees` in all (positive counter-clockwise), `step` a hold step.
    void turn(IC_Rotate_DiskPiece* d, float degrees, float step = 5, bool release = true) {
        const float radius = 0.8f;
        float a = 10;
        d->Input_Down(onCircle(a, radius));
        const int steps = static_cast<int>(std::lround(std::fabs(degrees) / step));
        for (int i = 0; i < steps; ++i) {
            a += std::copysign(step, degrees);
            d->Input_Held(onCircle(a, radius));
        }
        if (release) d->Input_Up();
    }
    // By object: the disks lose their interactable when the puzzle is solved, and the others move under disk
    // 0.
    float angleOf(int k) {
        engine::SceneObject* o =
            engine->world().Find(k == 0 ? "Disks/Disk_0" : "Disks/Disk_" + std::to_string(k));
        return o->transform().eulerAngles().z;
    }
    int stepUntilSolved(int limit) {
        for (int i = 1; i <= limit; ++i) {
            step();
            if (solved) return i;
        }
        return -1;
    }
    DiskPuzzleController* puzzle = nullptr;
    std::vector<std::string> shots;
    int solved = 0;
};

TEST(DiskPuzzle, TheSlotMovesByOnePerSectorEdgeCrossed) {
    struct Case {
        int from;
        float degrees, step;
        int slot;
    } cases[] = {
        {0, 30, 5, 1},  // counter-clockwise past 22.5 degrees
        {0, -30, 5, 7}, // clockwise past 337.5
        {0, 30, 30, 0}, // one 30 degree jump turns the disk 5 degrees only
        {3, 100, 5, 5}, // two edges
        {0, 400, 5, 1}, // more than a whole turn: nine edges
        {2, -20, 5, 2}, // inside its sector
        {7, 50, 5, 0},  // over the zero angle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.degrees));
        Disks f;
        f.place(0, 45.0f * c.from, c.from);
        f.turn(f.disk(0), c.degrees, c.step, false);
        EXPECT_EQ(f.disk(0)->currentSlot, c.slot);
        EXPECT_EQ(f.disk(0)->CurrentDirection(), c.degrees > 0 ? 1 : -1);
        EXPECT_TRUE(f.disk(0)->previousSlots.empty()) << "no bookkeeping without a move limit";
    }
}

TEST(DiskPuzzle, AMoveLimitLetsTheDiskOnlyGoBackTheWayItCame) {
    Disks f;
    IC_Rotate_DiskPiece* d = f.disk(0);
    d->numMoves = 2;
    f.place(0, 135, 3);
    f.turn(d, 200, 5, false);
    EXPECT_EQ(d->currentSlot, 5);
    EXPECT_EQ(d->currentMoves, 2);
    EXPECT_EQ(d->previousSlots, (std::vector<int>{3, 4}));
    EXPECT_LT(std::fabs(engine::Mathf::DeltaAngle(f.angleOf(0), 202.5f)), 5.01f) << "held at the slot's edge";
    d->Input_Up();
    f.turn(d, -30, 5, false);
    EXPECT_EQ(d->currentSlot, 4) << "turning back takes a move back";
    EXPECT_EQ(d->currentMoves, 1);
    EXPECT_EQ(d->previousSlots, (std::vector<int>{3}));
    d->Input_Up();
    f.turn(d, -150, 5, false);
    EXPECT_EQ(d->currentSlot, 1);
    EXPECT_EQ(d->previousSlots, (std::vector<int>{3, 2}));
}

TEST(DiskPuzzle, ALockedDiskGivesALittleAndSpringsBack) {
    Disks f;
    IC_Rotate_DiskPiece* d = f.disk(1);
    d->CanRotate(false);
    const float start = f.angleOf(1);
    f.turn(d, 40, 5, false);
    EXPECT_FLOAT_EQ(f.angleOf(1), start) << "the hold of a locked rotating object turns nothing";
    // Turning steps that still reach it (a host driving the disk) give a little, and the slot stays.
    float a = 10;
    for (int i = 0; i < 8; ++i) {
        a += 5;
        d->DoRotation(
            {0.8f * std::cos(a * engine::Mathf::Deg2Rad), 0.8f * std::sin(a * engine::Mathf::Deg2Rad)});
    }
    EXPECT_NEAR(engine::Mathf::DeltaAngle(start, f.angleOf(1)), 40, 0.01f);
    EXPECT_EQ(d->currentSlot, 6);
    d->Input_Up();
    f.step(90);
    // The spring-back's own tolerance, on the z of the rotation quaternion.
    EXPECT_NEAR(d->transform().rotation().z, engine::Quaternion::Euler(0, 0, start).z, 0.05f);
    bool listed = false;
    for (auto& r : InputController::Instance->objectsContinue)
        listed |= r.get() == d;
    EXPECT_FALSE(listed) << "back home, it leaves the inertia list";
    EXPECT_EQ(d->currentSlot, 6);
}

TEST(DiskPuzzle, AReleasedDiskEasesIntoItsSlotTheShortWayRound) {
    struct Case {
        float from;
        int slot;
        int minCalls, maxCalls;
    } cases[] = {
        {60, 1, 84, 86},     // 15 degrees off: a tenth of the way a frame, to within 0.002
        {359.9f, 0, 37, 39}, // just under the full turn is next to slot 0
        {0.1f, 0, 37, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Disks f;
        f.place(2, c.from, c.slot);
        int calls = 1;
        while (!f.disk(2)->Inertia() && calls < 1000)
            ++calls;
        EXPECT_GE(calls, c.minCalls);
        EXPECT_LE(calls, c.maxCalls);
        EXPECT_LT(std::fabs(engine::Mathf::DeltaAngle(f.angleOf(2), 45.0f * c.slot)), 0.0021f);
    }
}

TEST(DiskPuzzle, TheLastDiskReleasedWinsAndTheSetTurnsHomeOnce) {
    Disks f;
    f.place(0, 180, 4);
    f.place(1, 180, 4);
    f.place(2, 120, 3);
    InputController* input = InputController::Instance.get();
    f.turn(f.disk(2), 30);
    EXPECT_FALSE(f.puzzle->win) << "released short of the edge, still slot 3";
    f.step(120);
    f.turn(f.disk(2), 30);
    EXPECT_EQ(f.disk(2)->currentSlot, 4);
    EXPECT_TRUE(f.puzzle->win) << "set on release";
    EXPECT_FALSE(input->allowInteraction);
    EXPECT_FALSE(f.puzzle->Completed()) << "the final turn waits for the snap";

    float previous = f.angleOf(0);
    float fastest = 0;
    bool slowedNearZero = false;
    float lastSpeed = 0;
    int frames = 0;
    for (; frames < 2000 && !f.solved; ++frames) {
        f.step();
        const float now = f.angleOf(0);
        const float speed = std::fabs(engine::Mathf::DeltaAngle(previous, now)) * 30;
        if (f.puzzle->Completed()) fastest = std::max(fastest, speed);
        if (now < 20 || now > 340) slowedNearZero |= speed < lastSpeed;
        lastSpeed = speed;
        previous = now;
    }
    EXPECT_EQ(f.solved, 1);
    EXPECT_LE(fastest, 13.01f);
    EXPECT_GT(fastest, 10.0f);
    EXPECT_TRUE(slowedNearZero);
    // The practice stage clicks as the disk turns into slot 4; the puzzle itself plays the stop once.
    EXPECT_EQ(f.shots,
              (std::vector<std::string>{"event:/SFX/Prologue/DiskTurn", "event:/SFX/Prologue/DiskStop"}));
    for (int k = 1; k < 3; ++k) {
        EXPECT_EQ(f->world().Find("Disks/Disk_0/Disk_" + std::to_string(k))->transform().localPosition().z, 0)
            << "welded under disk 0";
        EXPECT_LT(std::fabs(engine::Mathf::DeltaAngle(f.angleOf(0), 0)), 0.06f);
    }
    EXPECT_EQ(f->world().Find("Disks/Disk_0")->GetComponent<IC_Rotate_DiskPiece>(), nullptr);
    f.step(60);
    EXPECT_EQ(f.solved, 1);
}

TEST(DiskPuzzle, ALastDiskEasingToSlotZeroFromJustUnderAFullTurnCompletes) {
    Disks f;
    f.place(0, 0, 0);
    f.place(1, 0, 0);
    f.place(2, 359.9f, 0);
    f.disk(2)->Input_Up();
    EXPECT_TRUE(f.puzzle->win);
    EXPECT_GT(f.stepUntilSolved(120), 0);
    EXPECT_EQ(f.solved, 1);
}

TEST(DiskPuzzle, ATurnedPuzzleStillComesToRest) {
    Disks f;
    f->world().Find("Disks")->transform().setRotation(engine::Quaternion::Euler(0, 0, 30));
    for (int k = 0; k < 3; ++k)
        f.place(k, 90, 2);
    f.disk(1)->Input_Up();
    EXPECT_GT(f.stepUntilSolved(3000), 0);
    EXPECT_LT(std::fabs(engine::Mathf::DeltaAngle(f.angleOf(0), 30)), 0.06f)
        << "home is the puzzle's own angle";
}

TEST(DiskPuzzle, ChildrenThatAreNotDisksAndIdsOutOfRangeAreReported) {
    Disks f;
    f->log().clearCaptured();
    engine::SceneObject* root = f->world().CreateObject("Other", nullptr, false);
    auto* odd = f->world().CreateObject("Odd", &root->transform())->AddComponent<IC_Rotate_DiskPiece>();
    odd->id = 5;
    f->world().CreateObject("Rock", &root->transform());
    root->AddComponent<DiskPuzzleController>();
    root->SetActive(true);
    std::string all;
    for (const std::string& l : f->log().lines())
        all += l + "\n";
    EXPECT_NE(all.find("child Rock is not a disk"), std::string::npos) << all;
    EXPECT_NE(all.find("disk Odd has id 5, outside 0..1"), std::string::npos) << all;
    f.step();
    odd->Input_Up();
    EXPECT_FALSE(DiskPuzzleController::Instance->win) << "an unknown disk never solves the puzzle";
}

} // namespace
