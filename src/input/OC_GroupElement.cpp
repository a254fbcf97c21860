/*
 * Relays clicks, drops and swipes on a board element to the current stage, and gives stage code
 * ways to recolour, move, turn and fade it. Start records the world position and rotation that
 * ResetValues and the fade return to. Glides and fades run as coroutines, one step per frame,
 * while turning and resetting take effect at once. Glides and turns switch the collider off and on
 * again through one helper that tolerates a missing collider.
 */
#include "input/OC_GroupElement.h"

#include "core/StageBaseController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

void OC_GroupElement::Start() {
    originalPosition = transform().position();
    originalRotation = transform().rotation();
}

void OC_GroupElement::Click_DoAction() {
    if (StageBaseController* stage = StageBaseController::Instance.get())
        stage->Click_GroupElementAction(this);
}

// Without a stage the drop is answered with false. The collider dropped on isn't passed along; the
// stage receives only this element.
bool OC_GroupElement::Drag_DoAction(engine::Collider2D*) {
    StageBaseController* stage = StageBaseController::Instance.get();
    return stage ? stage->Drag_GroupElementAction(this) : false;
}

void OC_GroupElement::Swipe_DoAction() {
    if (StageBaseController* stage = StageBaseController::Instance.get())
        stage->Swipe_GroupElementAction(this);
}

void OC_GroupElement::ChangeColor(engine::Color newColor) {
    // The piece and its coloured child always show fully opaque, whatever alpha the palette carries.
    const engine::Color opaque = newColor.withAlpha(1);
    if (engine::SpriteRenderer* own = spriteRenderer()) own->color = opaque;
    // Only the first child is recoloured, and only if it exists and has a sprite.
    if (engine::Transform* child = transform().GetChild(0))
        if (auto* sprite = child->gameObject().GetComponent<engine::SpriteRenderer>()) sprite->color = opaque;
}

void OC_GroupElement::ResetValues() {
    transform().setPosition(originalPosition);
    transform().setRotation(originalRotation);
}

// Meant to be called repeatedly, as each call covers only a fraction of the way: at followVelocity
// 3 and 60 frames per second, 5 percent of what remains. Both ends use z 0, so the element is also
// put at depth 0.
void OC_GroupElement::FollowObject(engine::Vector3 target) {
    engine::Vector3 p = transform().position();
    transform().setPosition(engine::Vector3::Lerp({p.x, p.y, 0}, {target.x, target.y, 0},
                                                  followVelocity * engine().time().deltaTime()));
}

void OC_GroupElement::setColliderEnabled(bool on) {
    if (engine::Collider2D* c = coll()) c->setEnabled(on);
}

void OC_GroupElement::MoveToLocalPosition(engine::Vector3 p) {
    setColliderEnabled(false);
    StartCoroutine(localMove(p, false));
}

void OC_GroupElement::MoveToLocalPositionX(engine::Vector3 p) {
    setColliderEnabled(false);
    StartCoroutine(localMove(p, true));
}

engine::Routine OC_GroupElement::localMove(engine::Vector3 p, bool xOnly) {
    // Written as a negation so that a NaN offset is caught as well as zero and negative ones.
    if (!(offset > 0)) {
        // No position lies strictly inside an empty tolerance square, so the element would glide for ever
        // with its collider off: it is seated on the target at once instead.
        engine().log().warn("OC_GroupElement " + name() + ": offset " + std::to_string(offset) +
                            " is not positive; placed on its target at once");
        transform().setLocalPosition(p);
        setColliderEnabled(true);
        co_await engine::NextFrame{};
        co_return;
    }
    // Each frame closes a share of the remaining gap, so the element slows as it nears and the
    // tolerance decides when it has arrived. At 5 percent a frame, a gap of 1 drops below an
    // offset of 0.05 after about 59 frames.
    for (;;) {
        const engine::Vector3 l = transform().localPosition();
        const bool insideX = p.x - offset < l.x && l.x < p.x + offset;
        const bool insideY = p.y - offset < l.y && l.y < p.y + offset;
        if (insideX && (xOnly || insideY)) {
            // The element stays where it is inside the tolerance and isn't snapped to p. With
            // xOnly, y may still be well off the target here, although every step moves it that
            // way too.
            setColliderEnabled(true);
            co_await engine::NextFrame{};
            co_return;
        }
        transform().setLocalPosition(
            engine::Vector3::Lerp(l, p, followVelocity * engine().time().deltaTime()));
        co_await engine::NextFrame{};
    }
}

void OC_GroupElement::Turn(float angle, engine::Color) {
    // The collider is rebuilt at the new angle, so contacts and picks see the turned piece at once.
    setColliderEnabled(false);
    transform().Rotate({0, 0, angle});
    setColliderEnabled(true);
}

void OC_GroupElement::FadeAndReset() {
    StartCoroutine(fadeAndReset());
}

engine::Routine OC_GroupElement::fadeAndReset() {
    if (!spriteRenderer()) {
        engine().log().warn("OC_GroupElement " + name() + ": no sprite to fade");
        co_return;
    }
    engine::Color c = spriteRenderer()->color;
    // The sprite is fetched afresh each time because it may vanish during a wait. Alpha falls by
    // 0.05 a frame, about 20 frames from opaque.
    while (spriteRenderer() && spriteRenderer()->color.a > 0) {
        c.a -= 0.05f;
        // The whole colour is written from the copy taken at the start, so a recolour made during
        // the fade is overwritten on the next step.
        spriteRenderer()->color = c;
        co_await engine::WaitForEndOfFrame{};
    }
    // Out of sight: back to where it started before it shows again.
    transform().setPosition(originalPosition);
    // Only the position was restored above; a turned element fades back in with its present
    // rotation.
    while (spriteRenderer() && spriteRenderer()->color.a < 1) {
        c.a += 0.05f;
        spriteRenderer()->color = c;
        co_await engine::WaitForEndOfFrame{};
    }
}

VELUN_REGISTER_TYPE(OC_GroupElement, ObjectController) {
    type.field("groupID", &OC_GroupElement::groupID)
        .field("x", &OC_GroupElement::x)
        .field("y", &OC_GroupElement::y)
        .field("offset", &OC_GroupElement::offset)
        .field("followVelocity", &OC_GroupElement::followVelocity)
        .op("ResetValues", &OC_GroupElement::ResetValues)
        .op("FadeAndReset", &OC_GroupElement::FadeAndReset);
}
