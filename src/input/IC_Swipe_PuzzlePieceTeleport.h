#pragma once
// A sliding-grid tile paired with a partner teleport tile; the stage that hosts the grid decides what the
// pairing does.
#include "input/IC_Swipe_PuzzlePiece.h"
#include "platform/scene/Ref.h"

class IC_Swipe_PuzzlePieceTeleport : public IC_Swipe_PuzzlePiece {
public:
    engine::Ref<IC_Swipe_PuzzlePieceTeleport> targetTeleport;

    IC_Swipe_PuzzlePieceTeleport* TargetTeleport() const { return targetTeleport.get(); }
};
