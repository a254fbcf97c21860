/*
 * Turns a recognised stroke into a force on the object's 2D body, and searches the surroundings
 * for a tagged neighbour while the object is on the inertia list. The five direction handlers
 * share one path: the stroke's velocity goes into dir, the force is taken from it, and push ends
 * the press. The input controller calls Inertia until it returns true.
 */
#include "input/IC_Swipe_Physic.h"

#include "input/ObjectController.h"
#include "platform/core/Engine.h"
#include "platform/data/Layers.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneObject.h"

#include <cmath>

void IC_Swipe_Physic::Awake() {
    IC_Swipe::Awake();
    rigidBody = GetComponent<engine::Rigidbody2D>();
    int layer = engine().layers().NameToLayer(collideLayer_name);
    // An unknown layer finds nothing rather than everything.
    collideLayer_id = layer >= 0 ? (1 << layer) : 0;
}

void IC_Swipe_Physic::Input_Down(engine::Vector3 p) {
    IC_Swipe::Input_Down(p);
    // A find in Inertia leaves the counter where it stood, so each press starts the wait afresh.
    time_inertia = 0;
}

engine::Vector2 IC_Swipe_Physic::strokeVelocity() const {
    if (!(swipeDuration > 0)) return {};
    // A stroke of 2 units in 0.25 seconds gives 8, which a swipeForce of 5 turns into a force of
    // 40.
    return {swipeDirection.x / swipeDuration, swipeDirection.y / swipeDuration};
}

void IC_Swipe_Physic::push(engine::Vector2 force) {
    if (engine::Rigidbody2D* body = rigidBody.get()) body->AddForce(force);
    // Thrown: the press is over, and a recognised stroke does not go on the inertia list.
    Input_Up();
}

void IC_Swipe_Physic::Swipe_Right() {
    dir = strokeVelocity();
    push({swipeForce * dir.x, 0});
}
void IC_Swipe_Physic::Swipe_Left() {
    dir = strokeVelocity();
    push({swipeForce * dir.x, 0});
}
void IC_Swipe_Physic::Swipe_Up() {
    dir = strokeVelocity();
    push({0, swipeForce * dir.y});
}
void IC_Swipe_Physic::Swipe_Down() {
    dir = strokeVelocity();
    push({0, swipeForce * dir.y});
}
void IC_Swipe_Physic::Swipe_All(Direction) {
    dir = strokeVelocity();
    push({swipeForce * dir.x, swipeForce * dir.y});
}

// The counter grows by 0.1 per call, not by elapsed time, so the watch lasts 500 calls at any
// frame rate.
bool IC_Swipe_Physic::Inertia() {
    // Counted in whole steps: tenths summed in floats would drift past the 500th step.
    time_inertia = 0.1f * static_cast<float>(std::lround(time_inertia / 0.1f) + 1);
    engine::Vector3 p = transform().position();
    colls.clear();
    for (engine::Collider2D* c :
         engine().physics().OverlapCircleAll({p.x, p.y}, colliderRadius, collideLayer_id))
        colls.emplace_back(c);
    for (const auto& ref : colls) {
        engine::Collider2D* c = ref.get();
        // The circle is centred on this object, so its own collider can be among the finds and
        // must be passed over.
        if (!c || &c->gameObject() == &gameObject() || !c->gameObject().CompareTag("swipeObject")) continue;
        if (::ObjectController* oc = objectController.get()) oc->Swipe_DoAction();
        return true;
    }
    if (time_inertia >= 50) {
        time_inertia = 0;
        return true;
    }
    return false;
}

VELUN_REGISTER_TYPE(IC_Swipe_Physic, IC_Swipe) {
    type.field("swipeForce", &IC_Swipe_Physic::swipeForce)
        .field("collideLayer_name", &IC_Swipe_Physic::collideLayer_name)
        .field("colliderRadius", &IC_Swipe_Physic::colliderRadius);
}
