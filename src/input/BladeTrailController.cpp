/*
 * Follows a cutting stroke and arms a circle collider while the stroke is fast enough. The calls
 * run StartCutting, then UpdateCut for each new position, then StopCutting. Positions pass through
 * toWorld, and each step's distance from previousPosition decides whether the collider is on. The
 * list of objects met is emptied at both ends of a stroke, so FirstContactThisStroke answers per
 * stroke.
 */
#include "input/BladeTrailController.h"

#include "input/CameraController.h"
#include "input/InputController.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

engine::Ref<BladeTrailController> BladeTrailController::Instance;

void BladeTrailController::Awake() {
    if (Instance && Instance.get() != this) {
        // A later copy removes itself, this component and not its whole object, and the first one
        // stays in Instance.
        world().Destroy(this);
        return;
    }
    Instance = this;
    // Idle until a cut starts: the edge is only armed by a fast enough step.
    circleCollider = GetComponent<engine::CircleCollider2D>();
    if (engine::CircleCollider2D* c = circleCollider.get()) c->setEnabled(false);
    metThisStroke.reserve(16);
}

void BladeTrailController::Start() {
    circleCollider = GetComponent<engine::CircleCollider2D>();
    trail = GetComponent<engine::LineRenderer>();
    if (engine::LineRenderer* line = trail.get()) line->setPositionCount(0);
}

void BladeTrailController::OnDestroy() {
    // A duplicate removed in Awake also comes through here and must not clear the first one's
    // reference.
    if (Instance.get() == this) Instance.reset();
}

namespace {
ControlType controlType() {
    InputController* input = InputController::Instance.get();
    // Touch is assumed when there is no input controller.
    return input ? input->controlType : ControlType::Touch;
}
} // namespace

engine::Vector2 BladeTrailController::toWorld(engine::Vector3 pos) const {
    // Under gamepad control the position already is a world point.
    if (controlType() == ControlType::Joystick) return {pos.x, pos.y};
    engine::Camera* cam = nullptr;
    // The camera controller's camera comes first, then the engine's main camera; with neither, the
    // position is used unconverted.
    if (CameraController* holder = CameraController::Instance.get()) cam = holder->mainCamera.get();
    if (!cam) cam = engine::Camera::main(engine());
    if (!cam) return {pos.x, pos.y};
    engine::Vector3 w = cam->ScreenToWorldPoint({pos.x, pos.y, 0});
    return {w.x, w.y};
}

void BladeTrailController::StartCutting(engine::Vector3 pos) {
    isCutting = true;
    // Starting from the new point keeps the first step from being measured from the end of the
    // last stroke, which could arm the blade at once.
    previousPosition = toWorld(pos);
    trailPoints.clear();
    metThisStroke.clear();
}

void BladeTrailController::UpdateCut(engine::Vector3 pos) {
    newPosition = toWorld(pos);
    // Under the other control types neither the object nor the trail is moved here, though the
    // speed test below still runs.
    if (controlType() == ControlType::Touch) {
        transform().setPosition({newPosition.x, newPosition.y, 0});
        trailPoints.push_back({newPosition.x, newPosition.y, 0});
        // One point is added per call, so dropping the oldest one is enough: with trailLength 5
        // the sixth point pushes out the first.
        if (static_cast<int>(trailPoints.size()) > trailLength) trailPoints.erase(trailPoints.begin());
    }
    // Distance times the frame time: at the fixed 1/30 s a step of 0.03 units or more arms the blade.
    velocity = (newPosition - previousPosition).magnitude() * engine().time().deltaTime();
    // Decided anew at each step, so a stroke that slows down is disarmed midway and can arm again;
    // a speed equal to the minimum counts as fast enough.
    if (engine::CircleCollider2D* c = circleCollider.get()) c->setEnabled(minCuttingVelocity <= velocity);
    previousPosition = newPosition;
    drawTrail();
}

void BladeTrailController::StopCutting() {
    isCutting = false;
    if (engine::CircleCollider2D* c = circleCollider.get()) c->setEnabled(false);
    trailPoints.clear();
    metThisStroke.clear();
    // Drawn after the points are cleared, so the line is emptied as well.
    drawTrail();
}

// True the first time an object is met in a stroke and false for repeats, so a caller can count
// one hit per object even if the collider is switched off and on over it.
bool BladeTrailController::FirstContactThisStroke(engine::SceneObject& other) {
    for (const auto& met : metThisStroke)
        if (met == &other) return false;
    metThisStroke.emplace_back(&other);
    return true;
}

void BladeTrailController::drawTrail() {
    if (engine::LineRenderer* line = trail.get()) line->SetPositions(trailPoints);
}

VELUN_REGISTER_TYPE(BladeTrailController, engine::Component) {
    type.field("minCuttingVelocity", &BladeTrailController::minCuttingVelocity)
        .field("trailLength", &BladeTrailController::trailLength)
        .op("StopCutting", &BladeTrailController::StopCutting);
}
