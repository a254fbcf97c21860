#pragma once
// What a solid contact tells the two objects that touch: the other collider and body, where they touch and
// how fast they met. Built for one callback; do not keep it past the call (keep a Ref to the collider).
#include "platform/physics/PhysicsTypes.h"

#include <vector>

namespace engine {

class SceneObject;

class Collision2D {
public:
    Collider2D* collider = nullptr;      // the other collider
    Collider2D* otherCollider = nullptr; // the collider of the object receiving the call
    Rigidbody2D* rigidbody = nullptr;    // the other collider's body (null for a static collider)
    Rigidbody2D* otherRigidbody = nullptr;
    // The receiving body's velocity minus the other's, at the moment they met.
    Vector2 relativeVelocity;
    std::vector<ContactPoint2D> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint2D GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
    SceneObject* gameObject() const;
    Transform* transform() const;
};

} // namespace engine
