#pragma once
// An element of a board or group (puzzle pieces, statues, windows): presses, drops and arrivals go to the
// stage's group-element callbacks, and stage scripts recolour, move, turn and fade it.
#include "input/ObjectController.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class OC_GroupElement : public ObjectController {
public:
    int groupID = 0;
    int x = -1; // the cell on the stage's board
    int y = -1;
    float offset = 0.05f;
    float followVelocity = 3;
    engine::Vector3 originalPosition{};
    engine::Quaternion originalRotation{};

    void Start() override;

    void Click_DoAction() override;
    bool Drag_DoAction(engine::Collider2D* coll) override;
    void Swipe_DoAction() override;
    using ObjectController::Swipe_DoAction; // the relay with a direction reaches the stage unchanged
    virtual void ChangeColor(engine::Color newColor);

    void ResetValues();
    void FollowObject(engine::Vector3 target);
    // Glides to a local position with the collider off; it comes back on once the element is close enough
    // (in x and y, or in x only for the x move).
    void MoveToLocalPosition(engine::Vector3 p);
    void MoveToLocalPositionX(engine::Vector3 p);
    // Turns at once about the view axis, relative to the present rotation. The colour is not used.
    void Turn(float angle, engine::Color color);
    void FadeAndReset();

    int X() const { return x; }
    void X(int value) { x = value; }
    int Y() const { return y; }
    void Y(int value) { y = value; }

private:
    engine::Routine localMove(engine::Vector3 p, bool xOnly);
    engine::Routine fadeAndReset();
    void setColliderEnabled(bool on);
};
