/*
 * Turns a disk by the finger's change of angle and keeps track of its slot. DoRotation measures
 * the change and decides whether the disk may follow, CheckRotation applies it and steps
 * `currentSlot` at a slot's edge, and under a limited `numMoves` the stack `previousSlots`
 * remembers the way back. Input_Up reports the slot at release; Inertia then eases the disk to the
 * slot's centre and, if the puzzle is won, sets off its completion.
 */
#include "puzzles/IC_Rotate_DiskPiece.h"

#include "input/ObjectController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "puzzles/DiskPuzzleController.h"

#include <cmath>

namespace {
// How close to its slot's centre a snapping disk has to come, in degrees.
constexpr double kSnapTolerance = 0.002;
// Share of the remaining way a snapping disk covers per second.
constexpr float kSnapRate = 3;
} // namespace

int IC_Rotate_DiskPiece::wrapSlot(int s) const {
    // In C++ % keeps the sign, hence the second round: with 8 slots, -1 stays -1, then becomes 7.
    // `numSlots` has to be above zero, which Start sees to before its first call.
    return ((s % numSlots) + numSlots) % numSlots;
}

void IC_Rotate_DiskPiece::Start() {
    IC_Rotate::Start();
    previousSlots.clear();
    if (numSlots < 1) {
        engine().log().warn("IC_Rotate_DiskPiece on " + name() + ": numSlots " + std::to_string(numSlots) +
                            " is not a count of slots; the disk uses 8");
        numSlots = 8;
    }
    // Eight slots give 45 degrees each, reaching 22.5 to either side of the centre.
    angle = 360.0f / static_cast<float>(numSlots);
    range = angle * 0.5f;
    if (currentSlot != wrapSlot(currentSlot)) {
        engine().log().warn("IC_Rotate_DiskPiece on " + name() + ": currentSlot " +
                            std::to_string(currentSlot) + " is outside 0.." + std::to_string(numSlots - 1) +
                            "; it is taken round the circle");
        currentSlot = wrapSlot(currentSlot);
    }
    // The puzzle must have sized its slots by now, as its Awake does, or it would refuse the id.
    if (DiskPuzzleController* puzzle = DiskPuzzleController::Instance.get())
        puzzle->RecordSlot(currentSlot, id, name());
}

void IC_Rotate_DiskPiece::DoRotation(engine::Vector2 p) {
    engine::Vector3 here = transform().position();
    currentRotation = angleBetweenPoints({here.x, here.y}, p);
    // Previous minus current, the short way round: a finger going from 10 to 15 degrees gives -5
    // and direction 1, which leads to the next higher slot.
    deltaRotation = engine::Mathf::DeltaAngle(currentRotation, previousRotation);
    currentDirection = deltaRotation == 0 ? 0 : (deltaRotation < 0 ? 1 : -1);
    previousRotation = currentRotation;
    if (::ObjectController* oc = objectController.get()) oc->Rotate_DoAction();
    if (!canRotate) {
        CanNotRotate();
        return;
    }
    if (currentMoves < numMoves) {
        CheckRotation();
        // Updated only while moves remain, so at the limit it still holds the direction that used
        // them up.
        if (currentDirection != 0) previousDirection = currentDirection;
        return;
    }
    // Moves used up: the disk may only go back the way it came.
    if (previousSlots.empty() || currentDirection == 0 || previousDirection == 0 ||
        currentDirection == previousDirection)
        return;
    const int last = previousSlots.back();
    if ((currentDirection == 1 && last == wrapSlot(currentSlot + 1)) ||
        (currentDirection == -1 && last == wrapSlot(currentSlot - 1)))
        CheckRotation();
}

void IC_Rotate_DiskPiece::turnByDelta() {
    // A sudden jump of the finger turns the disk by no more than maxDeltaRotation, in the jump's
    // own direction.
    const float step = std::fabs(deltaRotation) <= maxDeltaRotation
                           ? deltaRotation
                           : std::copysign(maxDeltaRotation, deltaRotation);
    transform().setLocalRotation(transform().localRotation() *
                                 engine::Quaternion::AngleAxis(step, engine::Vector3(0, 0, -1)));
}

void IC_Rotate_DiskPiece::CheckRotation() {
    turnByDelta();
    if (deltaRotation == 0) return;
    // In slot 0 with a range of 22.5, a disk at 340 degrees is 20 away and stays; at 335 it is 25
    // away and leaves.
    currentAngle = transform().eulerAngles();
    // Wrap-aware, so slot 0 holds on both sides of the zero angle.
    if (std::fabs(engine::Mathf::DeltaAngle(currentAngle.z, angle * static_cast<float>(currentSlot))) <=
        range)
        return;
    if (currentDirection == 0) return;
    const int old = currentSlot;
    currentSlot = wrapSlot(currentDirection > 0 ? currentSlot + 1 : currentSlot - 1);
    if (numMoves == INF) return;
    // Stepping back onto the slot last left refunds the move: from slot 0, going to 1 and 2 stores
    // {0, 1} and counts 2; returning to 1 leaves {0} and a count of 1.
    if (!previousSlots.empty() && previousSlots.back() == currentSlot) {
        previousSlots.pop_back();
        --currentMoves;
    } else {
        previousSlots.push_back(old);
        ++currentMoves;
    }
}

void IC_Rotate_DiskPiece::CanNotRotate() {
    // This is the quaternion's z part, for a flat turn the sine of half the angle, so
    // `rotationLimit` is not in degrees.
    const float q = transform().rotation().z;
    if (-rotationLimit <= q && q <= rotationLimit) turnByDelta();
}

void IC_Rotate_DiskPiece::Input_Up() {
    IC_Rotate::Input_Up();
    if (DiskPuzzleController* puzzle = DiskPuzzleController::Instance.get())
        puzzle->CheckPuzzleState(currentSlot, id);
}

bool IC_Rotate_DiskPiece::Inertia() {
    // A locked disk springs back to where it started and leaves the list once it is there.
    if (!canRotate) return IC_Rotate::Inertia();
    const engine::Vector3 e = transform().eulerAngles();
    const float target = angle * static_cast<float>(currentSlot);
    // The shortest way round: a disk just under 360 degrees is next to slot 0.
    if (std::fabs(static_cast<double>(engine::Mathf::DeltaAngle(e.z, target))) <= kSnapTolerance) {
        DiskPuzzleController* puzzle = DiskPuzzleController::Instance.get();
        // `win` may already stand from this disk's release or from another disk; then there is
        // nothing left to compare.
        if (puzzle && !puzzle->win) puzzle->CheckPuzzleState(currentSlot, id);
        if (puzzle && puzzle->win) {
            puzzle->PuzzleCompleted();
            world().Destroy(this);
        }
        return true;
    }
    // Each frame covers a share of the rest, 6 percent at 0.02 s, so the disk slows as it nears
    // the centre. Repeat brings a result past the full turn back under 360.
    float z = engine::Mathf::LerpAngle(e.z, target, engine().time().deltaTime() * kSnapRate);
    z = engine::Mathf::Repeat(z, 360);
    transform().setEulerAngles({e.x, e.y, z});
    currentAngle = transform().eulerAngles();
    return false;
}

VELUN_REGISTER_TYPE(IC_Rotate_DiskPiece, IC_Rotate) {
    type.field("id", &IC_Rotate_DiskPiece::id)
        .field("numMoves", &IC_Rotate_DiskPiece::numMoves)
        .field("numSlots", &IC_Rotate_DiskPiece::numSlots)
        .field("currentSlot", &IC_Rotate_DiskPiece::currentSlot);
}
