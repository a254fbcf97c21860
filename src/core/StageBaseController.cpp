/*
 * Carries the life of a stage from its creation to the load of the next one. Awake publishes the
 * stage as Instance and brings in the managers if they are absent, and Start decides whether music
 * plays. During play the callbacks and sub-stage calls do the stage's work. It ends either through
 * EndScene, which switches input off and asks the level manager for a scene, or through a preload
 * that is held back until PlayNextScenePreviouslyLoaded lets it in. currentScene, read in Awake,
 * is the key for progress and next-level lookups.
 */
#include "core/StageBaseController.h"

#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "input/CameraController.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/ObjectController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/AsyncOperation.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

#include "audio/MusicManager.h"
#include "input/IC_Swipe_PuzzlePiece.h"

engine::Ref<StageBaseController> StageBaseController::Instance;

void StageBaseController::Awake() {
    Instance = this;
    currentScene = engine().scenes().activeSceneName();
    if (!LevelManager::Instance) {
        if (currentScene == "ChooseLevel" || currentScene == "Credits") {
            // The menu and the credits are reached through the opening scene, which brings the managers.
            engine().scenes().LoadSceneAsync("1. OpenScene");
        } else {
            engine().Instantiate("GameManager");
        }
    }
    // Tested again and not as an else, since the instantiation above can have brought the manager
    // in, while a scene load has just been requested on the other route.
    if (LevelManager::Instance) {
        // Drops listeners left from before, and with them any that a derived stage registered
        // ahead of calling this Awake.
        EventManager::StopListeningAllEvents();
        if (CameraController* cam = CameraController::Instance.get()) cam->UpdateCamera();
    }
}

void StageBaseController::OnDestroy() {
    // The next stage may already have put itself in Instance before this one is destroyed; the
    // test keeps that newer reference.
    if (Instance.get() == this) Instance.reset();
}

void StageBaseController::Start() {
    startStageMusic();
}

void StageBaseController::startStageMusic() {
    bool menu = currentScene == "ChooseLevel";
    bool played = LevelManager::Instance && LevelManager::Instance->previousLevelHasBeenPlayed;
    // The menu passes in any case. Another stage needs both a music name and a level manager whose
    // previousLevelHasBeenPlayed is set, so a stage opened with that flag still false starts no
    // music here.
    if (!menu && !(stageMusicName != MusicName::None && played)) return;
    // The music table arrives with the audio layer; until then a stage keeps its authored music path and
    // plays nothing.
    if (MusicManager* music = MusicManager::Instance.get()) {
        // An entry in the table replaces the authored path; without one the authored path stays.
        // This happens even when skipStageMusicOnStart holds back the playing.
        if (auto path = music->GetMusicString(stageMusicName)) stageMusic = *path;
        if (!skipStageMusicOnStart) {
            // Stays null when there is no camera controller or it has no main camera, and the
            // music is then started without a source.
            engine::Transform* source = nullptr;
            if (CameraController* cam = CameraController::Instance.get())
                if (engine::Camera* main = cam->mainCamera.get()) source = &main->transform();
            music->PlayMusic(stageMusicName, source, true);
        }
    }
}

// The default callbacks do nothing: each stage script overrides the ones its objects use.
void StageBaseController::DoAction(ObjectController*) {}
void StageBaseController::Click_DoAction(InteractableController*) {}
void StageBaseController::MultipleTaps_DoAction(InteractableController*) {}
void StageBaseController::Drag_Alert(IC_Drag*, Direction) {}
bool StageBaseController::Drag_DoAction(engine::Collider2D*, engine::Collider2D*) {
    return false;
}
void StageBaseController::Swipe_DoAction(IC_Swipe*) {}
void StageBaseController::Swipe_DoAction(IC_Swipe*, Direction) {}
void StageBaseController::Rotate_DoAction(IC_Rotate*) {}
void StageBaseController::Click_GroupElementAction(OC_GroupElement*) {}
bool StageBaseController::Drag_GroupElementAction(OC_GroupElement*) {
    return false;
}
void StageBaseController::Swipe_GroupElementAction(OC_GroupElement*) {}
void StageBaseController::TriggerEnterColliderAction(OC_TriggerCollider*, engine::Collider2D*) {}
void StageBaseController::TriggerExitColliderAction(OC_TriggerCollider*, engine::Collider2D*) {}
void StageBaseController::TriggerCollider3DAction(OC_Trigger3DCollider*, engine::Collider3D*) {}
void StageBaseController::ShaderEffectAction(const std::string&) {}

engine::Vector3 StageBaseController::Swipe_Puzzle([[maybe_unused]] IC_Swipe_PuzzlePiece* ic_object,
                                                  Direction) {
    // The piece stays where its own logic put it.
    if (ic_object) return ic_object->targetPosition;
    return {};
}

void StageBaseController::TriggerLevelCompleted() {
    LevelManager* lm = LevelManager::Instance.get();
    if (!lm) return;
    // The next stage's startStageMusic reads this flag to decide whether its music may start.
    lm->previousLevelHasBeenPlayed = true;
    lm->SaveNextLevelProgress(currentScene);
}

void StageBaseController::Activate_SubStage(int id) {
    // Ids count from zero: with three sub-stages 0 to 2 pass, while -1 and 3 are logged and
    // ignored. The size is cast to int so that a negative id is not turned into a huge unsigned
    // number.
    if (id < 0 || id >= static_cast<int>(subStages.size())) {
        engine().log().warn("Substage does not exist");
        return;
    }
    if (engine::SceneObject* o = subStages[static_cast<size_t>(id)].get()) o->SetActive(true);
}

void StageBaseController::Delete_SubStage(int id) {
    if (id < 0 || id >= static_cast<int>(subStages.size())) {
        engine().log().warn("Substage does not exist");
        return;
    }
    // The slot stays in the list, so the ids of the other sub-stages do not change.
    if (engine::SceneObject* o = subStages[static_cast<size_t>(id)].get()) world().Destroy(o);
}

void StageBaseController::Delete_PreviousSubStage() {
    if (subStages.empty()) return;
    if (engine::SceneObject* o = subStages.front().get()) world().Destroy(o);
    // Unlike Delete_SubStage, this removes the slot, and the later ids move down by one: what was
    // sub-stage 2 is now 1.
    subStages.erase(subStages.begin());
}

// Assets of a scene go with the scene in this engine, so there is nothing left to release before a load.
void StageBaseController::EndScene() {
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    if (LevelManager* lm = LevelManager::Instance.get()) lm->LoadNextLevel(currentScene);
}

void StageBaseController::EndScene(float time) {
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    // Input is already off during the wait; the delayed call is to the EndScene without arguments,
    // the overload registered under this name.
    Invoke("EndScene", time);
}

void StageBaseController::EndScene(const std::string& next) {
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    // Goes to the scene passed in; the nextScene field is not consulted.
    if (LevelManager* lm = LevelManager::Instance.get()) lm->LoadLevel(next, true);
}

void StageBaseController::LoadNextScenePreviously() {
    LevelManager* lm = LevelManager::Instance.get();
    if (!lm) {
        engine().log().warn("LoadNextScenePreviously: no level manager, nothing to preload");
        return;
    }
    StartCoroutine(LoadNextScene(lm->GetNextLevel(currentScene)));
}

// The name is taken by value because a coroutine can outlive the call, and a reference to the
// caller's temporary would dangle.
engine::Routine StageBaseController::LoadNextScene(std::string level) {
    // One preload per stage: async is not cleared in this class, so a second request is logged and
    // dropped, even after a failed load.
    if (async) {
        engine().log().warn("ERROR - Try to Preload: " + level);
        co_return;
    }
    async = engine().scenes().LoadSceneAsync(level);
    // Holds the loaded scene back; PlayNextScenePreviouslyLoaded sets this to true when the stage
    // is ready to go.
    async->allowSceneActivation = false;
    co_await engine::NextFrame{};
}

void StageBaseController::PlayNextScenePreviouslyLoaded() {
    if (!async || async->failed) {
        // Never stall on a scene that is not there: go on the ordinary way.
        engine().log().warn("PlayNextScenePreviouslyLoaded: no scene preloaded, loading the next level");
        if (LevelManager* lm = LevelManager::Instance.get()) lm->LoadNextLevel(currentScene);
        return;
    }
    // Progress is saved before activation, while this stage and its currentScene are still in
    // place.
    TriggerLevelCompleted();
    async->allowSceneActivation = true;
}

void StageBaseController::PlayNextScenePreviouslyLoaded(float time) {
    Invoke("PlayNextScenePreviouslyLoaded", time);
}

// Picks one of three outcomes from the interaction state. A call during an interaction ends it,
// marks the object activated and plays forwards; the next call, with no interaction, clears the
// mark and plays backwards; a further one finds neither and plays the fail animation. A completed
// puzzle is left alone.
void StageBaseController::AnimationBackwards(bool isPuzzleCompleted, InteractableController* ic,
                                             const std::string& failAnimation) {
    if (isPuzzleCompleted) return;
    engine::Animator* anim = ic ? ic->Anim() : nullptr;
    ObjectController* oc = ic ? ic->ObjectController() : nullptr;
    if (!anim || !oc) {
        engine().log().warn(
            "AnimationBackwards: needs an interactable with an animator and an object controller");
        return;
    }
    if (ic->Interacting()) {
        ic->Interacting(false);
        oc->activated = true;
        anim->SetFloat("Speed", 1);
    } else if (oc->activated) {
        oc->activated = false;
        anim->SetFloat("Speed", -1);
    } else {
        anim->Play(failAnimation);
        // The reverse branch may have left Speed at -1, so it is set forwards again for the fail
        // animation.
        anim->SetFloat("Speed", 1);
    }
}

void StageBaseController::AnimationBackwards(bool isPuzzleCompleted, InteractableController* ic) {
    // The null test comes before Interacting, so a missing interactable returns quietly; this
    // overload acts just during an interaction and leaves that state as it is.
    if (isPuzzleCompleted || !ic || !ic->Interacting()) return;
    engine::Animator* anim = ic->Anim();
    if (!anim) {
        engine().log().warn("AnimationBackwards: no animator on " + ic->name());
        return;
    }
    anim->SetFloat("Speed", -1);
    anim->SetBool("Activate", true);
}

// EndScene and PlayNextScenePreviouslyLoaded are overloaded, so the casts pick the versions
// without arguments. The delayed calls above use these same names.
VELUN_REGISTER_TYPE(StageBaseController, engine::Component) {
    type.field("win", &StageBaseController::win)
        .field("nextScene", &StageBaseController::nextScene)
        .field("subStages", &StageBaseController::subStages)
        .field("stageMusicName", &StageBaseController::stageMusicName)
        .field("skipStageMusicOnStart", &StageBaseController::skipStageMusicOnStart)
        .field("stageMusic", &StageBaseController::stageMusic)
        .op("TriggerLevelCompleted", &StageBaseController::TriggerLevelCompleted)
        .op("Activate_SubStage", &StageBaseController::Activate_SubStage)
        .op("Delete_SubStage", &StageBaseController::Delete_SubStage)
        .op("Delete_PreviousSubStage", &StageBaseController::Delete_PreviousSubStage)
        .op("EndScene", static_cast<void (StageBaseController::*)()>(&StageBaseController::EndScene))
        .op("LoadNextScenePreviously", &StageBaseController::LoadNextScenePreviously)
        .op("PlayNextScenePreviouslyLoaded", static_cast<void (StageBaseController::*)()>(
                                                 &StageBaseController::PlayNextScenePreviouslyLoaded));
}
