/*
 * Runs a stage as a chain of steps, each begun by the end of a cinematic or by a touch. The
 * opening cinematic leads to the cloud step, where touched clouds are removed and counted; the
 * last one needed starts a second cinematic, whose end makes the tower touchable and sends the
 * title away. The mountain's begin event fades the music and switches on the end background. A
 * cinematic that cannot start is skipped by calling its follow-up directly, so the chain keeps
 * moving.
 */
#include "stages/SC_Begining.h"

#include "audio/FMODSoundManager.h"
#include "core/CinematicManager.h"
#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "input/CameraController.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/ObjectController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/CameraFadeEffect_Cinematic.h"
#include "presentation/ShaderTextureManager.h"
#include "presentation/TextTranslatorController.h"

// Progress is saved as soon as this stage starts, not when it is finished.
void SC_Begining::Start() {
    if (LevelManager* levels = LevelManager::Instance.get()) levels->SavePrologueDone();
    StageBaseController::Start();
    // The camera and the fade effect get the same texture, so the effect holds the picture that
    // camera renders. Without the shared manager both keep the textures they already have.
    if (ShaderTextureManager* shared = ShaderTextureManager::Instance.get()) {
        if (engine::Camera* cam = cam_blackWorld.get()) cam->targetTexture = shared->tex;
        if (CameraFadeEffect_Cinematic* fade = camFadeEffect.get()) fade->cam_texture = shared->tex;
    }
    Init_SubStage_Begin();
}

void SC_Begining::Init_SubStage_Begin() {
    // Both end listeners are registered before the opening is started below, so its end event
    // finds one waiting. They are keyed by the director's name, so the names must be those the
    // events are sent under.
    if (engine::CinematicDirector* d = director_begin.get())
        EventManager::StartListening(d->name(), EventKey_CinematicManager::cmDone,
                                     EventListener::Bind(this, &SC_Begining::afterOpening));
    if (engine::CinematicDirector* d = director_cloudICEnd.get())
        EventManager::StartListening(d->name(), EventKey_CinematicManager::cmDone,
                                     EventListener::Bind(this, &SC_Begining::afterCloudCinematic));
    // If the opening is skipped, afterOpening runs inside this call, before the title is chosen
    // below.
    startOrSkip(director_begin.get(), &SC_Begining::afterOpening);

    // One title stays: the Chinese one for the Chinese languages, the Latin-script one for the rest.
    TextTranslatorController* text = TextTranslatorController::Instance.get();
    // Without a translator this is false, so the Chinese title is dropped and the Latin-script one
    // stays.
    const bool chinese = text && text->IsCurrentLangChinese();
    engine::Animator* dropped = chinese ? anim_velunTittle.get() : anim_velunTittle_CH.get();
    if (dropped) world().Destroy(&dropped->gameObject());
}

// Without its cinematic a step would wait for an end that never comes: it goes on at once instead.
void SC_Begining::startOrSkip(engine::CinematicDirector* director, void (SC_Begining::*skipped)()) {
    // On success nothing more happens here: the follow-up comes later through the listener. Only a
    // failed start calls it directly, so a given start leads to it by one route or the other.
    if (CinematicManager::Start(director)) return;
    engine().log().warn("SC_Begining: a cinematic is missing; the stage goes on without it");
    (this->*skipped)();
}

void SC_Begining::afterOpening() {
    Delete_PreviousSubStage();
    Start_SubStage_CloudsIC();
}

// Reached from the second cinematic's end event, or straight from ShowEndCinematic when that
// cinematic is skipped.
void SC_Begining::afterCloudCinematic() {
    Delete_PreviousSubStage();
    EnableTowerInteraction();
    EnableTittleDisappear();
}

void SC_Begining::Start_SubStage_CloudsIC() {
    // Listening begins only once the opening is over, so an earlier touch of the mountain is not
    // acted on. Click_DoAction passes over the same name, which leaves the mountain to this event
    // alone.
    EventManager::StartListening(kMountain, EventKey_IC::Begin,
                                 EventListener::Bind(this, &SC_Begining::Trigger_MountainIC));
    if (InputController* input = InputController::Instance.get()) input->AllowInteraction(false);
}

// Counts a touched cloud and ends the step when enough are gone. Anything without an
// ObjectController is ignored.
void SC_Begining::Click_DoAction(InteractableController* ic_object) {
    // The tower and the mountain are touchable too, but only clouds clear the sky.
    if (!ic_object || ic_object == ic_tower.get() || ic_object->obj_name == kMountain) return;
    ObjectController* cloud = ic_object->ObjectController();
    // The flag is set before the cloud is counted and destroyed, so a repeated touch of the same
    // cloud cannot count twice.
    if (!cloud || cloud->activated) return;
    cloud->activated = true;
    ++currentCloudsGone;
    world().Destroy(ic_object);
    // With numTotalClouds at 3 and a count starting from 0, the first two clouds return here and
    // the third goes on. Once win is set, further clouds are still removed but cannot start the
    // ending again.
    if (currentCloudsGone < numTotalClouds || win) return;
    win = true;
    ShowEndCinematic();
    if (engine::Animator* title = remainingTittle()) title->gameObject().SetActive(true);
}

void SC_Begining::ShowEndCinematic() {
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    startOrSkip(director_cloudICEnd.get(), &SC_Begining::afterCloudCinematic);
    // The sound is scheduled whether the cinematic plays or is skipped. The method is called by
    // name, so renaming it means changing this string and the registered op too.
    Invoke("LaunchVelunSFX", velunWaitTime);
}

void SC_Begining::LaunchVelunSFX() {
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (!sound) return;
    // The sound is placed at the main camera's position; if either the holder or its camera is
    // absent, the default position is used.
    engine::Vector3 at;
    if (CameraController* holder = CameraController::Instance.get())
        if (engine::Camera* main = holder->mainCamera.get()) at = main->transform().position();
    sound->PlayOneShot(velunTimeSFX, at);
    // The music dips for the title and comes back; the second request replaces the first.
    sound->LerpParameter(stageMusic, "Transición 2", 100, 50, 3, 0, false, true);
    // Starts from 50, the value the request above heads for; change the two together or the music
    // will jump.
    sound->LerpParameter(stageMusic, "Transición 2", 50, 100, 3, 7, false, true);
}

void SC_Begining::EnableTowerInteraction() {
    if (InteractableController* tower = ic_tower.get()) {
        // The flag and the collider are both switched on; a tower without a collider gets just the
        // flag.
        tower->canInteract = true;
        if (auto* collider = tower->GetComponent<engine::Collider2D>()) collider->setEnabled(true);
    } else {
        engine().log().warn("SC_Begining: no tower to make touchable");
    }
    if (InputController* input = InputController::Instance.get()) input->AllowInteraction(false);
}

void SC_Begining::EnableTittleDisappear() {
    if (engine::Animator* title = remainingTittle()) title->Play("Disappear");
}

void SC_Begining::Trigger_MountainIC() {
    // The end background starts the stage's last cinematic once; a second touch must not restart it.
    if (mountainTouched) return;
    // Set before the fade and the background, so a further event returns at the check above.
    mountainTouched = true;
    TransitionStageMusicToCinematic();
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    if (engine::SceneObject* end = endBackground.get())
        end->SetActive(true);
    else
        engine().log().warn("SC_Begining: no end background; the stage cannot end");
}

// Drives a different parameter from the title's dip in LaunchVelunSFX, taking it from 100 to 0.
void SC_Begining::TransitionStageMusicToCinematic() {
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->LerpParameter(stageMusic, "Transición 1", 100, 0, 1, 0, false, true);
}

// The first title wins whenever its reference is set. For Chinese languages the other is found
// only because the reference to the destroyed one reads null. Callers must accept null, as a scene
// may have neither.
engine::Animator* SC_Begining::remainingTittle() const {
    if (engine::Animator* a = anim_velunTittle.get()) return a;
    return anim_velunTittle_CH.get();
}

// currentCloudsGone is a registered field, so a count set there shifts how many touches are
// needed. The progress flags win and mountainTouched are not registered, nor are the two cinematic
// follow-ups, which are bound by pointer instead of by name.
VELUN_REGISTER_TYPE(SC_Begining, StageBaseController) {
    type.field("ic_tower", &SC_Begining::ic_tower)
        .field("numTotalClouds", &SC_Begining::numTotalClouds)
        .field("anim_velunTittle", &SC_Begining::anim_velunTittle)
        .field("anim_velunTittle_CH", &SC_Begining::anim_velunTittle_CH)
        .field("currentCloudsGone", &SC_Begining::currentCloudsGone)
        .field("director_begin", &SC_Begining::director_begin)
        .field("director_cloudICEnd", &SC_Begining::director_cloudICEnd)
        .field("cam_blackWorld", &SC_Begining::cam_blackWorld)
        .field("camFadeEffect", &SC_Begining::camFadeEffect)
        .field("endBackground", &SC_Begining::endBackground)
        .field("velunTimeSFX", &SC_Begining::velunTimeSFX)
        .field("velunWaitTime", &SC_Begining::velunWaitTime)
        .op("Init_SubStage_Begin", &SC_Begining::Init_SubStage_Begin)
        .op("Start_SubStage_CloudsIC", &SC_Begining::Start_SubStage_CloudsIC)
        .op("ShowEndCinematic", &SC_Begining::ShowEndCinematic)
        .op("LaunchVelunSFX", &SC_Begining::LaunchVelunSFX)
        .op("EnableTowerInteraction", &SC_Begining::EnableTowerInteraction)
        .op("EnableTittleDisappear", &SC_Begining::EnableTittleDisappear)
        .op("Trigger_MountainIC", &SC_Begining::Trigger_MountainIC)
        .op("TransitionStageMusicToCinematic", &SC_Begining::TransitionStageMusicToCinematic);
}
