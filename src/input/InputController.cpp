/*
 * Routes the first touch to one of three uses: a held interactable, a camera pan or a blade cut.
 * The choice is made when the touch begins and stays in currentInputPhase until ResetInput clears
 * it. Each Update sets the time scale, steps the interactables in objectsContinue, and then either
 * handles the touch or, with interaction off, closes any press. The cursor, camera and blade
 * controllers are looked up through their Instance at each use, and an absent one simply leaves
 * its effect out.
 */
#include "input/InputController.h"

#include "core/LevelManager.h"
#include "input/CameraController.h"
#include "input/InteractableController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Predicates.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

// The cursor, its marker pool, the blade and the camera pan belong to stages that provide them; each call
// below is made only when a live instance exists.
#include "input/BladeTrailController.h"
#include "input/CameraMovementController.h"
#include "input/CursorController.h"
#include "input/CursorInputPoolController.h"

engine::Ref<InputController> InputController::Instance;

namespace {

// The holder's camera comes first, then the engine's main one. The result can be null, and callers
// check for it.
engine::Camera* heldCamera(engine::Engine& eng) {
    if (CameraController* holder = CameraController::Instance.get())
        if (engine::Camera* cam = holder->mainCamera.get()) return cam;
    return engine::Camera::main(eng);
}

CursorController* cursor() {
    return CursorController::Instance.get();
}

void moveHitMarker([[maybe_unused]] engine::Vector3 p) {
    if (CursorController* c = cursor())
        if (engine::SceneObject* marker = c->cursorHit.get()) marker->transform().setPosition(p);
}

} // namespace

void InputController::Awake() {
    Instance = this;
    // Interaction, pan and blade all start off, so touches are ignored until AllowInteraction is
    // called.
    ResetInteraction();
    controlType = ControlType::Touch;
    // Input scripts wait for the game to accept touches before they tap.
    engine().predicates().add("interaction allowed", [] {
        // Instance is looked up at each query instead of capturing this, so the predicate answers
        // false once the controller is gone.
        InputController* ic = Instance.get();
        return ic && ic->allowInteraction;
    });
}

void InputController::Start() {
    objectsContinue.clear();
}

void InputController::OnDestroy() {
    // A newer controller may already have taken over Instance, and destroying the older one must
    // not clear it.
    if (Instance.get() == this) Instance.reset();
}

void InputController::Update() {
    // Applied every frame, so a change to the field takes effect at the next Update and replaces a
    // scale set elsewhere.
    engine().time().setTimeScale(timeScale);
    // Runs before the interaction check, so objects finish their motion even while touches are
    // off.
    stepInertia();
    if (allowInteraction)
        HandleTouch();
    else
        ResetInput(); // a press under way when interaction goes off gets its release now
}

void InputController::stepInertia() {
    // In place and by index: a step may put interactables on the list (seen from the next frame on), and
    // finished entries are only blanked here and swept once the pass is over.
    const size_t n = objectsContinue.size();
    bool anyGone = false;
    // The second bound is needed because a step may also shorten the list.
    for (size_t i = 0; i < n && i < objectsContinue.size(); ++i) {
        InteractableController* ic = objectsContinue[i].get();
        // An object that is pressed again leaves the list, so its inertia does not work against
        // the finger.
        if (!ic || ic->Interacting()) {
            objectsContinue[i].reset();
            anyGone = true;
            continue;
        }
        if (ic->Inertia()) {
            // Inertia may have changed the list, so the index is checked again before the entry is
            // blanked.
            if (i < objectsContinue.size()) objectsContinue[i].reset();
            anyGone = true;
        }
    }
    if (anyGone)
        std::erase_if(objectsContinue, [](const engine::Ref<InteractableController>& r) { return !r; });
}

engine::Vector3 InputController::worldPoint(engine::Vector2 screen, float depth) const {
    // Depth is the distance from the camera. Without a camera the screen coordinates are returned
    // unchanged.
    if (engine::Camera* cam = heldCamera(engine()))
        return cam->ScreenToWorldPoint({screen.x, screen.y, depth});
    return {screen.x, screen.y, depth};
}

void InputController::HandleTouch() {
    engine::Input& in = engine().input();
    // Only touch 0 is followed. A consumed touch skips the whole switch, but the glide below still
    // runs.
    if (in.touchCount() > 0 && !in.isConsumed(in.GetTouch(0).fingerId)) {
        touchZero = in.GetTouch(0);
        engine::Vector3 screen(touchZero.position.x, touchZero.position.y, 0);
        switch (touchZero.phase) {
        case engine::TouchPhase::Began:
            // The order sets the priority: an interactable wins over the pan, and the pan over the
            // blade, so a cut starts only where panning is not allowed.
            if (SelectInteractableObject(screen)) {
                currentInputPhase = InputPhase::Held;
            } else if (allowPaneo) {
                currentInputPhase = InputPhase::Pan;
                if (CameraMovementController* pan = CameraMovementController::Instance.get())
                    pan->lastPanPosition = screen;
            } else if (allowNinjaCut) {
                currentInputPhase = InputPhase::NinjaCut;
                if (BladeTrailController* blade = BladeTrailController::Instance.get())
                    blade->StartCutting(screen);
            }
            // A new touch gives the next glide its full time.
            timePan = 0;
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            // If the held object is gone, the phase is still Held, so neither of the other
            // branches takes over the finger.
            if (InteractableController* selected = currentObjectSelected.get();
                currentInputPhase == InputPhase::Held && selected) {
                cursorHitPosition = worldPoint(touchZero.position, 20);
                // The marker is kept on the object's own z, whatever depth the conversion used.
                cursorHitPosition.z = selected->transform().position().z;
                moveHitMarker(cursorHitPosition);
                // An object can end its press while the finger is still down, as
                // IC_Swipe_Physic::push does, and must then get no more held input.
                if (selected->Interacting()) selected->Input_Held(worldPoint(touchZero.position, 10));
            } else if (allowPaneo && currentInputPhase == InputPhase::Pan) {
                if (CameraMovementController* pan = CameraMovementController::Instance.get()) {
                    engine::Vector3 dir = pan->PanCamera(screen);
                    // A finger that rests before lifting gives steps near zero; skipping them
                    // keeps the last real direction for the glide.
                    if (dir.magnitude() >= 0.00001f) lastDirectionPaned = dir;
                }
            } else if (allowNinjaCut && currentInputPhase == InputPhase::NinjaCut) {
                if (BladeTrailController* blade = BladeTrailController::Instance.get())
                    blade->UpdateCut(screen);
            }
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            ResetInput();
            break;
        }
    }
    // Called with or without a touch, because the glide plays out after the finger has left.
    glide();
}

void InputController::glide() {
    CameraMovementController* pan = CameraMovementController::Instance.get();
    if (!allowPaneo || currentInputPhase == InputPhase::Pan || !pan || !(pan->panCurveTime > 0)) return;
    // timePan grows ten times as fast as game time, so a timeToStopPan of 5 ends the glide after
    // about half a second.
    if (timePan >= timeToStopPan) {
        pan->panCurveTime = 0;
        lastDirectionPaned = {};
        timePan = 0;
    } else {
        pan->StopPanCamera(lastDirectionPaned);
        timePan += 10 * engine().time().deltaTime();
    }
}

bool InputController::SelectInteractableObject(engine::Vector3 position) {
    engine::Camera* cam = heldCamera(engine());
    // Without a camera there is no ray to cast, so the touch counts as a miss and may still become
    // a pan or a cut.
    if (!cam) {
        engine().log().warn("InputController: no main camera to pick with");
        ShowCursorFeedback(position, false);
        return false;
    }
    mousePosFar = cam->ScreenToWorldPoint({position.x, position.y, 30});
    mousePosNear = cam->ScreenToWorldPoint({position.x, position.y, cam->nearClipPlane});
    // The ray runs from the near clip plane towards the point 30 units deep under the same pixel.
    // Its direction is the plain difference, not a unit vector.
    ray = engine::Ray{mousePosNear, mousePosFar - mousePosNear};
    hit = engine().physics().Raycast(ray.origin, ray.direction);
    if (engine::Collider2D* collider = hit.collider.get()) {
        // Only the first collider along the ray counts: a decoration in front hides what lies behind it.
        currentObjectSelected = collider->GetComponent<InteractableController>();
        // A collider whose object has no InteractableController leaves the selection null, and the
        // touch counts as a miss.
        if (InteractableController* selected = currentObjectSelected.get()) {
            ShowCursorFeedback(position, true);
            moveHitMarker({hit.point.x, hit.point.y, selected->transform().position().z});
            selected->Input_Down(worldPoint(position.xy(), 10));
            return true;
        }
    }
    ShowCursorFeedback(position, false);
    return false;
}

void InputController::ResetInput() {
    // Must come before the phase is cleared, since the phase is what tells that a cut is under
    // way.
    if (currentInputPhase == InputPhase::NinjaCut) {
        if (BladeTrailController* blade = BladeTrailController::Instance.get()) blade->StopCutting();
    }
    isCursorInteracting = false;
    currentInputPhase = InputPhase::None;
    if (InteractableController* selected = currentObjectSelected.get()) {
        // Cleared before Input_Up, so that a call back into ResetInput does not release the object
        // twice. It also makes the repeated calls while interaction is off harmless.
        currentObjectSelected.reset();
        selected->Input_Up();
    }
}

void InputController::AllowInteraction() {
    // The cursor is activated only on the change from off to on.
    if (allowInteraction) return;
    allowInteraction = true;
    if (CursorController* c = cursor()) c->Activate();
}

void InputController::AllowInteraction([[maybe_unused]] bool isBlackBackground) {
    // Set before the call below, so the background parameter is updated even when interaction is
    // already on.
    if (CursorController* c = cursor()) c->SetIsBlackBackgroundParameter(isBlackBackground);
    AllowInteraction();
}

void InputController::AllowInteraction([[maybe_unused]] bool isBlackBackground, float timeToWait) {
    if (CursorController* c = cursor()) c->SetIsBlackBackgroundParameter(isBlackBackground);
    // The background parameter changes at once; only the switch to interaction waits.
    Invoke("AllowInteraction", timeToWait);
}

void InputController::DisableInteraction() {
    if (!allowInteraction) return;
    // A press under way is not released here but by the ResetInput of the next Update that finds
    // interaction off.
    allowInteraction = false;
    if (CursorController* c = cursor()) c->Desactivate();
    if (LevelManager* lm = LevelManager::Instance.get()) lm->UpdateCursorAndControlInfo();
}

// Unlike DisableInteraction, this also turns off pan and blade, acts even when interaction is
// already off, and does not notify the level manager.
void InputController::ResetInteraction() {
    allowNinjaCut = false;
    allowInteraction = false;
    allowPaneo = false;
    if (CursorController* c = cursor()) c->StartDesactivated();
}

void InputController::ShowCursorFeedback([[maybe_unused]] engine::Vector3 position,
                                         [[maybe_unused]] bool isTrueInteraction) {
    if (CursorInputPoolController* pool = CursorInputPoolController::Instance.get()) {
        if (controlType == ControlType::Touch)
            pool->ShowCursorInputWithDot(position, isTrueInteraction);
        else
            pool->ShowCursorInput(position, isTrueInteraction);
    }
}

void InputController::UpdateCursorInput([[maybe_unused]] engine::Vector2 position) {
    if (CursorInputPoolController* pool = CursorInputPoolController::Instance.get();
        pool && isCursorInteracting)
        pool->UpdateCursorInput(engine::Vector3(position));
}

VELUN_REGISTER_TYPE(InputController, engine::Component) {
    // The long-lived managers step before the stages, whichever scene the run began in.
    type.executionOrder(-100);
    // The cast picks the overload without arguments, since the bare name stands for three methods.
    type.field("timeScale", &InputController::timeScale)
        .field("timeToStopPan", &InputController::timeToStopPan)
        .op("AllowInteraction", static_cast<void (InputController::*)()>(&InputController::AllowInteraction))
        .op("DisableInteraction", &InputController::DisableInteraction)
        .op("ResetInteraction", &InputController::ResetInteraction)
        .op("ResetInput", &InputController::ResetInput);
}
