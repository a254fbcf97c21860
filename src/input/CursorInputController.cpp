/*
 * Drives one touch marker, drawn by a sprite or by a UI image that may carry a dot. Awake gathers
 * the parts that exist, and later calls skip the missing ones. A marker goes through Show or
 * ShowWithDot, then StopShow, then Desactivate. StopShow only starts the Disappear animation: the
 * object stays on, with isActive set, until Desactivate.
 */
#include "input/CursorInputController.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/data/Registry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"

void CursorInputController::Awake() {
    isActive = false;
    spr = GetComponent<engine::SpriteRenderer>();
    img = GetComponent<engine::ui::Image>();
    anim = GetComponent<engine::Animator>();
    // The dot is looked for on the first child only, so the order of the children matters.
    if (engine::Transform* child = transform().GetChild(0))
        img_child = child->gameObject().GetComponent<engine::ui::Image>();
}

void CursorInputController::OnEnable() {
    // A marker taken again from the pool starts its animation over, not from the faded end of the last one.
    engine::Animator* a = anim.get();
    if (!a) return;
    // defaultState is checked against the list before it serves as an index: with 3 states only 0
    // to 2 pass, and with an empty list nothing is played.
    if (const engine::AnimatorController* ctl = a->controllerAsset();
        ctl && ctl->defaultState >= 0 && ctl->defaultState < static_cast<int>(ctl->states.size()))
        a->Play(ctl->states[ctl->defaultState].name);
}

engine::SpriteRenderer* CursorInputController::Spr() const {
    return spr.get();
}
engine::ui::Image* CursorInputController::Img() const {
    return img.get();
}
engine::ui::Image* CursorInputController::ImgChild() const {
    return img_child.get();
}
engine::Animator* CursorInputController::Anim() const {
    return anim.get();
}

// The dot is coloured only together with an image on this object; a marker with just a sprite
// leaves it as it is. The whole colour is replaced, alpha included.
void CursorInputController::UpdateColor(engine::Color newColor) {
    if (engine::SpriteRenderer* s = spr.get()) s->color = newColor;
    if (engine::ui::Image* i = img.get()) {
        i->color = newColor;
        if (engine::ui::Image* dot = img_child.get()) dot->color = newColor;
    }
}

void CursorInputController::show(bool isTrueInteraction, bool withDot) {
    isActive = true;
    // Switching the object on comes before the animator flag: OnEnable first restarts the default
    // state, then TrueInteraction is set on the fresh animation.
    gameObject().SetActive(true);
    if (engine::ui::Image* dot = img_child.get()) dot->setEnabled(withDot);
    if (engine::Animator* a = anim.get()) a->SetBool("TrueInteraction", isTrueInteraction);
}

void CursorInputController::Show(bool isTrueInteraction) {
    show(isTrueInteraction, false);
}

void CursorInputController::ShowWithDot(bool isTrueInteraction) {
    show(isTrueInteraction, true);
}

void CursorInputController::StopShow() {
    if (engine::Animator* a = anim.get()) a->Play("Disappear");
}

// Ends the marker at once, without the fade. isActive drops together with the object, so the two
// agree.
void CursorInputController::Desactivate() {
    isActive = false;
    gameObject().SetActive(false);
}

VELUN_REGISTER_TYPE(CursorInputController, engine::Component) {
    type.field("isActive", &CursorInputController::isActive)
        .op("Show", &CursorInputController::Show)
        .op("ShowWithDot", &CursorInputController::ShowWithDot)
        .op("StopShow", &CursorInputController::StopShow)
        .op("Desactivate", &CursorInputController::Desactivate);
}
