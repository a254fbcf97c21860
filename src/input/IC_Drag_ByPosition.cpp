/*
 * Carries one finger press from Input_Down through repeated Input_Held calls to Input_Up, moving
 * the object a fraction of the way on each held call past the trigger. The press stores the origin
 * for later displacements and clears what the last drag left behind. hasDragBeenTried and
 * hasDragBeenCompleted carry the outcome to the release, which decides from them whether to play
 * the end feedback. Awake has to run before the first release, because the event name is built on
 * the object name cached there.
 */
#include "input/IC_Drag_ByPosition.h"

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "input/CursorController.h"
#include "input/IC_Drag.h"
#include "input/ObjectController.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/scene/SceneObject.h"
#include "presentation/AnimationByCode.h"

void IC_Drag_ByPosition::Awake() {
    InteractableController::Awake();
    go_name = gameObject().name();
    Init_EventKeys();
}

void IC_Drag_ByPosition::Init_EventKeys() {
    if (AnimationByCode* a = failFeedbackIC.get()) a->eventKey = EventKey_IC::ICFail;
    if (AnimationByCode* a = failFeedbackEnd.get()) a->eventKey = EventKey_IC::EndFail;
    if (AnimationByCode* a = checkICResult.get()) a->eventKey = EventKey_IC::CheckEnd;
}

namespace {
// Does nothing for a null animation or one not marked as triggered, so the resets can be called at
// any time. Clearing the flag after the stop is what lets the feedback play again.
void stopIfTriggered(AnimationByCode* a) {
    if (!a || !a->hasBeenTriggered) return;
    a->StopAnimationByCode();
    a->hasBeenTriggered = false;
}
} // namespace

void IC_Drag_ByPosition::Reset_FailIC() {
    stopIfTriggered(failFeedbackIC.get());
}
void IC_Drag_ByPosition::Reset_FailEnd() {
    stopIfTriggered(failFeedbackEnd.get());
}

void IC_Drag_ByPosition::Reset_Drag() {
    hasDragBeenTried = false;
    hasDragBeenCompleted = false;
    Reset_FailIC();
    Reset_FailEnd();
}

// The reset comes at the press rather than at the release, so end feedback started by Input_Up can
// go on playing until the object is touched again.
void IC_Drag_ByPosition::Input_Down(engine::Vector3 p) {
    InteractableController::Input_Down();
    cursor_initialPosition = p;
    Reset_Drag();
}

void IC_Drag_ByPosition::Input_Held(engine::Vector3 p) {
    // Measured from the press point, not from the previous call, so it is the whole displacement
    // so far. With the trigger at 0.1, a finger gone from (1, 1) to (1.05, 1.12) gives (0.05,
    // 0.12) and passes on y alone.
    cursor_deltaPosition = p - cursor_initialPosition;
    // Signed on purpose: a drag to the left or downward alone never reaches the trigger.
    if (cursor_deltaPosition.x >= dragMinTrigger || cursor_deltaPosition.y >= dragMinTrigger) {
        // Stays set until the next press. A finger that comes back under the trigger stops moving
        // the object but does not start the waiting feedback again.
        hasDragBeenTried = true;
        if (AnimationByCode* a = failFeedbackIC.get(); a && a->hasBeenTriggered) Reset_FailIC();
        if (allowedDirection == Direction::All) Drag(p);
        switch (Direction axis = IC_Drag::AxisOf(allowedDirection, cursor_deltaPosition)) {
        case Direction::Up:
        case Direction::Down:
            Drag_Vertical(p, axis);
            break;
        case Direction::Left:
        case Direction::Right:
            Drag_Horizontal(p, axis);
            break;
        default:
            break;
        }
    } else if (AnimationByCode* a = failFeedbackIC.get(); a && !a->hasBeenTriggered && !hasDragBeenTried) {
        // The flag keeps the following held calls from restarting the animation while the finger
        // is still under the trigger.
        a->hasBeenTriggered = true;
        a->DoAnimationByCode();
    }
}

void IC_Drag_ByPosition::Drag(engine::Vector3 p) {
    // Towards the hit marker, which the input controller keeps under the finger; without a cursor, towards
    // the finger's own world point.
    engine::Vector3 target = p;
    if (CursorController* c = CursorController::Instance.get())
        if (engine::SceneObject* marker = c->cursorHit.get()) target = marker->transform().position();
    engine::Vector3 here = transform().position();
    // A share of the remaining gap, not a distance: at velocity 3 and a frame of 0.02 s, t is
    // 0.06, so the object covers 6% of what is left and slows as it nears the target. Its own z is
    // kept.
    float t = dragVelocity * engine().time().deltaTime();
    transform().setPosition(engine::Vector3::Lerp(here, {target.x, target.y, here.z}, t));
}

void IC_Drag_ByPosition::Drag_Horizontal(engine::Vector3, Direction dir) {
    if (::ObjectController* oc = objectController.get()) oc->Drag_Alert(dir);
    engine::Vector3 here = transform().position();
    // The target is relative to where the object is now, so the finger's displacement acts like a
    // speed: with delta x 0.5 and t 0.06 the object moves 0.03 on every held call, and goes on
    // moving while the finger rests away from its press point.
    transform().setPosition(engine::Vector3::Lerp(here, {here.x + cursor_deltaPosition.x, here.y, here.z},
                                                  dragVelocity * engine().time().deltaTime()));
}

void IC_Drag_ByPosition::Drag_Vertical(engine::Vector3, Direction dir) {
    if (::ObjectController* oc = objectController.get()) oc->Drag_Alert(dir);
    engine::Vector3 here = transform().position();
    // Same scheme as Drag_Horizontal on y; x and z keep their values, which holds the object to
    // one axis.
    transform().setPosition(engine::Vector3::Lerp(here, {here.x, here.y + cursor_deltaPosition.y, here.z},
                                                  dragVelocity * engine().time().deltaTime()));
}

void IC_Drag_ByPosition::Input_Up() {
    // The stage handles the event at once and may mark the drag completed before the feedback is chosen.
    std::string eventName = go_name;
    eventName.append(ToText(EventKey_IC::CheckEnd));
    EventManager::TriggerEvent(eventName);
    // This class only clears hasDragBeenCompleted, so success has to be marked from outside while
    // TriggerEvent runs. A press that never passed the trigger gets no end feedback.
    if (hasDragBeenTried && !hasDragBeenCompleted)
        if (AnimationByCode* a = failFeedbackEnd.get()) {
            a->hasBeenTriggered = true;
            a->DoAnimationByCode();
        }
    InteractableController::Input_Up();
}

using IC_Drag_ByPosition_FailFeedback = IC_Drag_ByPosition::FailFeedback;
// The numbers repeat the enumerators' values by hand, so both lists have to change together.
VELUN_REGISTER_ENUM(IC_Drag_ByPosition_FailFeedback,
                    {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"DisappearAndReset", 3}});

VELUN_REGISTER_TYPE(IC_Drag_ByPosition, InteractableController) {
    type.field("allowedDirection", &IC_Drag_ByPosition::allowedDirection)
        .field("dragVelocity", &IC_Drag_ByPosition::dragVelocity)
        .field("dragMinTrigger", &IC_Drag_ByPosition::dragMinTrigger)
        .field("failFeedbackIC", &IC_Drag_ByPosition::failFeedbackIC)
        .field("failFeedbackEnd", &IC_Drag_ByPosition::failFeedbackEnd)
        .field("checkICResult", &IC_Drag_ByPosition::checkICResult)
        .op("Reset_Drag", &IC_Drag_ByPosition::Reset_Drag)
        .op("Reset_FailIC", &IC_Drag_ByPosition::Reset_FailIC)
        .op("Reset_FailEnd", &IC_Drag_ByPosition::Reset_FailEnd);
}
