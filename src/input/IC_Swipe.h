#pragma once
// A quick stroke of the finger from an object in one of its allowed directions. The stroke is recognised
// while the finger is down and reported to the stage with its direction; a stroke that is not recognised
// gets failure feedback (a shake, a wobble or a glide back) through two replaceable actions that the input
// controller steps after release.
#include "core/Direction.h"
#include "input/InteractableController.h"
#include "platform/audio/AudioEventPath.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <functional>
#include <string>
#include <vector>

class IC_Swipe : public InteractableController {
public:
    int groupID = 0;
    bool canJustClick = false;
    float timeToTolerateClick = 0.5f;
    float trigguerDistance = 0.5f;
    Direction allowedDirection = Direction::All;
    bool canBeSwiped = true;
    bool hasBeenSwiped = false;
    engine::Vector2 initialPosition{};
    engine::Vector2 swipeDirection{};
    float initialTime = 0;
    float swipeDuration = 0;
    engine::Vector3 originalLocalPosition{};
    engine::Vector3 originalPosition{};
    float returningSpeed = 0.04f;
    float speed = 0.04f;
    float limit = 0.02f;
    float amount = 0.06f;
    // The wobble's shape: (factor, value) points joined by straight lines, held beyond the ends.
    std::vector<engine::Vector2> movementCurve{{0, 0}, {1, 1}};
    float curvefactor_speed = 0;
    float totaldistance = 0;
    float distancetomove = 0;
    float curvefactor = 0;
    bool pointA_checked = false;
    bool pointB_checked = false;
    std::function<void()> FailAnimation;
    std::function<void()> DoneAnimation;
    engine::AudioEventPath sfx_fail;

    void Awake() override;
    void Input_Down(engine::Vector3 initialPosition) override;
    void Input_Held(engine::Vector3 currentPosition) override;
    void Input_Up() override;
    bool Inertia() override;
    using InteractableController::Input_Down;
    using InteractableController::Input_Held;

    virtual bool CanObjectBeSwiped(Direction dir);
    virtual void SwipeDone();
    virtual void Swipe_Fail(engine::Vector2 swipeDirection);
    virtual void Swipe_Right();
    virtual void Swipe_Left();
    virtual void Swipe_Up();
    virtual void Swipe_Down();
    virtual void Swipe_All(Direction dir);

    void StopInertiaAnimation();
    void ReturnOriginalPosition();
    void HorizontalShakeFail();
    void HorizontalMovementFail();
    void VerticalMovementFail();
    void ResetFailVariables();

    engine::Vector2 SwipeDirection() const { return swipeDirection; }
    float SwipeDuration() const { return swipeDuration; }

    // The wobble curve at a factor.
    float EvaluateMovementCurve(float factor) const;
    // Whether `allowedDirection` lets a stroke in a single direction through.
    static bool Allows(Direction allowed, Direction stroke);

protected:
    float gameTime() const;
};
