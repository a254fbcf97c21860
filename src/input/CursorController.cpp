/*
 * Holds the cursor's state and passes it on to the animator and the sound manager. Start sets
 * showCursor to false and nothing here sets it back, so from then on the calls that test it leave
 * the animator alone, though sounds still play and the background flag is still stored.
 * StartShowing and StopShowing do not test it and go by isAnimActive alone. The first instance
 * stays in charge, and the methods of a duplicate must not disturb it.
 */
#include "input/CursorController.h"

#include "audio/FMODSoundManager.h"
#include "input/InputController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <SDL.h>

engine::Ref<CursorController> CursorController::Instance;

void CursorController::Awake() {
    if (Instance && Instance.get() != this) {
        // The first holder stays in charge; a second one (a stage that brings its own) goes away.
        world().Destroy(this);
        return;
    }
    Instance = this;
    anim = GetComponent<engine::Animator>();
}

void CursorController::Start() {
    if (Instance.get() != this) return; // a duplicate on its way out
    // The cursor itself is never drawn: only its markers and its hit point are used.
    showCursor = false;
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) world().Destroy(sprite);
    // The animator is only disabled, not destroyed like the sprite, so anim still points to it for
    // the calls that set its flags.
    if (engine::Animator* a = anim.get()) a->setEnabled(false);
}

// The pointer's state is queried on every frame, so it is hidden again if something else shows it.
// Where SDL video was never started there is no pointer to ask about, and the step is skipped.
void CursorController::Update() {
    // Touches leave markers; the desktop pointer would only hide them.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE) SDL_ShowCursor(SDL_DISABLE);
}

// A duplicate destroyed by Awake also passes through here and must not clear the first holder's
// Instance.
void CursorController::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

engine::Animator* CursorController::Anim() const {
    return anim.get();
}

// Without an InputController the answer is false, the same as for a control type other than touch.
bool CursorController::underTouch() const {
    InputController* input = InputController::Instance.get();
    return input && input->controlType == ControlType::Touch;
}

// Silent when no path is set or there is no sound manager, so the callers need no checks of their
// own.
void CursorController::playOneShot(const std::string& path) {
    if (path.empty()) return;
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get()) sound->PlayOneShot(path, {0, 0, 0});
}

void CursorController::SetIsBlackBackgroundParameter(bool value) {
    if (engine::Animator* a = anim.get(); a && showCursor) a->SetBool("IsBlackBackground", value);
    // Stored even while the cursor is not shown, because the flag is read from here by others.
    isBackgroundBlack = value;
}

void CursorController::StartDesactivated() {
    if (!showCursor) return;
    if (engine::Animator* a = anim.get()) a->Play("Nothing");
    isAnimActive = false;
}

// isAnimActive keeps Appear from being set twice in a row. The sound sits outside that test: it
// plays on every call, under touch as well.
void CursorController::Activate() {
    if (showCursor && !isAnimActive && !underTouch()) {
        if (engine::Animator* a = anim.get()) a->SetBool("Appear", true);
        isAnimActive = true;
    }
    playOneShot(sfx_click_appear);
}

// The animator is told only after an earlier Appear, since isAnimActive must be set; the sound
// plays either way.
void CursorController::Desactivate() {
    if (showCursor && isAnimActive && !underTouch()) {
        if (engine::Animator* a = anim.get()) a->SetBool("Disappear", true);
        isAnimActive = false;
    }
    playOneShot(sfx_click_disappear);
}

// Unlike Activate, it does not ask for the control type, so in a menu touch does not hold the
// animation back.
void CursorController::ActivateInMenu() {
    if (showCursor && !isAnimActive) {
        if (engine::Animator* a = anim.get()) a->SetBool("Appear", true);
        isAnimActive = true;
    }
    playOneShot(sfx_click_appear);
}

void CursorController::DeactivateInMenu() {
    if (showCursor && isAnimActive) {
        if (engine::Animator* a = anim.get()) a->SetBool("Disappear", true);
        isAnimActive = false;
    }
    playOneShot(sfx_click_disappear);
}

// Paired with StopShowing: a second call in a row does nothing, and neither of them plays a sound.
void CursorController::StartShowing() {
    if (isAnimActive) return;
    isAnimActive = true;
    if (engine::Animator* a = anim.get()) a->SetBool("Appear", true);
}

void CursorController::StopShowing() {
    if (!isAnimActive) return;
    isAnimActive = false;
    if (engine::Animator* a = anim.get()) a->SetBool("Disappear", true);
}

VELUN_REGISTER_TYPE(CursorController, engine::Component) {
    type.executionOrder(-90);
    type.field("isBackgroundBlack", &CursorController::isBackgroundBlack)
        .field("sfx_click_appear", &CursorController::sfx_click_appear)
        .field("sfx_click_disappear", &CursorController::sfx_click_disappear)
        .field("cursorHit", &CursorController::cursorHit)
        .op("SetIsBlackBackgroundParameter", &CursorController::SetIsBlackBackgroundParameter)
        .op("StartDesactivated", &CursorController::StartDesactivated)
        .op("Activate", &CursorController::Activate)
        .op("Desactivate", &CursorController::Desactivate)
        .op("ActivateInMenu", &CursorController::ActivateInMenu)
        .op("DeactivateInMenu", &CursorController::DeactivateInMenu)
        .op("StartShowing", &CursorController::StartShowing)
        .op("StopShowing", &CursorController::StopShowing);
}
