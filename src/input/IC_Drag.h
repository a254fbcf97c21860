#pragma once
// An object the player moves with the finger along its allowed axes. The drag completes when the object
// touches a collider of the right tag on the right layer and the stage accepts it; otherwise the object
// glides back to its rest point after release, or nudges when it was pressed without moving.
#include "core/Direction.h"
#include "input/InteractableController.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Collider2D;
class SceneObject;
} // namespace engine

class IC_Drag : public InteractableController {
public:
    enum class FailDirection { Horizontal = 0, Vertical = 1 };

    Direction allowedDirection = Direction::All;
    float dragVelocity = 3;
    bool hasIntendedDrag = false;
    float colliderRadius = 2;
    std::vector<engine::Ref<engine::Collider2D>> colls;
    int col_index = -1;
    FailDirection failDirection = FailDirection::Horizontal;
    std::function<void()> FailAnimation;
    float limit = 0.02f;
    float speed = 0.04f;
    float amount = 0.06f;
    engine::Vector2 position{};
    float returnVelocity = 3;
    float cameraDragVelocity = 0;
    engine::Ref<engine::SceneObject> rightLimit, leftLimit, bottomLimit, topLimit;
    engine::Ref<engine::SceneObject> targetObject;
    float reduceScaleValue = 0.0001f;
    float minScale = 0.1f;
    engine::Vector3 originalSize{1, 1, 1};
    float originalDragVelocity = 0;
    float previousDistance = 0;

    void Awake() override;
    void Start() override;
    void Input_Down(engine::Vector3 initialPosition) override;
    void Input_Held(engine::Vector3 currentPosition) override;
    void Input_Up() override;
    bool Inertia() override;
    using InteractableController::Input_Down;
    using InteractableController::Input_Held;

    virtual bool CheckCollision();
    virtual void Drag_Horizontal(engine::Vector3 newPosition, Direction dir);
    virtual void Drag_Vertical(engine::Vector3 newPosition, Direction dir);
    virtual void Drag(engine::Vector3 newPosition);
    virtual void Drag_HorizonalFail();
    virtual void Drag_VerticalFail();

    void ForceReturn();
    void DesactivateAnimPhysics() {}
    void ActivateAnimPhysics() {}
    static float CalculateDistanceBetweenTwoPoints(engine::Vector3 p1, engine::Vector3 p2);

    bool HasBeenCompleted() const { return hasBeenCompleted; }
    void HasBeenCompleted(bool v) { hasBeenCompleted = v; }
    const std::string& CollideLayer_name() const { return collideLayer_name; }
    void CollideLayer_name(std::string name);
    const std::string& CollideTag_name() const { return collideTag_name; }
    void CollideTag_name(std::string tag) { collideTag_name = std::move(tag); }
    bool ReturnToOriginalPosition() const { return returnToOriginalPosition; }
    void ReturnToOriginalPosition(bool v) { returnToOriginalPosition = v; }
    engine::SceneObject* ReturnPosition() const;
    void ReturnPosition(engine::SceneObject* o);
    engine::Vector3 InitialPosition() const { return initialPosition; }
    engine::Vector3 DeltaPosition() const { return deltaPosition; }

    // Which axis movement a finger displacement asks for under an allowed set (the first match wins):
    // Up, Down, Left, Right, or None.
    static Direction AxisOf(Direction allowed, engine::Vector3 delta);

protected:
    friend struct DragFields;
    bool hasBeenCompleted = false;
    engine::Vector3 initialPosition{};
    engine::Vector3 deltaPosition{};
    std::string collideLayer_name = "InteractCollider";
    std::string collideTag_name = "dragObject";
    int collideLayer_id = -1;
    bool returnToOriginalPosition = true;
    engine::Ref<engine::SceneObject> returnPosition;

    float frameTime() const;
    void startReturn();
    void clampToLimits();
    void scaleTowardsTarget();
};
