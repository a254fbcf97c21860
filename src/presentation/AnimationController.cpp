/*
 * Turns calls by name into changes of animators, object activation and player input. Operations on
 * the object itself use own(), which returns the animator cached in Start; those on other objects
 * use external() or externalAnimator(), which check the index, then the slot, then the animator.
 * Each failure is logged once, where it is found, and comes back as null, so the operations only
 * test the pointer.
 */
#include "presentation/AnimationController.h"

#include "input/InputController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

void AnimationController::Start() {
    // Looked up once, so an animator operation called before Start finds none and logs a warning.
    anim = GetComponent<engine::Animator>();
}

engine::Animator* AnimationController::own(const char* operation) {
    engine::Animator* a = anim.get();
    if (!a) engine().log().warn("AnimationController " + name() + ": " + operation + " without an animator");
    return a;
}

// The size is cast to int to keep the comparison signed. With three entries, ids 0 to 2 pass,
// while -1 and 3 are logged and give null.
engine::SceneObject* AnimationController::external(int id, const char* operation) {
    if (id < 0 || id >= static_cast<int>(externalSceneObjects.size())) {
        engine().log().warn("AnimationController " + name() + ": " + operation + " index " +
                            std::to_string(id) + " outside externalSceneObjects (" +
                            std::to_string(externalSceneObjects.size()) + ")");
        return nullptr;
    }
    engine::SceneObject* o = externalSceneObjects[static_cast<size_t>(id)].get();
    // An index in range can still name an empty slot; its separate message lets the log tell the
    // two mistakes apart.
    if (!o)
        engine().log().warn("AnimationController " + name() + ": " + operation + " slot " +
                            std::to_string(id) + " is empty");
    return o;
}

// The animator is looked up on every call and not cached, so replacing the object in a slot needs
// no further update.
engine::Animator* AnimationController::externalAnimator(int id, const char* operation) {
    engine::SceneObject* o = external(id, operation);
    // Silent here because external() has already logged the reason.
    if (!o) return nullptr;
    engine::Animator* a = o->GetComponent<engine::Animator>();
    if (!a)
        engine().log().warn("AnimationController " + name() + ": " + operation + " " + o->name() +
                            " has no animator");
    return a;
}

void AnimationController::PlayAnimation(const std::string& animationName) {
    if (engine::Animator* a = own("PlayAnimation")) a->Play(animationName, 0);
}

void AnimationController::PlayAnimationBackwards() {
    // Reverse play is requested through the animator parameter "Speed", so it shows only in states
    // that use that parameter. StopAnimationBackwards_PlayOtherAnimation relies on the value being
    // negative.
    if (engine::Animator* a = own("PlayAnimationBackwards")) a->SetFloat("Speed", -0.8f);
}

void AnimationController::StopAnimationBackwards() {
    // Sets forward speed whether or not the animation was running backwards.
    if (engine::Animator* a = own("StopAnimationBackwards")) a->SetFloat("Speed", 1);
}

void AnimationController::StopAnimationBackwards_PlayOtherAnimation(const std::string& newAnimationToPlay) {
    engine::Animator* a = own("StopAnimationBackwards_PlayOtherAnimation");
    // Goes on only while "Speed" is negative, as PlayAnimationBackwards leaves it. An event that
    // also fires during forward play therefore changes nothing.
    if (!a || !(a->GetFloat("Speed") < 0)) return;
    a->Play(newAnimationToPlay, 0);
    a->SetFloat("Speed", 1);
}

void AnimationController::BlockInputInteraction() {
    // A missing input controller is skipped without a log line, unlike a missing animator.
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
}

void AnimationController::AllowInputInteraction() {
    if (InputController* input = InputController::Instance.get()) input->AllowInteraction();
}

// Not registered as an operation below; the two wrappers that follow fix the value and leave the
// parameter name as the one argument.
void AnimationController::SetBool_Animator(const std::string& parameterName, bool value) {
    if (engine::Animator* a = own("SetBool_Animator")) a->SetBool(parameterName, value);
}

void AnimationController::SetBoolToTrue_Animator(const std::string& parameterName) {
    SetBool_Animator(parameterName, true);
}

void AnimationController::SetBoolToFalse_Animator(const std::string& parameterName) {
    SetBool_Animator(parameterName, false);
}

void AnimationController::SetTrigger_Animator(const std::string& parameterName) {
    if (engine::Animator* a = own("SetTrigger_Animator")) a->SetTrigger(parameterName);
}

void AnimationController::Activate_SceneObject() {
    gameObject().SetActive(true);
}

void AnimationController::Desactivate_SceneObject() {
    gameObject().SetActive(false);
}

void AnimationController::Destroy_SceneObject() {
    // Destroys the whole object, not just this component.
    world().Destroy(&gameObject());
}

void AnimationController::Activate_ExternalSceneObject(int id) {
    // Activation needs no animator, so external() is enough and a target without one is accepted.
    if (engine::SceneObject* o = external(id, "Activate_ExternalSceneObject")) o->SetActive(true);
}

void AnimationController::Desactivate_ExternalSceneObject(int id) {
    if (engine::SceneObject* o = external(id, "Desactivate_ExternalSceneObject")) o->SetActive(false);
}

void AnimationController::DoExternalEvent_ExternalSceneObject(int id) {
    if (engine::Animator* a = externalAnimator(id, "DoExternalEvent_ExternalSceneObject"))
        a->SetBool("DoExternalEvent", true);
}

void AnimationController::StopExternalEvent_ExternalSceneObject(int id) {
    if (engine::Animator* a = externalAnimator(id, "StopExternalEvent_ExternalSceneObject"))
        a->SetBool("DoExternalEvent", false);
}

void AnimationController::StopInteraction_ExternalSceneObject(int id) {
    // Clears the flag only; no operation here has the fixed task of setting "Interact" on another
    // object.
    if (engine::Animator* a = externalAnimator(id, "StopInteraction_ExternalSceneObject"))
        a->SetBool("Interact", false);
}

void AnimationController::DoAction_ExternalSceneObject(int id) {
    // "Action" is a trigger, so it has no stop counterpart like the one for "DoExternalEvent".
    if (engine::Animator* a = externalAnimator(id, "DoAction_ExternalSceneObject")) a->SetTrigger("Action");
}

void AnimationController::ReturnToIdle_ExternalSceneObject(int id) {
    // This only raises the flag. Lowering it is left to others, for example
    // SetBoolToFalse_Animator on a controller that sits on the target.
    if (engine::Animator* a = externalAnimator(id, "ReturnToIdle_ExternalSceneObject"))
        a->SetBool("ReturnToIdle", true);
}

void AnimationController::PlayDisappearAnimation_ExternalSceneObject(int id) {
    // Names the state directly instead of setting a parameter, so the target's animator must have
    // a state called "Disappear".
    if (engine::Animator* a = externalAnimator(id, "PlayDisappearAnimation_ExternalSceneObject"))
        a->Play("Disappear", 0);
}

void AnimationController::PlayDialogDisappearAnimation_ExternalSceneObject(int id) {
    // Same as above, but for targets whose state is called "DialogDisappear".
    if (engine::Animator* a = externalAnimator(id, "PlayDialogDisappearAnimation_ExternalSceneObject"))
        a->Play("DialogDisappear", 0);
}

VELUN_REGISTER_TYPE(AnimationController, engine::Component) {
    using C = AnimationController;
    // Callers reach the operations by these strings, so renaming a method must leave its string as
    // it is.
    type.field("externalSceneObjects", &C::externalSceneObjects)
        .op("PlayAnimation", &C::PlayAnimation)
        .op("PlayAnimationBackwards", &C::PlayAnimationBackwards)
        .op("StopAnimationBackwards", &C::StopAnimationBackwards)
        .op("StopAnimationBackwards_PlayOtherAnimation", &C::StopAnimationBackwards_PlayOtherAnimation)
        .op("BlockInputInteraction", &C::BlockInputInteraction)
        .op("AllowInputInteraction", &C::AllowInputInteraction)
        .op("SetBoolToTrue_Animator", &C::SetBoolToTrue_Animator)
        .op("SetBoolToFalse_Animator", &C::SetBoolToFalse_Animator)
        .op("SetTrigger_Animator", &C::SetTrigger_Animator)
        .op("Activate_SceneObject", &C::Activate_SceneObject)
        .op("Desactivate_SceneObject", &C::Desactivate_SceneObject)
        .op("Destroy_SceneObject", &C::Destroy_SceneObject)
        .op("Activate_ExternalSceneObject", &C::Activate_ExternalSceneObject)
        .op("Desactivate_ExternalSceneObject", &C::Desactivate_ExternalSceneObject)
        .op("DoExternalEvent_ExternalSceneObject", &C::DoExternalEvent_ExternalSceneObject)
        .op("StopExternalEvent_ExternalSceneObject", &C::StopExternalEvent_ExternalSceneObject)
        .op("StopInteraction_ExternalSceneObject", &C::StopInteraction_ExternalSceneObject)
        .op("DoAction_ExternalSceneObject", &C::DoAction_ExternalSceneObject)
        .op("ReturnToIdle_ExternalSceneObject", &C::ReturnToIdle_ExternalSceneObject)
        .op("PlayDisappearAnimation_ExternalSceneObject", &C::PlayDisappearAnimation_ExternalSceneObject)
        .op("PlayDialogDisappearAnimation_ExternalSceneObject",
            &C::PlayDialogDisappearAnimation_ExternalSceneObject);
}
