/*
 * Moves an object after the finger while it is held and ends the drag once the object overlaps an
 * accepted collider. A press records the start point; each held call measures the displacement
 * from it, moves the object, tests for a collision, and only then applies the limits and the
 * scaling. Release picks one outcome: a nudge if the finger never moved, letting go of the
 * selection if the drag completed, or a glide back to the return point. The glide advances one
 * step per `Inertia` call until that reports true.
 */
#include "input/IC_Drag.h"

#include "input/InputController.h"
#include "input/ObjectController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Layers.h"
#include "platform/data/Registry.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

void IC_Drag::Awake() {
    InteractableController::Awake();
    // The nudge animations measure their limit from this starting position, not from where the
    // object is later dragged.
    engine::Vector3 p = transform().position();
    position = {p.x, p.y};
    // Chosen once, so changing `failDirection` afterwards has no effect. The calls are virtual, so
    // a derived class's override is the one that runs.
    if (failDirection == FailDirection::Vertical)
        FailAnimation = [this] { Drag_VerticalFail(); };
    else
        FailAnimation = [this] { Drag_HorizonalFail(); };
}

void IC_Drag::Start() {
    if (engine::SceneObject* target = targetObject.get()) {
        // This starting distance is what the scaling later compares against to tell whether the
        // object is nearer the target.
        previousDistance =
            CalculateDistanceBetweenTwoPoints(target->transform().position(), transform().position());
        originalSize = transform().localScale();
        originalDragVelocity = dragVelocity;
    }
    // Run through the setter so that the configured name is turned into the mask the overlap test
    // uses.
    CollideLayer_name(collideLayer_name);
}

void IC_Drag::CollideLayer_name(std::string name) {
    collideLayer_name = std::move(name);
    // The physics query takes a bit mask, not an index: layer 8 becomes 1 << 8, which is 256.
    int layer = engine().layers().NameToLayer(collideLayer_name);
    // An unknown layer finds nothing rather than everything.
    collideLayer_id = layer >= 0 ? (1 << layer) : 0;
}

engine::SceneObject* IC_Drag::ReturnPosition() const {
    return returnPosition.get();
}
void IC_Drag::ReturnPosition(engine::SceneObject* o) {
    returnPosition = o;
}

float IC_Drag::frameTime() const {
    return engine().time().deltaTime();
}

float IC_Drag::CalculateDistanceBetweenTwoPoints(engine::Vector3 p1, engine::Vector3 p2) {
    return engine::Vector2::Distance({p1.x, p1.y}, {p2.x, p2.y});
}

// An axis that is not allowed is ignored however large it is: with `VerticalSides`, a displacement
// of (3, -0.5) gives Down. `All` matches none of the tests and gives None.
Direction IC_Drag::AxisOf(Direction a, engine::Vector3 d) {
    if (d.y > 0 && (a == Direction::VerticalSides || a == Direction::Up)) return Direction::Up;
    if (d.y < 0 && (a == Direction::VerticalSides || a == Direction::Down)) return Direction::Down;
    if (d.x < 0 && (a == Direction::HorizontalSides || a == Direction::Left)) return Direction::Left;
    if (d.x > 0 && (a == Direction::HorizontalSides || a == Direction::Right)) return Direction::Right;
    return Direction::None;
}

void IC_Drag::Input_Down(engine::Vector3 p) {
    InteractableController::Input_Down();
    hasIntendedDrag = false;
    hasBeenCompleted = false;
    initialPosition = p;
    if (engine::Animator* a = anim.get()) a->Play("Drag_Fail");
}

void IC_Drag::Input_Held(engine::Vector3 p) {
    deltaPosition = p - initialPosition;
    // A finger that has not moved leaves `hasIntendedDrag` false, which is how release tells a
    // plain press from a drag. Once set, the flag lasts until the next press, even if the finger
    // comes back to its start.
    if (deltaPosition.x == 0 && deltaPosition.y == 0) return;
    hasIntendedDrag = true;
    // For `All` this is the only movement, because `AxisOf` then returns None and the switch does
    // nothing.
    if (allowedDirection == Direction::All) Drag(p);
    switch (Direction axis = AxisOf(allowedDirection, deltaPosition)) {
    case Direction::Up:
    case Direction::Down:
        Drag_Vertical(p, axis);
        break;
    case Direction::Left:
    case Direction::Right:
        Drag_Horizontal(p, axis);
        break;
    default:
        break;
    }
    // Tested before the limits are applied, so a collider slightly beyond a limit can still
    // complete the drag.
    if (CheckCollision()) {
        Input_Up(); // over while the finger is still down
        return;
    }
    clampToLimits();
    scaleTowardsTarget();
}

// An axis is limited only when both of its ends are set. `std::clamp` needs its lower bound not to
// exceed the upper, hence the `std::max`: with left at 4 and right at 2 the range becomes 4 to 4
// and x is held at 4.
void IC_Drag::clampToLimits() {
    engine::Vector3 p = transform().position();
    if (leftLimit && rightLimit)
        p.x = std::clamp(p.x, leftLimit->transform().position().x,
                         std::max(leftLimit->transform().position().x, rightLimit->transform().position().x));
    if (bottomLimit && topLimit)
        p.y = std::clamp(p.y, bottomLimit->transform().position().y,
                         std::max(bottomLimit->transform().position().y, topLimit->transform().position().y));
    transform().setPosition(p);
}

void IC_Drag::scaleTowardsTarget() {
    engine::SceneObject* target = targetObject.get();
    if (!target) return;
    float d = CalculateDistanceBetweenTwoPoints(target->transform().position(), transform().position());
    engine::Vector3 s = transform().localScale();
    // Nearer than at the start, the object shrinks by one step per held call; otherwise it grows
    // back. With the default step, a scale of 1 becomes 0.9999. The x scale decides for both axes,
    // and as it is tested before the step, it can pass a bound by up to one step.
    if (d < previousDistance && s.x >= minScale) {
        s.x -= reduceScaleValue;
        s.y -= reduceScaleValue;
    } else if (d >= previousDistance && s.x <= originalSize.x) {
        s.x += reduceScaleValue;
        s.y += reduceScaleValue;
    }
    transform().setLocalScale(s);
}

void IC_Drag::Drag(engine::Vector3 p) {
    engine::Vector3 here = transform().position();
    // Covers a fraction of the remaining gap, so the object trails the finger and slows as it
    // nears it: velocity 3 and a 0.02 s frame close 6 percent. Depth is kept.
    transform().setPosition(engine::Vector3::Lerp(here, {p.x, p.y, here.z}, dragVelocity * frameTime()));
}

// The target is offset by the whole displacement since the press: the object keeps moving while the finger
// is held away from where it pressed, faster the farther it is.
void IC_Drag::Drag_Horizontal(engine::Vector3, Direction dir) {
    if (::ObjectController* oc = objectController.get()) oc->Drag_Alert(dir);
    engine::Vector3 here = transform().position();
    // With a displacement of 2, velocity 3 and a 0.02 s frame, the object moves 0.12 in this call.
    transform().setPosition(
        engine::Vector3::Lerp(here, {here.x + deltaPosition.x, here.y, here.z}, dragVelocity * frameTime()));
}

void IC_Drag::Drag_Vertical(engine::Vector3, Direction dir) {
    if (::ObjectController* oc = objectController.get()) oc->Drag_Alert(dir);
    engine::Vector3 here = transform().position();
    transform().setPosition(
        engine::Vector3::Lerp(here, {here.x, here.y + deltaPosition.y, here.z}, dragVelocity * frameTime()));
}

// The first collider with the right tag, other than the object's own, settles the result: if the
// object controller refuses it, no further one is tried. Without an object controller the match is
// accepted. `col_index` keeps its place in `colls`, or -1 when nothing matched.
bool IC_Drag::CheckCollision() {
    col_index = -1;
    engine::Vector3 p = transform().position();
    colls.clear();
    for (engine::Collider2D* c :
         engine().physics().OverlapCircleAll({p.x, p.y}, colliderRadius, collideLayer_id))
        colls.emplace_back(c);
    engine::Collider2D* own = GetComponent<engine::Collider2D>();
    for (size_t i = 0; i < colls.size(); ++i) {
        engine::Collider2D* c = colls[i].get();
        if (!c || c == own || !c->gameObject().CompareTag(collideTag_name)) continue;
        col_index = static_cast<int>(i);
        // Played before the controller answers, so a refused match shows this animation too.
        if (engine::Animator* a = anim.get()) a->Play("Drag_DoAction");
        bool result = true;
        if (::ObjectController* oc = objectController.get()) result = oc->Drag_DoAction(c);
        hasBeenCompleted = result;
        return result;
    }
    return false;
}

void IC_Drag::startReturn() {
    AddInertiaToList();
}

// Also called from `Input_Held` when a collision completes the drag, so it can run before the
// finger lifts. The completed flag is read here and then cleared.
void IC_Drag::Input_Up() {
    InteractableController::Input_Up();
    if (!hasIntendedDrag) {
        if (FailAnimation) FailAnimation();
    } else if (hasBeenCompleted) {
        // The touch end must not release it a second time.
        if (InputController* input = InputController::Instance.get()) input->currentObjectSelected.reset();
    } else if (returnToOriginalPosition) {
        startReturn();
    }
    hasBeenCompleted = false;
}

// Ends the drag whatever its state: unlike a normal release, it starts the glide even if the
// finger never moved or the drag had completed. The selection is dropped so that the touch end
// does not release the object again.
void IC_Drag::ForceReturn() {
    InteractableController::Input_Up();
    if (InputController* input = InputController::Instance.get()) input->currentObjectSelected.reset();
    if (returnToOriginalPosition) startReturn();
    hasBeenCompleted = false;
}

bool IC_Drag::Inertia() {
    engine::SceneObject* target = returnPosition.get();
    // Nowhere to glide to: the glide is over at once.
    if (!target) return true;
    engine::Vector3 p = transform().position();
    engine::Vector3 r = target->transform().position();
    // Each step closes only part of the gap, so the glide ends within 0.05 on both axes instead of
    // waiting for an exact match.
    if (std::fabs(p.x - r.x) <= 0.05f && std::fabs(p.y - r.y) <= 0.05f) return true;
    if (targetObject) {
        engine::Vector3 s = transform().localScale();
        // Undoes the shrinking done on the way to the target, one step per call, until x has
        // passed its original size.
        if (s.x <= originalSize.x)
            transform().setLocalScale({s.x + reduceScaleValue, s.y + reduceScaleValue, s.z});
    }
    // Unlike the drag, this blends depth as well, so z also moves towards the return point.
    transform().setPosition(engine::Vector3::Lerp(p, r, frameTime() * returnVelocity));
    return false;
}

void IC_Drag::Drag_HorizonalFail() {
    if (limit <= 0) return;
    engine::Vector3 p = transform().position();
    float wave = std::sin(static_cast<float>(engine().time().time()) * speed) * amount;
    // Up to `limit` beyond the starting x the wave is added, and past it subtracted. With a start
    // of 1 and a limit of 0.02, the sign changes once x exceeds 1.02. One call shifts the object
    // by at most `amount`.
    p.x = p.x <= position.x + limit ? p.x + wave : p.x - wave;
    transform().setPosition(p);
}

// The same nudge on the y axis; a limit of zero or less turns it off.
void IC_Drag::Drag_VerticalFail() {
    if (limit <= 0) return;
    engine::Vector3 p = transform().position();
    float wave = std::sin(static_cast<float>(engine().time().time()) * speed) * amount;
    p.y = p.y <= position.y + limit ? p.y + wave : p.y - wave;
    transform().setPosition(p);
}

// A friend of the class, so it can register the protected fields along with the public ones.
struct DragFields {
    static void add(engine::TypeBuilder<IC_Drag>& type) {
        type.field("allowedDirection", &IC_Drag::allowedDirection)
            .field("dragVelocity", &IC_Drag::dragVelocity)
            .field("collideLayer_name", &IC_Drag::collideLayer_name)
            .field("collideTag_name", &IC_Drag::collideTag_name)
            .field("colliderRadius", &IC_Drag::colliderRadius)
            .field("failDirection", &IC_Drag::failDirection)
            .field("limit", &IC_Drag::limit)
            .field("speed", &IC_Drag::speed)
            .field("amount", &IC_Drag::amount)
            .field("returnToOriginalPosition", &IC_Drag::returnToOriginalPosition)
            .field("returnPosition", &IC_Drag::returnPosition)
            .field("returnVelocity", &IC_Drag::returnVelocity)
            .field("rightLimit", &IC_Drag::rightLimit)
            .field("leftLimit", &IC_Drag::leftLimit)
            .field("bottomLimit", &IC_Drag::bottomLimit)
            .field("topLimit", &IC_Drag::topLimit)
            .field("targetObject", &IC_Drag::targetObject)
            .field("reduceScaleValue", &IC_Drag::reduceScaleValue)
            .field("minScale", &IC_Drag::minScale)
            .op("ForceReturn", &IC_Drag::ForceReturn)
            .op("DesactivateAnimPhysics", &IC_Drag::DesactivateAnimPhysics)
            .op("ActivateAnimPhysics", &IC_Drag::ActivateAnimPhysics);
    }
};

using IC_Drag_FailDirection = IC_Drag::FailDirection;
// The numbers must stay equal to the enumerator values declared in the class.
VELUN_REGISTER_ENUM(IC_Drag_FailDirection, {{"Horizontal", 0}, {"Vertical", 1}});

VELUN_REGISTER_TYPE(IC_Drag, InteractableController) {
    DragFields::add(type);
}
