/*
 * Adapts the general drag so that a piece is judged once, when the finger lifts. Input_Up ends the
 * interaction, then either plays the fail action for a press that never became a drag or asks
 * CheckCollisionWhenInputUp for a verdict. hasBeenCompleted carries a positive verdict as far as
 * the deselection and is cleared at the end for the next drag.
 */
#include "input/IC_Drag_PuzzlePiece.h"

#include "core/StageBaseController.h"
#include "input/InputController.h"
#include "input/OC_GroupElement.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/Rigidbody2D.h"

void IC_Drag_PuzzlePiece::Start() {
    IC_Drag::Start();
    rigidBody = GetComponent<engine::Rigidbody2D>();
}

void IC_Drag_PuzzlePiece::Input_Down(engine::Vector3 p) {
    IC_Drag::Input_Down(p);
    if (engine::Rigidbody2D* body = rigidBody.get()) body->setBodyType(engine::RigidbodyType2D::Static);
}

bool IC_Drag_PuzzlePiece::CheckCollision() {
    return false; // the drop is judged at release only
}

bool IC_Drag_PuzzlePiece::CheckCollisionWhenInputUp() {
    // The qualified call matters: a plain CheckCollision() would reach the override above, which
    // always answers false, and no drop could be accepted.
    if (checkPositionType == CheckPositionType::ByCollision) return IC_Drag::CheckCollision();
    auto* element = dynamic_cast<OC_GroupElement*>(objectController.get());
    if (!element) {
        // Without an element the drop counts as refused, so the piece still returns if it is set
        // to do so.
        engine().log().warn("IC_Drag_PuzzlePiece: no OC_GroupElement on " + name() + " to judge the drop");
        hasBeenCompleted = false;
        return false;
    }
    // The stage answers through the element's `activated`, not through the call's result.
    if (StageBaseController* stage = StageBaseController::Instance.get())
        stage->Drag_GroupElementAction(element);
    // With no stage instance the element's flag is taken as it stands.
    hasBeenCompleted = element->activated;
    return hasBeenCompleted;
}

void IC_Drag_PuzzlePiece::Input_Up() {
    Interacting(false);
    if (!hasIntendedDrag) {
        if (FailAnimation) FailAnimation();
    } else if (!CheckCollisionWhenInputUp() && returnToOriginalPosition) {
        startReturn();
    }
    if (hasBeenCompleted)
        if (InputController* input = InputController::Instance.get()) input->currentObjectSelected.reset();
    hasBeenCompleted = false;
}

using IC_Drag_PuzzlePiece_CheckPositionType = IC_Drag_PuzzlePiece::CheckPositionType;
VELUN_REGISTER_ENUM(IC_Drag_PuzzlePiece_CheckPositionType, {{"ByCollision", 0}, {"ByPosition", 1}});

VELUN_REGISTER_TYPE(IC_Drag_PuzzlePiece, IC_Drag) {
    type.field("checkPositionType", &IC_Drag_PuzzlePiece::checkPositionType);
}
