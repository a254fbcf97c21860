#pragma once
// One disk of the concentric disk puzzle: it turns with a finger circling it like any rotating object, but
// counts the slots of its circle as it crosses their edges, may be held to a number of slot steps from
// where it started, and on release eases into the slot it was turned into and reports it to the puzzle.
#include "input/IC_Rotate.h"

#include <vector>

class IC_Rotate_DiskPiece : public IC_Rotate {
public:
    static constexpr int INF = 1000;

    int id = 0;
    int numMoves = INF;
    int currentMoves = 0;
    int currentDirection = 0;
    int previousDirection = 0;
    std::vector<int> previousSlots;
    int numSlots = 8;
    int currentSlot = 0;
    float angle = 45;
    float range = 22.5f;

    void Start() override;
    void Input_Up() override;
    bool Inertia() override;
    void DoRotation(engine::Vector2 currentPosition) override;
    void CheckRotation() override;
    void CanNotRotate();

    int CurrentDirection() const { return currentDirection; }

private:
    void turnByDelta();
    int wrapSlot(int s) const;
};
