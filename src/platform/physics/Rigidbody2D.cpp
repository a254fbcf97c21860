/*
 * Passes a body's forces, moves and pose reads on to the engine's Physics2D, which does the work
 * on the simulated body. Enabling the component adds it to that world and disabling takes it out.
 * Pose reads ask the world first and fall back to the transform when it has no pose to give.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/physics/Physics2D.h"

#include <cmath>

namespace engine {

// The numbers repeat the enum's values in PhysicsTypes.h by hand, so a change there must be made
// here too.
VELUN_REGISTER_ENUM(RigidbodyType2D, {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
// These are bits: FreezePosition is 1 | 2 and FreezeAll is 3 | 4. Other mixes, such as
// FreezePositionX with FreezeRotation (5), have no name of their own here.
VELUN_REGISTER_ENUM(RigidbodyConstraints2D, {{"None", 0},
                                             {"FreezePositionX", 1},
                                             {"FreezePositionY", 2},
                                             {"FreezePosition", 3},
                                             {"FreezeRotation", 4},
                                             {"FreezeAll", 7}});

VELUN_REGISTER_TYPE(Rigidbody2D, Component) {
    type.field("bodyType", &Rigidbody2D::bodyType)
        .field("mass", &Rigidbody2D::mass)
        .field("drag", &Rigidbody2D::drag)
        .field("angularDrag", &Rigidbody2D::angularDrag)
        .field("gravityScale", &Rigidbody2D::gravityScale)
        .field("constraints", &Rigidbody2D::constraints)
        .field("velocity", &Rigidbody2D::velocity)
        .field("angularVelocity", &Rigidbody2D::angularVelocity);
}

Vector2 Rigidbody2D::position() const {
    Vector2 p;
    float deg = 0;
    if (engine().physics().bodyPose(*this, p, deg)) return p;
    return transform().position().xy();
}

float Rigidbody2D::rotation() const {
    Vector2 p;
    float deg = 0;
    if (engine().physics().bodyPose(*this, p, deg)) return deg;
    return transform().eulerAngles().z;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    engine().physics().applyForce(*this, force, nullptr, mode == ForceMode2D::Impulse);
}

// `worldPoint` is this call's own copy, so the address handed on is good only until the call
// returns. AddForce passes null there instead, having no point to give.
void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    engine().physics().applyForce(*this, force, &worldPoint, mode == ForceMode2D::Impulse);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    engine().physics().applyTorque(*this, torque, mode == ForceMode2D::Impulse);
}

void Rigidbody2D::MovePosition(Vector2 target) {
    engine().physics().movePosition(*this, target);
}
void Rigidbody2D::MoveRotation(float degrees) {
    engine().physics().moveRotation(*this, degrees);
}

void Rigidbody2D::OnEnable() {
    engine().physics().addBody(*this);
}
void Rigidbody2D::OnDisable() {
    engine().physics().removeBody(*this);
}

} // namespace engine
