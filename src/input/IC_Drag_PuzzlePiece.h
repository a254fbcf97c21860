#pragma once
// A puzzle piece dragged by the finger: nothing completes while the finger is down; at release the drop is
// checked by collision or by asking the stage, and an unaccepted piece glides back. Its body is made static
// while it is dragged.
#include "input/IC_Drag.h"

namespace engine {
class Rigidbody2D;
}

class IC_Drag_PuzzlePiece : public IC_Drag {
public:
    enum class CheckPositionType { ByCollision = 0, ByPosition = 1 };

    engine::Ref<engine::Rigidbody2D> rigidBody;
    CheckPositionType checkPositionType = CheckPositionType::ByCollision;

    void Start() override;
    void Input_Down(engine::Vector3 initialPosition) override;
    void Input_Up() override;
    bool CheckCollision() override;
    using IC_Drag::Input_Down;

    bool CheckCollisionWhenInputUp();
};
