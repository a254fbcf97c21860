#pragma once
// A drag that counts once the finger has passed a small trigger distance; at every release it raises the
// object's "CheckEnd" event so the stage decides whether the drag achieved its goal, and it plays failure
// feedback while the finger dawdles and after a tried drag that did not succeed.
#include "core/Direction.h"
#include "input/InteractableController.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"

#include <string>

class AnimationByCode;

class IC_Drag_ByPosition : public InteractableController {
public:
    enum class FailFeedback { None = 0, Horizontal = 1, Vertical = 2, DisappearAndReset = 3 };

    Direction allowedDirection = Direction::All;
    float dragVelocity = 3;
    float dragMinTrigger = 0.1f;
    engine::Ref<AnimationByCode> failFeedbackIC;
    engine::Ref<AnimationByCode> failFeedbackEnd;
    engine::Ref<AnimationByCode> checkICResult;
    engine::Vector3 cursor_initialPosition{};
    engine::Vector3 cursor_deltaPosition{};
    bool hasDragBeenTried = false;
    bool hasDragBeenCompleted = false;
    std::string go_name;

    void Awake() override;
    void Input_Down(engine::Vector3 initialPosition) override;
    void Input_Held(engine::Vector3 currentPosition) override;
    void Input_Up() override;
    using InteractableController::Input_Down;
    using InteractableController::Input_Held;

    virtual void Drag_Horizontal(engine::Vector3 newPosition, Direction dir);
    virtual void Drag_Vertical(engine::Vector3 newPosition, Direction dir);
    virtual void Drag(engine::Vector3 newPosition);

    void Reset_Drag();
    void Reset_FailIC();
    void Reset_FailEnd();
    void Init_EventKeys();
};
