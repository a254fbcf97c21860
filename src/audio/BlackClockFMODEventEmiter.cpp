/*
 * Turns calls made on the clock into requests to the sound manager, which is looked up afresh each
 * time; without one the request is dropped. The two start sounds are placed at the object itself,
 * the other one-shots at the main camera. The star's loop instead goes through PlayEvent, which
 * files it under its path so that it can be stopped or changed by name later.
 */
#include "audio/BlackClockFMODEventEmiter.h"

#include "audio/FMODSoundManager.h"
#include "input/CameraController.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"

VELUN_REGISTER_TYPE(BlackClockFMODEventEmiter, engine::Component) {
    type.field("clockStartsRunning", &BlackClockFMODEventEmiter::clockStartsRunning)
        .field("clockRunLoop", &BlackClockFMODEventEmiter::clockRunLoop)
        .field("clockAboutToFinish", &BlackClockFMODEventEmiter::clockAboutToFinish)
        .field("puzzleCompleted", &BlackClockFMODEventEmiter::puzzleCompleted)
        .field("turningToStar", &BlackClockFMODEventEmiter::turningToStar)
        .field("turninStarDelay", &BlackClockFMODEventEmiter::turninStarDelay)
        .field("starLoop", &BlackClockFMODEventEmiter::starLoop)
        .op("PlayClockStart", &BlackClockFMODEventEmiter::PlayClockStart)
        .op("PlayClockAboutToFinish", &BlackClockFMODEventEmiter::PlayClockAboutToFinish)
        .op("PlayPuzzleCompleted", &BlackClockFMODEventEmiter::PlayPuzzleCompleted)
        .op("PlayStarTransformation", &BlackClockFMODEventEmiter::PlayStarTransformation)
        .op("StarTransform", &BlackClockFMODEventEmiter::StarTransform)
        .op("PlayStarLoop", &BlackClockFMODEventEmiter::PlayStarLoop);
}

namespace {

// Where the listener is: the camera holder's main camera (the origin when there is none).
engine::Vector3 cameraPosition() {
    // Read at the moment of the call and passed on by value, so a sound stays where the camera was
    // when it was requested.
    if (CameraController* holder = CameraController::Instance.get())
        if (engine::Camera* cam = holder->mainCamera.get()) return cam->transform().position();
    return {};
}

} // namespace

void BlackClockFMODEventEmiter::PlayClockStart() {
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (!sound) return;
    sound->PlayOneShot(clockStartsRunning, transform().position());
    // Also a one-shot, so it never enters the manager's event table and StopEvent cannot reach it
    // by this path.
    sound->PlayOneShot(clockRunLoop, transform().position());
}

void BlackClockFMODEventEmiter::PlayClockAboutToFinish() {
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(clockAboutToFinish, cameraPosition());
}

void BlackClockFMODEventEmiter::PlayPuzzleCompleted() {
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(puzzleCompleted, cameraPosition());
}

void BlackClockFMODEventEmiter::PlayStarTransformation() {
    // The method is named as text, which the compiler does not check: renaming StarTransform means
    // changing this string as well.
    Invoke("StarTransform", turninStarDelay);
}

void BlackClockFMODEventEmiter::StarTransform() {
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(turningToStar, cameraPosition());
}

void BlackClockFMODEventEmiter::PlayStarLoop() {
    // With is3D false the manager does not place the event at the transform. A repeated call does
    // nothing while the path is still in its table.
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayEvent(starLoop, &transform(), false);
}
