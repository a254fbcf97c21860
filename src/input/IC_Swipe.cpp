/*
 * Recognises one stroke per press and otherwise gives failure feedback. Input_Held compares the
 * finger's displacement with the threshold and relays the first acceptable direction to the object
 * controller; when there is none it goes to Swipe_Fail. After a release without a swipe, Inertia
 * repeats the fail action step by step until stopFailIntertia is set. Each fail motion therefore
 * has to report through that flag whether it has finished. The horizontal and vertical wobbles
 * share their progress fields, so only one of them can be under way at a time.
 */
#include "input/IC_Swipe.h"

#include "audio/FMODSoundManager.h"
#include "input/ObjectController.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/math/Mathf.h"

#include <cmath>

void IC_Swipe::Awake() {
    InteractableController::Awake();
    initialTime = 0;
    canBeSwiped = true;
    // Both spaces are kept: the shake works on the local position, while the return and the
    // wobbles use the world position.
    originalLocalPosition = transform().localPosition();
    originalPosition = transform().position();
    // These are defaults held in replaceable function objects; a longer motion such as
    // HorizontalMovementFail can take the place of the shake.
    FailAnimation = [this] { HorizontalShakeFail(); };
    DoneAnimation = [this] { StopInertiaAnimation(); };
}

float IC_Swipe::gameTime() const {
    return static_cast<float>(engine().time().time());
}

// Tells whether a setting covers a single stroke direction: HorizontalSides accepts Left and Right
// but refuses Up. A setting that matches no case allows nothing.
bool IC_Swipe::Allows(Direction allowed, Direction stroke) {
    if (allowed == Direction::All || allowed == Direction::FourSides) return true;
    if (allowed == stroke) return true;
    if (allowed == Direction::HorizontalSides) return stroke == Direction::Right || stroke == Direction::Left;
    if (allowed == Direction::VerticalSides) return stroke == Direction::Up || stroke == Direction::Down;
    return false;
}

void IC_Swipe::Input_Down(engine::Vector3 p) {
    // A swipe does not relay a click nor raise "Begin": its outcome is the stroke, reported later.
    interacting = true;
    initialPosition = {p.x, p.y};
    hasBeenSwiped = false;
    initialTime = gameTime();
    stopFailIntertia = false;
}

void IC_Swipe::Input_Held(engine::Vector3 p) {
    // Once a stroke has counted, the rest of the press is ignored unless hasBeenSwiped is cleared.
    if (!canBeSwiped || hasBeenSwiped) return;
    swipeDirection = {p.x - initialPosition.x, p.y - initialPosition.y};
    struct Candidate {
        Direction dir;
        bool reached;
    };
    // Right first: a diagonal stroke over both thresholds counts as horizontal.
    const Candidate candidates[] = {
        {Direction::Right, swipeDirection.x >= trigguerDistance},
        {Direction::Left, swipeDirection.x <= -trigguerDistance},
        {Direction::Up, swipeDirection.y >= trigguerDistance},
        {Direction::Down, swipeDirection.y <= -trigguerDistance},
    };
    for (const Candidate& c : candidates) {
        // A direction that is reached but refused does not end the search. With a threshold of 1
        // and a stroke of (1.2, -1.5), VerticalSides rejects Right and goes on to accept Down.
        if (!c.reached || !Allows(allowedDirection, c.dir) || !CanObjectBeSwiped(c.dir)) continue;
        // A stage that clears hasBeenSwiped measures the next stroke from here.
        initialPosition = {p.x, p.y};
        // Runs before the relay so that a controller clearing hasBeenSwiped during Swipe_DoAction
        // has the last word; set afterwards, the flag would block the next stroke.
        SwipeDone();
        // Only All takes the single entry point; FourSides accepts the same strokes but goes
        // through the four separate methods.
        if (allowedDirection == Direction::All) {
            Swipe_All(c.dir);
        } else {
            switch (c.dir) {
            case Direction::Right:
                Swipe_Right();
                break;
            case Direction::Left:
                Swipe_Left();
                break;
            case Direction::Up:
                Swipe_Up();
                break;
            default:
                Swipe_Down();
                break;
            }
        }
        return;
    }
    Swipe_Fail(swipeDirection);
}

void IC_Swipe::Input_Up() {
    InteractableController::Input_Up();
    initialTime = 0;
    // A completed swipe leaves no feedback to play, so only a failed press enters the inertia
    // list.
    if (!hasBeenSwiped) AddInertiaToList();
}

bool IC_Swipe::Inertia() {
    // The action is chosen by the flag as the previous step left it, and the result is read after
    // it has run. With the default shake, which sets the flag itself, the first step is also the
    // last.
    const std::function<void()>& step = stopFailIntertia ? DoneAnimation : FailAnimation;
    if (step)
        step();
    else
        stopFailIntertia = true; // a stage that cleared the action wants no feedback
    return stopFailIntertia;
}

bool IC_Swipe::CanObjectBeSwiped(Direction) {
    return true;
}

void IC_Swipe::SwipeDone() {
    hasBeenSwiped = true;
    // Measured from the press, even for a second stroke within the same press, because only
    // Input_Down restarts initialTime.
    swipeDuration = gameTime() - initialTime;
}

void IC_Swipe::Swipe_Fail(engine::Vector2 v) {
    // Only while the finger rests on its press point, and on every such frame: a resting finger keeps the
    // object shaking (and an up-only swipe keeps telling the player with its sound).
    if (v.magnitude() >= 0.00001f) return;
    if (allowedDirection == Direction::Up && !sfx_fail.empty())
        if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
            sound->PlayOneShot(sfx_fail, {0, 0, 0});
    if (FailAnimation) FailAnimation();
}

void IC_Swipe::Swipe_Right() {
    if (::ObjectController* oc = objectController.get()) oc->Swipe_DoAction(Direction::Right);
}
void IC_Swipe::Swipe_Left() {
    if (::ObjectController* oc = objectController.get()) oc->Swipe_DoAction(Direction::Left);
}
void IC_Swipe::Swipe_Up() {
    if (::ObjectController* oc = objectController.get()) oc->Swipe_DoAction(Direction::Up);
}
void IC_Swipe::Swipe_Down() {
    if (::ObjectController* oc = objectController.get()) oc->Swipe_DoAction(Direction::Down);
}
void IC_Swipe::Swipe_All(Direction dir) {
    if (::ObjectController* oc = objectController.get()) oc->Swipe_DoAction(dir);
}

void IC_Swipe::StopInertiaAnimation() {
    stopFailIntertia = true;
}

void IC_Swipe::ReturnOriginalPosition() {
    engine::Vector3 p = transform().position();
    // Close enough on x and y ends the return without a snap, so an offset of up to 0.05 on each
    // can remain. z is not tested, though the Lerp below moves it as well.
    if (std::fabs(p.x - originalPosition.x) <= 0.05f && std::fabs(p.y - originalPosition.y) <= 0.05f) {
        stopFailIntertia = true;
        return;
    }
    transform().setPosition(
        engine::Vector3::Lerp(p, originalPosition, engine().time().deltaTime() * returningSpeed));
    stopFailIntertia = false;
}

void IC_Swipe::HorizontalShakeFail() {
    engine::Vector3 local = transform().localPosition();
    // The absolute value makes the nudge a size only; the side is chosen below from the position.
    float nudge = std::fabs(std::sin(gameTime() * speed) * amount);
    // The object creeps to the right limit and then hovers around it. From 0 with a limit of 0.1
    // and a steady nudge of 0.04 it goes 0.04, 0.08, 0.12, 0.08, 0.12.
    if (local.x <= originalLocalPosition.x + limit)
        local.x += nudge;
    else
        local.x -= nudge;
    transform().setLocalPosition(local);
    stopFailIntertia = true;
}

// Reads the curve as straight lines between keys, which must be sorted by x. Outside the keys the
// first or last y holds. Keys (0, 0) and (1, 2) give 0.5 at a factor of 0.25.
float IC_Swipe::EvaluateMovementCurve(float factor) const {
    // An empty curve yields 0, which leaves the wobbles without any movement.
    if (movementCurve.empty()) return 0;
    if (factor <= movementCurve.front().x) return movementCurve.front().y;
    for (size_t i = 1; i < movementCurve.size(); ++i) {
        const engine::Vector2 a = movementCurve[i - 1];
        const engine::Vector2 b = movementCurve[i];
        // Earlier keys have already been passed, so the first key at or beyond the factor closes
        // the right segment.
        if (factor <= b.x)
            return b.x > a.x ? engine::Mathf::Lerp(a.y, b.y, (factor - a.x) / (b.x - a.x)) : b.y;
    }
    return movementCurve.back().y;
}

// One step of a swing to the left side (A), across to the right side (B) and back to the middle.
// distancetomove carries the direction in its sign, so it has to start negative to reach A first.
// The curve factor climbs towards 1 until A is reached, holds on the way to B, and then falls
// towards 0 for the return.
void IC_Swipe::HorizontalMovementFail() {
    const float dt = engine().time().deltaTime();
    if (!pointA_checked) {
        // A second side reached before the first does not count: the wobble swings once more.
        if (pointB_checked) pointB_checked = false;
        curvefactor = engine::Mathf::Lerp(curvefactor, 1, curvefactor_speed * dt);
    } else if (pointB_checked) {
        curvefactor = engine::Mathf::Lerp(curvefactor, 0, curvefactor_speed * dt);
    }
    engine::Vector3 p = transform().position();
    p.x = engine::Mathf::Lerp(p.x, p.x + EvaluateMovementCurve(curvefactor) * distancetomove, dt * speed);
    transform().setPosition(p);

    // totaldistance is the full width: with 2 and an origin of 5, the sides lie at 4 and 6.
    const float h = std::fabs(totaldistance) * 0.5f;
    const float o = originalPosition.x;
    if (!pointA_checked && p.x <= o - h) {
        pointA_checked = true;
        distancetomove = -distancetomove;
        stopFailIntertia = false;
    } else if (!pointB_checked && p.x >= o + h) {
        pointB_checked = true;
        distancetomove = -distancetomove;
        stopFailIntertia = false;
    } else if (pointA_checked && pointB_checked && std::fabs(p.x - o) <= 0.2f) {
        ResetFailVariables();
        stopFailIntertia = true;
    } else {
        stopFailIntertia = false;
    }
}

// The same swing on y, but A is the top and B the bottom, so a positive distancetomove reaches A
// first. Unlike the horizontal version, a B reached first stays checked; the curve factor then
// holds its value until A is reached as well.
void IC_Swipe::VerticalMovementFail() {
    const float dt = engine().time().deltaTime();
    if (pointA_checked) {
        if (pointB_checked) curvefactor = engine::Mathf::Lerp(curvefactor, 0, curvefactor_speed * dt);
    } else if (!pointB_checked) {
        curvefactor = engine::Mathf::Lerp(curvefactor, 1, curvefactor_speed * dt);
    }
    engine::Vector3 p = transform().position();
    p.y = engine::Mathf::Lerp(p.y, p.y + EvaluateMovementCurve(curvefactor) * distancetomove, dt * speed);
    transform().setPosition(p);

    const float h = std::fabs(totaldistance) * 0.5f;
    const float o = originalPosition.y;
    if (!pointA_checked && p.y >= o + h) {
        pointA_checked = true;
        distancetomove = -distancetomove;
        stopFailIntertia = false;
    } else if (!pointB_checked && p.y <= o - h) {
        pointB_checked = true;
        distancetomove = -distancetomove;
        stopFailIntertia = false;
    } else if (pointA_checked && pointB_checked && std::fabs(p.y - o) <= 0.2f) {
        ResetFailVariables();
        stopFailIntertia = true;
    } else {
        stopFailIntertia = false;
    }
}

// Readies the shared progress fields for the next wobble. distancetomove needs no reset after a
// full swing, since one flip at each side has restored its sign.
void IC_Swipe::ResetFailVariables() {
    curvefactor = 0;
    pointA_checked = false;
    pointB_checked = false;
}

// The fail motions are registered as operations beside their tuning fields, while progress such as
// curvefactor and the two side flags stays out of the registry.
VELUN_REGISTER_TYPE(IC_Swipe, InteractableController) {
    type.field("groupID", &IC_Swipe::groupID)
        .field("canJustClick", &IC_Swipe::canJustClick)
        .field("timeToTolerateClick", &IC_Swipe::timeToTolerateClick)
        .field("trigguerDistance", &IC_Swipe::trigguerDistance)
        .field("allowedDirection", &IC_Swipe::allowedDirection)
        .field("returningSpeed", &IC_Swipe::returningSpeed)
        .field("speed", &IC_Swipe::speed)
        .field("limit", &IC_Swipe::limit)
        .field("amount", &IC_Swipe::amount)
        .field("movementCurve", &IC_Swipe::movementCurve)
        .field("curvefactor_speed", &IC_Swipe::curvefactor_speed)
        .field("totaldistance", &IC_Swipe::totaldistance)
        .field("distancetomove", &IC_Swipe::distancetomove)
        .field("sfx_fail", &IC_Swipe::sfx_fail)
        .op("StopInertiaAnimation", &IC_Swipe::StopInertiaAnimation)
        .op("ReturnOriginalPosition", &IC_Swipe::ReturnOriginalPosition)
        .op("HorizontalShakeFail", &IC_Swipe::HorizontalShakeFail)
        .op("HorizontalMovementFail", &IC_Swipe::HorizontalMovementFail)
        .op("VerticalMovementFail", &IC_Swipe::VerticalMovementFail)
        .op("ResetFailVariables", &IC_Swipe::ResetFailVariables);
}
