/*
 * Runs the tower from which the player enters puzzle windows, and restores it on each return.
 * WindowPuzzlesController holds what outlasts a visit: the level, the used windows, the
 * constellations shown and the camera position. Start shuts windows that have no puzzle scene,
 * then takes the first-time path with the opening cinematic or the return path that rebuilds the
 * tower from the record. A press on a window writes to the record, plays the entry cinematic and,
 * after its duration, BeginPuzzleLevel ends the stage into the puzzle scene.
 */
#include "stages/SC_NonInfinityLighthouse.h"

#include "audio/FMODSoundManager.h"
#include "core/CinematicManager.h"
#include "core/EventManager.h"
#include "input/CursorController.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/OC_GroupElement.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneManager.h"
#include "platform/render/VirtualCamera.h"
#include "stages/WindowPuzzlesController.h"

#include <algorithm>

void SC_NonInfinityLighthouse::Start() {
    StageBaseController::Start();
    if (InputController* input = InputController::Instance.get()) input->allowPaneo = true;

    WindowPuzzlesController* record = WindowPuzzlesController::Instance.get();
    if (!record)
        engine().log().warn("SC_NonInfinityLighthouse: no window record; every visit looks like the first");
    const int current = level();
    if (current == 2) Invoke("Trigger_SXF_RonsocoWalk2", 3.5f);
    if (current == 3) Invoke("Trigger_SXF_RonsocoWalk3", 3.5f);

    // Done on both paths and before either of them allows input, so a window without a scene is
    // already shut when presses begin to count.
    closeWindowsWithoutPuzzle();
    // The null test comes first so that the flag is not read without a record; a missing record
    // takes the first-time path.
    if (!record || record->firtTimeStarted)
        Init_SubStage_Begin_FirstTime();
    else
        Init_SubStage_Begin_OtherTime();
}

// Without a record the level is 1, so a window of group 3 leads to RotationPuzzle1.3.
int SC_NonInfinityLighthouse::level() const {
    WindowPuzzlesController* record = WindowPuzzlesController::Instance.get();
    return record ? record->currentDificultyLevel : 1;
}

// BeginPuzzleLevel puts the same name together on its own. The two must stay alike, or the check
// for missing scenes would test another scene than the one entered. The number after the dot is
// the groupID; the elementID is what marks a window as used.
std::string SC_NonInfinityLighthouse::PuzzleSceneFor(const OC_GroupElement& window) const {
    return "RotationPuzzle" + std::to_string(level()) + "." + std::to_string(window.groupID);
}

// A window that would lead into a puzzle scene the game does not have is kept shut, so a press on it can
// never end the stage into nothing.
void SC_NonInfinityLighthouse::closeWindowsWithoutPuzzle() {
    for (const auto& ref : windows) {
        OC_GroupElement* window = ref.get();
        if (!window) {
            engine().log().warn("SC_NonInfinityLighthouse: a window of the list is missing");
            continue;
        }
        if (!window->activated) continue;
        const std::string scene = PuzzleSceneFor(*window);
        if (engine().scenes().sceneExists(scene)) continue;
        // Click_GroupElementAction ignores a window that is not activated, and this is what keeps
        // it shut. The window is not added to openedWindows, so the next visit tests it again at
        // the level of that time.
        window->activated = false;
        engine().log().warn("SC_NonInfinityLighthouse: window " + window->name() + " (elementID " +
                            std::to_string(window->elementID) + ") opens " + scene +
                            ", which does not exist; it cannot be entered");
    }
}

void SC_NonInfinityLighthouse::Init_SubStage_Begin_FirstTime() {
    // Cleared before the cinematic plays, so a later Start with the same record takes the return
    // path even if the opening was cut short.
    if (WindowPuzzlesController* record = WindowPuzzlesController::Instance.get())
        record->firtTimeStarted = false;
    // The listeners wait for the fixed name BeginCM and not for the director's own name, so the
    // done event must be raised under that name to open the tower.
    EventManager::StartListening("BeginCM", EventKey_CinematicManager::cmDone,
                                 EventListener::Bind(this, &SC_NonInfinityLighthouse::Delete_SubStage_Begin));
    EventManager::StartListening(
        "BeginCM", EventKey_CinematicManager::cmDone,
        EventListener::Bind(this, &SC_NonInfinityLighthouse::Init_SubStage_NonInfLighthouse));
    // Start reports whether the cinematic could be played. On failure the two steps the listeners
    // would have run are called here in the same order.
    if (!CinematicManager::Start(director_begin.get())) {
        // Without the opening the player would wait for ever: go straight to the tower.
        engine().log().warn(
            "SC_NonInfinityLighthouse: no opening cinematic to play; the tower opens at once");
        Delete_SubStage_Begin();
        Init_SubStage_NonInfLighthouse();
    }
}

void SC_NonInfinityLighthouse::Init_SubStage_Begin_OtherTime() {
    Delete_PreviousSubStage();
    // Puts the camera back where Click_GroupElementAction saved it, so the player returns to the
    // window just left.
    if (engine::VirtualCamera* cam = vcam_Tower.get())
        if (WindowPuzzlesController* record = WindowPuzzlesController::Instance.get())
            cam->transform().setPosition(record->vcam_pos);
    ShowConstelation();
    CloseWindows();
    // The tower is rebuilt first and input follows a second later, so presses come after the used
    // windows have been shut.
    Invoke("AllowInput", 1.0f);
}

void SC_NonInfinityLighthouse::playOneShot(const std::string& path) {
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(path, engine::Vector3());
}

void SC_NonInfinityLighthouse::Trigger_SXF_RonsocoWalk2() {
    playOneShot(sfx_ronsocoWalking2);
}

void SC_NonInfinityLighthouse::Trigger_SXF_RonsocoWalk3() {
    playOneShot(sfx_ronsocoWalking3);
}

void SC_NonInfinityLighthouse::Delete_SubStage_Begin() {
    Delete_PreviousSubStage();
}

void SC_NonInfinityLighthouse::Init_SubStage_NonInfLighthouse() {
    if (InputController* input = InputController::Instance.get()) input->AllowInteraction(true);
}

void SC_NonInfinityLighthouse::AllowInput() {
    if (InputController* input = InputController::Instance.get()) input->AllowInteraction(true);
}

void SC_NonInfinityLighthouse::ShowConstelation() {
    WindowPuzzlesController* record = WindowPuzzlesController::Instance.get();
    if (!record) return;
    std::vector<int>& shown = record->triggeredConstelations;
    // The newest constellation lags the level by two. Level 1 gives -1 and shows nothing new,
    // level 2 gives 0 and level 3 gives 1.
    const int d = record->currentDificultyLevel - 2;
    // The two lists may differ in length, so an index past the end of either, or an empty entry,
    // is passed over.
    auto activate = [](std::vector<engine::Ref<engine::SceneObject>>& list, int i) {
        if (i < static_cast<int>(list.size()))
            if (engine::SceneObject* o = list[static_cast<size_t>(i)].get()) o->SetActive(true);
    };
    for (int i = 0; i < static_cast<int>(contelations.size()); ++i) {
        // Position i of the record must hold i itself to count as shown. At level 2 with an empty
        // record, constellation 0 is activated from contelations and 0 is stored; on the next
        // visit this test holds and the idle object is used instead. At level 3 the idle 0 appears
        // together with a new 1.
        if (i < static_cast<int>(shown.size()) && shown[static_cast<size_t>(i)] == i) {
            activate(contelations_idle, i);
        } else if (i == d) {
            activate(contelations, i);
            shown.push_back(i);
        } else if (i < d) {
            // An older constellation that was not recorded is activated as well, but not stored,
            // so it is not switched to its idle object by this visit.
            activate(contelations, i);
        }
    }
}

void SC_NonInfinityLighthouse::CloseWindows() {
    WindowPuzzlesController* record = WindowPuzzlesController::Instance.get();
    if (!record) return;
    for (const auto& ref : windows) {
        OC_GroupElement* window = ref.get();
        if (!window) continue;
        const auto& used = record->openedWindows;
        // Used windows are matched by elementID, so two windows sharing one would both be shut.
        if (std::find(used.begin(), used.end(), window->elementID) == used.end()) continue;
        window->activated = false;
        InteractableController* ic = window->ic();
        if (engine::Animator* anim = ic ? ic->Anim() : nullptr) anim->Play("Nothing");
    }
}

void SC_NonInfinityLighthouse::Click_GroupElementAction(OC_GroupElement* oc_object) {
    if (!oc_object || !oc_object->activated) return;
    // Input goes off before anything else, so a second press during the entry cinematic cannot
    // start another entry.
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    // Kept for BeginPuzzleLevel, which runs later through Invoke and gets no argument.
    oc = oc_object;
    WindowPuzzlesController* record = WindowPuzzlesController::Instance.get();
    // The position is saved before the zoom camera is set on the window, as the return path needs
    // the tower view.
    if (record && vcam_Tower) record->vcam_pos = vcam_Tower->transform().position();
    if (engine::VirtualCamera* zoom = vcam_zoomWindow.get()) {
        zoom->follow = &oc_object->gameObject();
        zoom->priority = 30;
    }
    // The window counts as used from the moment it is entered, whatever happens in the puzzle;
    // nothing in this class takes it out again.
    if (record) record->openedWindows.push_back(oc_object->elementID);

    // One duration serves both the music parameter and the wait before the scene change. With no
    // director it stays 0, so the puzzle scene is due at once.
    float duration = 0;
    if (engine::CinematicDirector* director = director_beginLevel.get()) {
        director->Play();
        duration = static_cast<float>(director->duration());
    }
    playOneShot(windowEnterSFX);
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->LerpParameter(stageMusic, "Entras a las tuberías", 100, 0, duration, 0, false, true);
    if (CursorController* cursor = CursorController::Instance.get()) cursor->isBackgroundBlack = false;
    Invoke("BeginPuzzleLevel", duration);
}

void SC_NonInfinityLighthouse::BeginPuzzleLevel() {
    if (!oc) {
        engine().log().warn("SC_NonInfinityLighthouse: BeginPuzzleLevel with no window entered");
        return;
    }
    // Set starts the text afresh, so nothing of an earlier name remains: level 2 and group 1 give
    // RotationPuzzle2.1.
    nextLevel.Set("RotationPuzzle")
        .Append(std::to_string(level()))
        .Append(".")
        .Append(std::to_string(oc->groupID));
    EndScene(nextLevel.ToString());
}

void SC_NonInfinityLighthouse::Delete_SubStage_NonInfLighthouse() {}

// The methods that Start, the return path and the window press call through Invoke are found in
// this list under the same spelling, so a rename has to change both. nextLevel is left out, as
// BeginPuzzleLevel rebuilds it before each use.
VELUN_REGISTER_TYPE(SC_NonInfinityLighthouse, StageBaseController) {
    type.field("windows", &SC_NonInfinityLighthouse::windows)
        .field("director_begin", &SC_NonInfinityLighthouse::director_begin)
        .field("director_beginLevel", &SC_NonInfinityLighthouse::director_beginLevel)
        .field("vcam_zoomWindow", &SC_NonInfinityLighthouse::vcam_zoomWindow)
        .field("vcam_Tower", &SC_NonInfinityLighthouse::vcam_Tower)
        .field("contelations", &SC_NonInfinityLighthouse::contelations)
        .field("contelations_idle", &SC_NonInfinityLighthouse::contelations_idle)
        .field("oc", &SC_NonInfinityLighthouse::oc)
        .field("windowEnterSFX", &SC_NonInfinityLighthouse::windowEnterSFX)
        .field("sfx_ronsocoWalking2", &SC_NonInfinityLighthouse::sfx_ronsocoWalking2)
        .field("sfx_ronsocoWalking3", &SC_NonInfinityLighthouse::sfx_ronsocoWalking3)
        .op("Init_SubStage_Begin_FirstTime", &SC_NonInfinityLighthouse::Init_SubStage_Begin_FirstTime)
        .op("Init_SubStage_Begin_OtherTime", &SC_NonInfinityLighthouse::Init_SubStage_Begin_OtherTime)
        .op("Trigger_SXF_RonsocoWalk2", &SC_NonInfinityLighthouse::Trigger_SXF_RonsocoWalk2)
        .op("Trigger_SXF_RonsocoWalk3", &SC_NonInfinityLighthouse::Trigger_SXF_RonsocoWalk3)
        .op("Delete_SubStage_Begin", &SC_NonInfinityLighthouse::Delete_SubStage_Begin)
        .op("Init_SubStage_NonInfLighthouse", &SC_NonInfinityLighthouse::Init_SubStage_NonInfLighthouse)
        .op("AllowInput", &SC_NonInfinityLighthouse::AllowInput)
        .op("ShowConstelation", &SC_NonInfinityLighthouse::ShowConstelation)
        .op("CloseWindows", &SC_NonInfinityLighthouse::CloseWindows)
        .op("BeginPuzzleLevel", &SC_NonInfinityLighthouse::BeginPuzzleLevel)
        .op("Delete_SubStage_NonInfLighthouse", &SC_NonInfinityLighthouse::Delete_SubStage_NonInfLighthouse);
}
