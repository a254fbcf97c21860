/*
 * Finds the object, transform or body behind a contact or a ray hit; each lookup tests the
 * collider first, so an empty contact or hit gives null or false instead of being followed.
 */
#include "platform/physics/Collision2D.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

SceneObject* Collision2D::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}
Transform* Collision2D::transform() const {
    return collider ? &collider->transform() : nullptr;
}

RaycastHit2D::operator bool() const {
    return collider.get() != nullptr;
}

Rigidbody2D* RaycastHit2D::rigidbody() const {
    Collider2D* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::transform() const {
    Collider2D* c = collider.get();
    return c ? &c->transform() : nullptr;
}

} // namespace engine
