/*
 * Drives the lighthouse stage, in which turning a wheel raises a light bulb that sinks again when
 * the wheel rests. An opening cinematic leads, by event, to the interior, whose touch wakes the
 * wheel. Wheel steps and the bulb's own animation events both end in UpdateBulbDirection, the
 * single place that decides between rising and falling. A height lock stops the climb until the
 * two block pieces show the same state, which clears lightbulbHasLock. A touch once the bulb is in
 * its "Done" state then plays the closing cinematic and shows the next scene, whose loading was
 * begun in Start.
 */
#include "stages/SC_Begining_Lighthouse.h"

#include "audio/FMODSoundManager.h"
#include "audio/LighthoseFMODMusicFader.h"
#include "audio/MusicManager.h"
#include "core/AchievementsManager.h"
#include "core/CinematicManager.h"
#include "core/EventManager.h"
#include "input/IC_Click_Regenerate.h"
#include "input/IC_Rotate.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/OC_GroupElement.h"
#include "input/ObjectController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/World.h"
#include "stages/LighthouseBlockStateChanger.h"

void SC_Begining_Lighthouse::Start() {
    StageBaseController::Start();
    Init_SubStage_MountainBreaks();
    // Set in code after the base start, so a value given to this field in the scene data does not
    // survive: each run begins with the bulb locked.
    lightbulbHasLock = true;
    // Begins loading the next scene early; ShowEndCinematic relies on this when it calls
    // PlayNextScenePreviouslyLoaded.
    LoadNextScenePreviously();
}

// Registers the listeners before starting the opening, so its end cannot be missed. Two listeners
// share the name "RonsocoEntersCM", one to clear the outside and one to open the wheel part; the
// fallback at the end calls the same two steps in the same order.
void SC_Begining_Lighthouse::Init_SubStage_MountainBreaks() {
    EventManager::StartListening(
        "RonsocoEntersCM", EventKey_CinematicManager::cmDone,
        EventListener::Bind(this, &SC_Begining_Lighthouse::Delete_SubStage_MountainBreaks));
    EventManager::StartListening("RonsocoEntersCM", EventKey_CinematicManager::cmDone,
                                 EventListener::Bind(this, &SC_Begining_Lighthouse::Start_WheelIC));
    if (engine::Collider2D* door = coll_lighthouseInterior.get())
        EventManager::StartListening(
            door->gameObject().name(), EventKey_IC::Begin,
            EventListener::Bind(this, &SC_Begining_Lighthouse::DeleteCollLighthouseInterior));

    engine::CinematicDirector* opening = director_ronsocoEnters.get();
    // Both music fades last as long as the opening cinematic. Without one the time is 0, so the
    // change of music has no length. The stage's own music goes on after its fade, while that of
    // the previous level is stopped at the end.
    const float duration = opening ? static_cast<float>(opening->duration()) : 0;
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get()) {
        sound->LerpParameter(stageMusic, "Transición 1", 100, 0, duration, 0, false, false);
        if (MusicManager* music = MusicManager::Instance.get())
            if (auto previous = music->GetMusicString(previousLevelMusic))
                sound->LerpParameter(*previous, "Anochecer", 100, 0, duration, 0, true, true);
    }
    if (!CinematicManager::Start(opening)) {
        // Without the opening the player would wait for ever outside: open the lighthouse at once.
        engine().log().warn(
            "SC_Begining_Lighthouse: no opening cinematic to play; the lighthouse opens at once");
        Delete_SubStage_MountainBreaks();
        Start_WheelIC();
    }
}

void SC_Begining_Lighthouse::Delete_SubStage_MountainBreaks() {
    Delete_PreviousSubStage();
}

// The listener for the interior is in place before input is given back, so the first touch already
// finds it.
void SC_Begining_Lighthouse::Start_WheelIC() {
    Init_SubStage_WheelIC();
    if (InputController* input = InputController::Instance.get()) input->AllowInteraction(false);
}

void SC_Begining_Lighthouse::Init_SubStage_WheelIC() {
    EventManager::StartListening(
        "LighthouseInterior", EventKey_IC::Begin,
        EventListener::Bind(this, &SC_Begining_Lighthouse::Trigger_LighthouseInterior));
}

// The door's collider is removed by its first touch. The reference is checked because the event
// can be raised again after the collider has gone.
void SC_Begining_Lighthouse::DeleteCollLighthouseInterior() {
    if (engine::Collider2D* door = coll_lighthouseInterior.get()) world().Destroy(door);
}

// The wheel is allowed to rotate before its object is made active, so it is ready as soon as it
// appears. Without a wheel the stage logs a warning and the bulb can never rise, as
// UpdateBulbDirection needs one.
void SC_Begining_Lighthouse::Trigger_LighthouseInterior() {
    wheelEntered = true;
    if (IC_Rotate* wheel = ic_rotation.get()) {
        wheel->CanRotate(true);
        wheel->gameObject().SetActive(true);
    } else {
        engine().log().warn("SC_Begining_Lighthouse: no wheel to turn");
    }
    if (engine::Animator* bulb = anim_lighthouseBulb.get())
        if (auto* fader = bulb->GetComponent<LighthoseFMODMusicFader>()) fader->musicLerpActivated = true;
}

void SC_Begining_Lighthouse::Delete_SubStage_WheelIC() {
    EventManager::StopListeningAllEvents();
}

// The first wheel step takes the bulb out of "Idle". A step in another state, such as "Done",
// changes nothing, so a finished bulb is not pulled down again.
void SC_Begining_Lighthouse::Rotate_DoAction(IC_Rotate*) {
    engine::Animator* bulb = anim_lighthouseBulb.get();
    if (!bulb) return;
    if (bulb->IsInState("Idle")) {
        bulb->SetBool("Interact", true);
        bulb->Play("Interacting");
    }
    // Every wheel step sets the direction at once, so the bulb answers the finger in the same frame instead
    // of at its next animation event; a bulb held at the bottom starts climbing again this way too.
    if (bulb->IsInState("Interacting")) UpdateBulbDirection();
}

// Wheel steps cease when the wheel is let go, so Rotate_DoAction alone would never turn the bulb
// round. The animation events that arrive here notice the resting wheel, and also the height
// limit.
void SC_Begining_Lighthouse::DoAction(ObjectController* oc_object) {
    engine::Animator* bulb = anim_lighthouseBulb.get();
    // Only the bulb's own animation events steer the bulb.
    if (!bulb || !oc_object || &oc_object->gameObject() != &bulb->gameObject()) return;
    UpdateBulbDirection();
}

void SC_Begining_Lighthouse::UpdateBulbDirection() {
    engine::Animator* bulb = anim_lighthouseBulb.get();
    if (!bulb) return;
    // The lock bites only at or above the limit. With a limit of 3, a bulb at 3.0 is sent down
    // even while the wheel turns, and at 2.9 it may climb again, so it hovers below the limit
    // until the blocks match.
    const bool locked =
        lightbulbHasLock && bulb->transform().localPosition().y >= maxTruncatedLightbulbHeight;
    const IC_Rotate* wheel = ic_rotation.get();
    // Rising needs an open path, a wheel and a turning wheel; if one is lacking the bulb goes
    // down. "Done" and "Speed" are always written together, so the animator sees 1 with true and
    // -1 with false.
    const bool rising = !locked && wheel && wheel->isRotating;
    bulb->SetBool("Done", rising);
    bulb->SetFloat("Speed", rising ? 1.0f : -1.0f);
}

// The touched object is not looked at, so each touch delivered here first tries the cloud and then
// acts on the bulb according to its animation state.
void SC_Begining_Lighthouse::Click_DoAction(InteractableController*) {
    if (IC_Click_Regenerate* cloud = ic_cloud.get(); cloud && cloud->CanRegenerate()) {
        // The permission is withdrawn before the animation starts, so further touches do not
        // trigger the cloud again until it is allowed to regenerate.
        cloud->CanRegenerate(false);
        if (engine::Animator* a = cloud->Anim()) a->SetBool("Interact", true);
    }
    engine::Animator* bulb = anim_lighthouseBulb.get();
    if (!bulb) return;
    if (bulb->IsInState("Interacting")) {
        if (starting) {
            starting = false;
            bulb->Play("Idle");
            // UpdateBulbDirection may have left the speed at -1, so it is put back to 1 for the
            // idle animation.
            bulb->SetFloat("Speed", 1);
        } else {
            starting = true;
        }
        return;
    }
    // Ends the stage once: win is set before the closing cinematic, and later touches on a
    // finished bulb stop here.
    if (win) return;
    if (bulb->IsInState("Done")) {
        win = true;
        if (IC_Rotate* wheel = ic_rotation.get())
            if (engine::Animator* a = wheel->Anim()) a->SetBool("Interact", true);
        AchievementsManager::ReportIfRunning(4);
        ShowEndCinematic();
    }
}

void SC_Begining_Lighthouse::ShowEndCinematic() {
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    // The length of the cinematic is handed to the scene change as its delay: one of 6 seconds
    // gives 6. Without a director it stays 0, and the stage still moves on.
    float duration = 0;
    if (engine::CinematicDirector* director = director_lighthouseInteraction.get()) {
        director->setEnabled(true);
        director->Play();
        duration = static_cast<float>(director->duration());
    } else {
        engine().log().warn("SC_Begining_Lighthouse: no closing cinematic to play");
    }
    if (engine::VirtualCamera* cam = vc_end.get()) cam->priority = 100;
    PlayNextScenePreviouslyLoaded(duration);
}

// The block changes its state before the comparison, so the check sees the result of this touch
// and not of the one before.
void SC_Begining_Lighthouse::Click_GroupElementAction(OC_GroupElement* oc_object) {
    if (!oc_object) return;
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(pieceClickSound, engine::Vector3());
    if (auto* block = oc_object->GetComponent<LighthouseBlockStateChanger>()) block->ClickPerformed();
    CheckBlockPuzzleCompleted();
}

// Only the two blocks' current states are compared. With left at 2 and right going from 1 to 2,
// the touch completes the puzzle.
void SC_Begining_Lighthouse::CheckBlockPuzzleCompleted() {
    LighthouseBlockStateChanger* left = blockPieceLeft.get();
    LighthouseBlockStateChanger* right = blockPieceRight.get();
    // A block without states shows nothing, so it can never be said to match.
    if (!left || !right || !left->HasStates() || !right->HasStates()) return;
    if (left->CurrentState() != right->CurrentState()) return;
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(piecePuzzleCompleted, engine::Vector3());
    if (engine::Animator* parent = blockParent.get()) parent->SetTrigger("Join");
    // From here UpdateBulbDirection ignores the height limit. Nothing in this class sets the lock
    // again if a later touch makes the blocks differ.
    lightbulbHasLock = false;
}

// The cinematic and touch steps are listed as ops beside the scene fields, so they can be reached
// by name. lightbulbHasLock is among the fields, although Start overwrites it.
VELUN_REGISTER_TYPE(SC_Begining_Lighthouse, StageBaseController) {
    type.field("previousLevelMusic", &SC_Begining_Lighthouse::previousLevelMusic)
        .field("director_ronsocoEnters", &SC_Begining_Lighthouse::director_ronsocoEnters)
        .field("coll_lighthouseInterior", &SC_Begining_Lighthouse::coll_lighthouseInterior)
        .field("director_lighthouseInteraction", &SC_Begining_Lighthouse::director_lighthouseInteraction)
        .field("vc_end", &SC_Begining_Lighthouse::vc_end)
        .field("ic_rotation", &SC_Begining_Lighthouse::ic_rotation)
        .field("anim_lighthouseBulb", &SC_Begining_Lighthouse::anim_lighthouseBulb)
        .field("ic_cloud", &SC_Begining_Lighthouse::ic_cloud)
        .field("lightbulbHasLock", &SC_Begining_Lighthouse::lightbulbHasLock)
        .field("maxTruncatedLightbulbHeight", &SC_Begining_Lighthouse::maxTruncatedLightbulbHeight)
        .field("blockParent", &SC_Begining_Lighthouse::blockParent)
        .field("blockPieceLeft", &SC_Begining_Lighthouse::blockPieceLeft)
        .field("blockPieceRight", &SC_Begining_Lighthouse::blockPieceRight)
        .field("pieceClickSound", &SC_Begining_Lighthouse::pieceClickSound)
        .field("piecePuzzleCompleted", &SC_Begining_Lighthouse::piecePuzzleCompleted)
        .op("Init_SubStage_MountainBreaks", &SC_Begining_Lighthouse::Init_SubStage_MountainBreaks)
        .op("Delete_SubStage_MountainBreaks", &SC_Begining_Lighthouse::Delete_SubStage_MountainBreaks)
        .op("Start_WheelIC", &SC_Begining_Lighthouse::Start_WheelIC)
        .op("Init_SubStage_WheelIC", &SC_Begining_Lighthouse::Init_SubStage_WheelIC)
        .op("DeleteCollLighthouseInterior", &SC_Begining_Lighthouse::DeleteCollLighthouseInterior)
        .op("Trigger_LighthouseInterior", &SC_Begining_Lighthouse::Trigger_LighthouseInterior)
        .op("Delete_SubStage_WheelIC", &SC_Begining_Lighthouse::Delete_SubStage_WheelIC)
        .op("CheckBlockPuzzleCompleted", &SC_Begining_Lighthouse::CheckBlockPuzzleCompleted)
        .op("ShowEndCinematic", &SC_Begining_Lighthouse::ShowEndCinematic);
}
