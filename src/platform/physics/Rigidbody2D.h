#pragma once
// A 2D body: the colliders on its object (and on children without a body of their own) move with it.
// Dynamic bodies are simulated and write their pose back to the transform after each step; kinematic and
// static ones follow the transform, and kinematic ones also move by velocity or MovePosition/MoveRotation.
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

namespace engine {

namespace physics_detail {
struct BodySlot;
}

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    float gravityScale = 1;
    RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
    // Read after each step; a value written here is given to the body before the next step or query.
    Vector2 velocity;
    float angularVelocity = 0; // degrees per second, counter-clockwise

    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void setBodyType(RigidbodyType2D t) { bodyType = t; }

    // The body's pose (its object's world position and z angle in degrees).
    Vector2 position() const;
    float rotation() const;

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to the pose over the next fixed step (kinematic bodies sweep, pushing what they meet).
    void MovePosition(Vector2 target);
    void MoveRotation(float degrees);
    void WakeUp() {}

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    physics_detail::BodySlot* slot_ = nullptr;
    bool outOfRangeReported_ = false; // a value too wild for the physics world is logged once
};

} // namespace engine
