/*
 * Ties a 2D collider's life to the physics world: Awake gives it a serial, and enabling and
 * disabling add and remove it there.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

VELUN_REGISTER_TYPE(Collider2D, Component) {
    type.field("isTrigger", &Collider2D::isTrigger).field("offset", &Collider2D::offset);
}

// Searches from this object up through its parents and returns the first active, enabled body. A
// disabled body is passed over, so one higher up can take its place. The walk is repeated on each
// call.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        std::vector<Rigidbody2D*> rbs;
        t->gameObject().GetComponents(rbs);
        for (Rigidbody2D* rb : rbs)
            if (rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    return engine().physics().colliderHolds(*this, point);
}

void Collider2D::Awake() {
    // Zero means not yet numbered; a collider that already has a serial keeps its place in query
    // order.
    if (serial_ == 0) serial_ = engine().physics().nextSerial();
}

void Collider2D::OnEnable() {
    engine().physics().addCollider(*this);
}
void Collider2D::OnDisable() {
    engine().physics().removeCollider(*this);
}

} // namespace engine
