/*
 * Turns finger positions into angles around the object's centre and applies the change between two
 * held calls as a rotation. Input_Down seeds the reference angle, and Input_Held passes each
 * movement to DoRotation, which then lets CheckRotation decide whether the turn is complete.
 * Completion goes through Input_Up like an ordinary release, with hasBeenRotated telling it not to
 * start the spring back.
 */
#include "input/IC_Rotate.h"

#include "input/InputController.h"
#include "input/ObjectController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"

#include <algorithm>
#include <cmath>

float IC_Rotate::angleBetweenPoints(engine::Vector2 p1, engine::Vector2 p2) {
    engine::Vector2 v = p2 - p1;
    float len = v.magnitude();
    // Coinciding points have no direction; returning 0 avoids a division by zero.
    if (!(len > 0)) return 0;
    float c = std::clamp(v.x / len, -1.0f, 1.0f);
    float a = std::acos(c) * 57.29578f;
    // acos covers only 0 to 180, so the lower half is mirrored: a point straight below gives 90
    // from acos and 270 here.
    return v.y < 0 ? 360 - a : a;
}

void IC_Rotate::Start() {
    initialRotation = transform().rotation();
    hasBeenRotated = false;
}

void IC_Rotate::Input_Down(engine::Vector3 p) {
    // Replaces the base press: no click relay, no "Begin", no look at canInteract.
    cursor_initialpos = p;
    interacting = true;
    engine::Vector3 here = transform().position();
    // Without this the first step would be measured from the angle of an earlier touch and the
    // object would jerk.
    previousRotation = angleBetweenPoints({here.x, here.y}, {p.x, p.y});
    currentAngle = transform().eulerAngles();
}

void IC_Rotate::Input_Held(engine::Vector3 p) {
    if (!canRotate) return;
    deltaPosition = p - cursor_initialpos;
    if (deltaPosition.x == 0 && deltaPosition.y == 0) {
        // Still steps count by the time scale: a slowed game takes longer to call the turn over.
        contador += engine().time().timeScale();
        // At time scale 1 this takes 21 still calls in a row; at 0.5 it takes 41.
        if (contador > 20) {
            contador = 0;
            isRotating = false;
        }
        return;
    }
    if (!hasBeenRotated) DoRotation({p.x, p.y});
    contador = 0;
    cursor_initialpos = p;
}

void IC_Rotate::DoRotation(engine::Vector2 p) {
    engine::Vector3 here = transform().position();
    currentRotation = angleBetweenPoints({here.x, here.y}, p);
    float d = std::fmod(previousRotation - currentRotation, 360.0f);
    // Takes the short way across the 0/360 seam: from 350 to 10 the raw difference is 340, which
    // becomes -20, a counter-clockwise move.
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    deltaRotation = d;
    // Stores the finger's angle, not the object's, so whatever the limit below cuts off is lost
    // and never caught up. A move of -20 with a limit of 5 turns the object by 5 degrees.
    previousRotation = currentRotation;
    float step = std::fabs(deltaRotation) <= maxDeltaRotation
                     ? deltaRotation
                     : std::copysign(maxDeltaRotation, deltaRotation);
    // About the local backward axis: a counter-clockwise finger turns the object counter-clockwise.
    transform().setLocalRotation(transform().localRotation() *
                                 engine::Quaternion::AngleAxis(step, engine::Vector3(0, 0, -1)));
    isRotating = true;
    CheckRotation();
}

void IC_Rotate::CheckRotation() {
    if (rotationLimit < 5) {
        // This is the quaternion's z component, not degrees. For a turn about z alone it is the
        // sine of half the angle, so a limit of 0.8 is reached at about 106 degrees. Limits of 5
        // or more select the unlimited mode.
        float z = transform().rotation().z;
        if (z < -rotationLimit)
            RotateCompleted("RotateRight");
        else if (z > rotationLimit)
            RotateCompleted("RotateLeft");
    } else if (::ObjectController* oc = objectController.get()) {
        oc->Rotate_DoAction();
    }
}

void IC_Rotate::RotateCompleted(const std::string& side) {
    // Must be set before Input_Up, which reads it to skip the spring back and then clears it.
    hasBeenRotated = true;
    if (engine::Animator* a = anim.get()) a->Play(side);
    if (::ObjectController* oc = objectController.get()) oc->Rotate_DoAction();
    Input_Up();
}

void IC_Rotate::Input_Up() {
    InteractableController::Input_Up();
    isRotating = false;
    if (!hasBeenRotated) AddInertiaToList();
    hasBeenRotated = false;
}

bool IC_Rotate::Inertia() {
    engine::Quaternion q = transform().rotation();
    double z = q.z, iz = initialRotation.z;
    // Only z is compared, and the object is not snapped: starting from an unrotated pose it may
    // come to rest up to about 5.7 degrees off.
    if (iz - 0.05 <= z && z <= iz + 0.05) return true;
    transform().setRotation(
        engine::Quaternion::Slerp(q, initialRotation, engine().time().deltaTime() * returnVelocity));
    return false;
}

struct RotateFields {
    static void add(engine::TypeBuilder<IC_Rotate>& type) {
        type.field("rotationLimit", &IC_Rotate::rotationLimit)
            .field("returnVelocity", &IC_Rotate::returnVelocity)
            .field("canRotate", &IC_Rotate::canRotate)
            .field("maxDeltaRotation", &IC_Rotate::maxDeltaRotation);
    }
};

VELUN_REGISTER_TYPE(IC_Rotate, InteractableController) {
    RotateFields::add(type);
}
