/*
 * Components beside this one are fetched in Awake and kept in references, and the relays then pass
 * outcomes to whatever StageBaseController::Instance holds at the time of the call. With no
 * current stage a relay reaches no callback, and Drag_DoAction answers false. Drag_Alert and the
 * swipe and rotate relays cast myIC first and log a warning when the cast gives null. Awake has to
 * run before the relays, since it fills the references they read.
 */
#include "input/ObjectController.h"

#include "core/StageBaseController.h"
#include "input/InteractableController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/World.h"

// The drag, swipe and rotate kinds are their own classes; a relay meant for one of them passes the
// interactable on only when it is of that kind.
#include "input/IC_Drag.h"
#include "input/IC_Rotate.h"
#include "input/IC_Swipe.h"

void ObjectController::Awake() {
    myCollider2d = GetComponent<engine::Collider2D>();
    mySpriteRender = GetComponent<engine::SpriteRenderer>();
    myIC = GetComponent<InteractableController>();
}

engine::Collider2D* ObjectController::coll() const {
    return myCollider2d.get();
}
engine::SpriteRenderer* ObjectController::spriteRenderer() const {
    return mySpriteRender.get();
}
InteractableController* ObjectController::ic() const {
    return myIC.get();
}
// Replaces the interactable Awake found, so later relays cast and send this one instead.
void ObjectController::ic(InteractableController* value) {
    myIC = value;
}

// Hands the stage this controller, where the click and tap relays hand it the interactable.
void ObjectController::DoAction() {
    if (StageBaseController* stage = StageBaseController::Instance.get()) stage->DoAction(this);
}

void ObjectController::Click_DoAction() {
    if (StageBaseController* stage = StageBaseController::Instance.get()) stage->Click_DoAction(myIC.get());
}

void ObjectController::MultipleTaps_DoAction() {
    if (StageBaseController* stage = StageBaseController::Instance.get())
        stage->MultipleTaps_DoAction(myIC.get());
}

void ObjectController::Drag_Alert(Direction dir) {
    // The cast comes before the stage check, so a missing or wrong kind of interactable is logged
    // even when no stage is current. A null myIC also ends in the warning, because dynamic_cast of
    // null gives null.
    if (auto* drag = dynamic_cast<IC_Drag*>(myIC.get())) {
        if (StageBaseController* stage = StageBaseController::Instance.get()) stage->Drag_Alert(drag, dir);
        return;
    }
    engine().log().warn("ObjectController: Drag_Alert needs a drag interactable on " + name());
}

bool ObjectController::Drag_DoAction(engine::Collider2D* other) {
    StageBaseController* stage = StageBaseController::Instance.get();
    // The stage gets this object's own collider first and the other one second, and its answer is
    // returned unchanged.
    return stage ? stage->Drag_DoAction(myCollider2d.get(), other) : false;
}

void ObjectController::Swipe_DoAction() {
    if (auto* swipe = dynamic_cast<IC_Swipe*>(myIC.get())) {
        if (StageBaseController* stage = StageBaseController::Instance.get()) stage->Swipe_DoAction(swipe);
        return;
    }
    engine().log().warn("ObjectController: Swipe_DoAction needs a swipe interactable on " + name());
}

void ObjectController::Swipe_DoAction([[maybe_unused]] Direction dir) {
    if (auto* swipe = dynamic_cast<IC_Swipe*>(myIC.get())) {
        if (StageBaseController* stage = StageBaseController::Instance.get())
            stage->Swipe_DoAction(swipe, dir);
        return;
    }
    engine().log().warn("ObjectController: Swipe_DoAction needs a swipe interactable on " + name());
}

void ObjectController::Rotate_DoAction() {
    if (auto* rotate = dynamic_cast<IC_Rotate*>(myIC.get())) {
        if (StageBaseController* stage = StageBaseController::Instance.get()) stage->Rotate_DoAction(rotate);
        return;
    }
    engine().log().warn("ObjectController: Rotate_DoAction needs a rotate interactable on " + name());
}

void ObjectController::DestroyObject() {
    // Takes the whole game object as its target, not just this component.
    world().Destroy(&gameObject());
}

// Swipe_DoAction is overloaded, so the cast is needed to pick the form without a direction; the
// bare name would be ambiguous.
VELUN_REGISTER_TYPE(ObjectController, engine::Component) {
    type.field("elementID", &ObjectController::elementID)
        .field("activated", &ObjectController::activated)
        .op("DoAction", &ObjectController::DoAction)
        .op("Click_DoAction", &ObjectController::Click_DoAction)
        .op("MultipleTaps_DoAction", &ObjectController::MultipleTaps_DoAction)
        .op("Swipe_DoAction", static_cast<void (ObjectController::*)()>(&ObjectController::Swipe_DoAction))
        .op("Rotate_DoAction", &ObjectController::Rotate_DoAction)
        .op("DestroyObject", &ObjectController::DestroyObject)
        .op("Activate", &ObjectController::Activate)
        .op("Desactivate", &ObjectController::Desactivate);
}
