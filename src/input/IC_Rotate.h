#pragma once
// An object the player turns by circling a finger around it (wheels, levers, dials). It follows the touch's
// angle around its centre by at most a few degrees a step. In limited mode a far enough turn completes with
// an animation named for the side and the stage is told; in unlimited mode every step is relayed. A released
// object that did not complete springs back to where it started.
#include "input/InteractableController.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <string>

class IC_Rotate : public InteractableController {
public:
    bool isRotating = false;
    engine::Vector3 cursor_initialpos{};
    engine::Vector3 deltaPosition{};

    void Start() override;
    void Input_Down(engine::Vector3 initialPosition) override;
    void Input_Held(engine::Vector3 currentPosition) override;
    void Input_Up() override;
    bool Inertia() override;
    using InteractableController::Input_Down;
    using InteractableController::Input_Held;

    virtual void DoRotation(engine::Vector2 currentPosition);
    virtual void CheckRotation();
    virtual void RotateCompleted(const std::string& side);

    // The counter-clockwise angle of p2 around p1 from the positive x axis, in degrees from 0 to 360.
    static float angleBetweenPoints(engine::Vector2 v2Position1, engine::Vector2 v2Position2);

    bool CanRotate() const { return canRotate; }
    void CanRotate(bool v) { canRotate = v; }
    float RotationLimit() const { return rotationLimit; }
    void RotationLimit(float v) { rotationLimit = v; }
    float ReturnVelocity() const { return returnVelocityProperty; }
    void ReturnVelocity(float v) { returnVelocityProperty = v; }
    float MaxDeltaRotation() const { return maxDeltaRotation; }
    void MaxDeltaRotation(float v) { maxDeltaRotation = v; }
    float PreviousRotation() const { return previousRotation; }
    void PreviousRotation(float v) { previousRotation = v; }
    float CurrentRotation() const { return currentRotation; }
    void CurrentRotation(float v) { currentRotation = v; }
    float DeltaRotation() const { return deltaRotation; }
    void DeltaRotation(float v) { deltaRotation = v; }
    engine::Vector3 CurrentAngle() const { return currentAngle; }
    void CurrentAngle(engine::Vector3 v) { currentAngle = v; }
    bool HasBeenRotated() const { return hasBeenRotated; }
    float Contador() const { return contador; }
    engine::Quaternion InitialRotation() const { return initialRotation; }

protected:
    friend struct RotateFields;
    float rotationLimit = 0.8f;
    float returnVelocity = 3;
    bool canRotate = true;
    bool hasBeenRotated = false;
    engine::Quaternion initialRotation{};
    float maxDeltaRotation = 5;
    float previousRotation = 0;
    float currentRotation = 0;
    float deltaRotation = 0;
    engine::Vector3 currentAngle{};
    float contador = 0;
    float returnVelocityProperty = 0; // the property's own store; nothing reads it
};
