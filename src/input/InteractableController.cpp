/*
 * Turns a press on an object into an interacting flag, an animator bool and a click on the object
 * controller beside it, and undoes part of that on release. Awake caches the components that the
 * later calls test for null before use. The two animation callbacks take a numeric state and move
 * the same flag, the animator's speed and the object controller's activated flag. Subclasses
 * change what the gesture means by overriding the virtual input methods.
 */
#include "input/InteractableController.h"

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "input/InputController.h"
#include "input/ObjectController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"

#include "input/CursorController.h"

void InteractableController::Awake() {
    obj_name = gameObject().name();
    anim = GetComponent<engine::Animator>();
    objectController = GetComponent<::ObjectController>();
}

engine::Animator* InteractableController::Anim() const {
    return anim.get();
}
::ObjectController* InteractableController::ObjectController() const {
    return objectController.get();
}

// The flag always follows value, but the animator bool follows only when
// stopInteractingWhenInputIsUp is set, so otherwise the two may differ.
void InteractableController::Interacting(bool value) {
    interacting = value;
    if (engine::Animator* a = anim.get(); a && stopInteractingWhenInputIsUp)
        a->SetBool(interactionParameter, value);
}

void InteractableController::Input_Down() {
    interacting = true;
}

void InteractableController::Input_Down(engine::Vector3) {
    // A second press is ignored until something clears interacting, so one press gives one click
    // and at most one Begin event.
    if (interacting || !canInteract) return;
    Input_Down();
    if (engine::Animator* a = anim.get(); a && !a->GetBool(interactionParameter))
        a->SetBool(interactionParameter, true);
    if (::ObjectController* oc = objectController.get()) oc->Click_DoAction();
    // After the stage has had the click, so its listeners see the stage already reacting.
    if (isEventKey_Begin) {
        // The name is the object's name as read in Awake, followed by the text of the Begin key,
        // so listeners must build it the same way.
        std::string eventName = obj_name;
        eventName.append(ToText(EventKey_IC::Begin));
        EventManager::TriggerEvent(eventName);
    }
}

void InteractableController::Input_Held(engine::Vector3) {}

// Release always frees the object for the next press; without stopInteractingWhenInputIsUp the
// animator bool stays true and the animation is left to run on.
void InteractableController::Input_Up() {
    interacting = false;
    if (engine::Animator* a = anim.get(); a && stopInteractingWhenInputIsUp)
        a->SetBool(interactionParameter, false);
}

bool InteractableController::Inertia() {
    return false;
}

// Inertia runs once here with its result unused, then this object is appended to the shared list.
// Nothing checks for an entry already there, so calling twice lists it twice.
void InteractableController::AddInertiaToList() {
    Inertia();
    if (InputController* input = InputController::Instance.get()) input->objectsContinue.emplace_back(this);
}

void InteractableController::SetInteractToFalse() {
    if (engine::Animator* a = anim.get())
        a->SetBool(interactionParameter, false);
    else
        engine().log().warn("SetInteractToFalse: no animator on " + name());
}

// State 3 marks the object controller activated, state 1 is accepted without effect, and other
// values are only logged.
void InteractableController::AnimationBackwards_ICAppear(int id_state) {
    switch (id_state) {
    case 1:
        break;
    case 3:
        if (::ObjectController* oc = objectController.get())
            oc->activated = true;
        else
            engine().log().warn("AnimationBackwards_ICAppear: no object controller on " + name());
        break;
    default:
        engine().log().info("id_state not assigned");
    }
}

void InteractableController::AnimationBackwards_ICDisappear(int id_state) {
    engine::Animator* a = anim.get();
    if (!a) {
        engine().log().warn("AnimationBackwards_ICDisappear: no animator on " + name());
        return;
    }
    ::ObjectController* oc = objectController.get();
    // A won object goes back to its Interact animation whatever the state, so none of the cases
    // below can deactivate it.
    if (oc && a->GetBool("HasWon")) {
        a->Play("Interact");
        return;
    }
    switch (id_state) {
    case 3:
        if (oc) oc->activated = false;
        break;
    case 2:
        // Only forward play is turned round: at Speed 1 this sets -1, and a second call with state
        // 2 then finds a negative speed and does nothing.
        if (a->GetBool("Interact") && a->GetFloat("Speed") > 0) {
            if (oc) oc->activated = true;
            a->SetFloat("Speed", -1);
        }
        break;
    case 1:
        // Run back to its start: the object is idle again.
        if (a->GetBool("Interact") && a->GetFloat("Speed") < 0) {
            a->Play("IC_Idle");
            a->SetFloat("Speed", 1);
            interacting = false;
        } else if (oc) {
            oc->activated = false;
        }
        break;
    default:
        engine().log().info("id_state not assigned");
    }
}

void InteractableController::ChangeCursorFeedbackColor() {
    if (CursorController* c = CursorController::Instance.get()) c->isBackgroundBlack = true;
}

VELUN_REGISTER_TYPE(InteractableController, engine::Component) {
    type.field("isEventKey_Begin", &InteractableController::isEventKey_Begin)
        .field("canInteract", &InteractableController::canInteract)
        .field("stopFailIntertia", &InteractableController::stopFailIntertia)
        .field("stopInteractingWhenInputIsUp", &InteractableController::stopInteractingWhenInputIsUp)
        .op("AddInertiaToList", &InteractableController::AddInertiaToList)
        .op("SetInteractToFalse", &InteractableController::SetInteractToFalse)
        .op("AnimationBackwards_ICAppear", &InteractableController::AnimationBackwards_ICAppear)
        .op("AnimationBackwards_ICDisappear", &InteractableController::AnimationBackwards_ICDisappear)
        .op("ChangeCursorFeedbackColor", &InteractableController::ChangeCursorFeedbackColor);
}
