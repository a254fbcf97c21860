#pragma once
// Turns the player's first finger into interactions: at a touch's begin one ray from the main camera picks
// an interactable to press, else the touch pans the camera or cuts with the blade when those are allowed.
// It owns the game-wide switch that allows interaction, the list of interactables that go on after release,
// and the game's time scale.
#include "core/ControlType.h"
#include "core/InputPhase.h"
#include "platform/input/Input.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Ray.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

class InteractableController;

class InputController : public engine::Component {
public:
    static engine::Ref<InputController> Instance;

    float timeScale = 1;
    InputPhase currentInputPhase = InputPhase::None;
    bool allowInteraction = false;
    bool allowPaneo = false;
    bool allowNinjaCut = false;
    float timeToStopPan = 10;
    engine::Vector3 lastDirectionPaned{};
    float timePan = 0;
    engine::Vector3 mousePosFar{};
    engine::Vector3 mousePosNear{};
    engine::Vector3 cursorHitPosition{};
    engine::Ray ray;
    engine::RaycastHit2D hit;
    float distance = 0;
    bool isCursorInteracting = false;
    engine::Touch touchZero;
    std::vector<engine::Ref<InteractableController>> objectsContinue;
    engine::Ref<InteractableController> currentObjectSelected;
    ControlType controlType = ControlType::Mouse;
    engine::Vector3 cursorPosition{};
    float cursorSpeed = 10;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void AllowInteraction();
    void AllowInteraction(bool isBlackBackground);
    void AllowInteraction(bool isBlackBackground, float timeToWait);
    void DisableInteraction();
    void ResetInteraction();
    void ResetInput();
    bool SelectInteractableObject(engine::Vector3 position);
    void ShowCursorFeedback(engine::Vector3 position, bool isTrueInteraction);
    void UpdateCursorInput(engine::Vector2 position);
    void HandleTouch();

private:
    void stepInertia();
    void glide();
    engine::Vector3 worldPoint(engine::Vector2 screen, float depth) const;
};
