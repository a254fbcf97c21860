/*
 * Lets the player light the stars of a constellation by clicking them and closes the stage's
 * puzzle when the last one is lit. Each click sets the star's activated flag and then checks the
 * whole list again, so the stars can be lit in any order. Completion turns input off, starts the
 * cinematic and leaves the music fade to a timer set to the cinematic's length.
 */
#include "stages/SC_LighthouseShines.h"

#include "audio/FMODSoundManager.h"
#include "input/CursorController.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/ObjectController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"

void SC_LighthouseShines::Start() {
    StageBaseController::Start();
    // A star that is not there could never be lit, and the constellation would never close.
    for (size_t i = 0; i < oc_stars.size(); ++i)
        if (!oc_stars[i])
            engine().log().warn("SC_LighthouseShines: star " + std::to_string(i) +
                                " is missing; the constellation cannot be completed");
    Invoke("PlayBlackHoleAppear", 0.3f);
}

// Input is given back here and not in Start, so the player cannot act before the sound. It is
// given back even without a sound manager.
void SC_LighthouseShines::PlayBlackHoleAppear() {
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(blackSpotSppearSFX, engine::Vector3());
    if (InputController* input = InputController::Instance.get()) input->AllowInteraction(false);
}

// Marks whatever object was clicked, but only those listed in oc_stars count towards completion.
void SC_LighthouseShines::Click_DoAction(InteractableController* ic_object) {
    ObjectController* star = ic_object ? ic_object->ObjectController() : nullptr;
    if (!star) return;
    star->activated = true;
    CheckConstelationDone();
}

// An empty entry counts as unlit. With three stars and two lit, the loop returns at the unlit one
// and nothing changes.
void SC_LighthouseShines::CheckConstelationDone() {
    for (const auto& star : oc_stars)
        if (!star || !star->activated) return;

    for (const auto& star : oc_stars) {
        // The loop above has proved that no entry is empty, so star needs no test here; its
        // controller and animator may still be missing.
        InteractableController* ic = star->ic();
        if (engine::Animator* anim = ic ? ic->Anim() : nullptr) anim->SetBool("HasWon", true);
    }
    // Also keeps a further click from running this closing part again.
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    isConstelationMechanicDone = true;

    // Stays 0 without a director, so the music fade is then due with no wait.
    float duration = 0;
    if (engine::CinematicDirector* director = director_constelationsDone.get()) {
        // The director is authored switched off and plays as it is switched on.
        director->setEnabled(true);
        duration = static_cast<float>(director->duration());
    } else {
        engine().log().warn("SC_LighthouseShines: no constellation cinematic to play");
    }
    Invoke("FadeOutLighthouseWheelMusic", duration);
    if (CursorController* cursor = CursorController::Instance.get()) cursor->isBackgroundBlack = true;
}

void SC_LighthouseShines::FadeOutLighthouseWheelMusic() {
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->LerpParameter(stageMusic, "Hombre echado con estrellas", 100, 0, lightHouseWheelMusicFadeTime,
                             0, false, true);
}

// The operation names have to stay equal to the strings passed to Invoke above.
VELUN_REGISTER_TYPE(SC_LighthouseShines, StageBaseController) {
    type.field("director_constelationsDone", &SC_LighthouseShines::director_constelationsDone)
        .field("oc_stars", &SC_LighthouseShines::oc_stars)
        .field("isConstelationMechanicDone", &SC_LighthouseShines::isConstelationMechanicDone)
        .field("blackSpotSppearSFX", &SC_LighthouseShines::blackSpotSppearSFX)
        .field("lightHouseWheelMusicFadeTime", &SC_LighthouseShines::lightHouseWheelMusicFadeTime)
        .op("PlayBlackHoleAppear", &SC_LighthouseShines::PlayBlackHoleAppear)
        .op("CheckConstelationDone", &SC_LighthouseShines::CheckConstelationDone)
        .op("FadeOutLighthouseWheelMusic", &SC_LighthouseShines::FadeOutLighthouseWheelMusic);
}
