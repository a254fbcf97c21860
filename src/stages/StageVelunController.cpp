/*
 * Runs the castle stage from its opening cinematic to the explosion. Start first corrects the
 * group counts against the scene, then plays the opening, whose done event closes that sub-stage
 * and opens the windows. A click goes through Click_GroupElementAction to WindowClicked, which
 * counts the group down in windowGroupCurrent, puts a half-lit group out when another is begun,
 * and frees the castle after the last group. The explosion follows through Invoke, and its
 * director's done event ends the stage; when a cinematic cannot be played, the handlers of its
 * done event are called directly.
 */
#include "stages/StageVelunController.h"

#include "audio/FMODSoundManager.h"
#include "audio/MusicManager.h"
#include "core/AchievementsManager.h"
#include "core/CinematicManager.h"
#include "core/EventManager.h"
#include "input/CameraController.h"
#include "input/CursorController.h"
#include "input/InputController.h"
#include "input/OC_GroupElement.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace {
constexpr int kAchievementCastle = 9;
constexpr float kExplosionDelay = 0.5f;
// Counted from the start of the explosion, which itself comes 0.5 s after the last click, so the
// music starts 15.5 s after that click.
constexpr float kNextMusicDelay = 15.0f;
constexpr int kCellphonePriority = 40;
} // namespace

// Validation has to come before the first sub-stage: with no opening to play, Init_SubStage_Begin
// runs straight on to everyGroupSolved, which reads the counts corrected here.
void StageVelunController::Start() {
    StageBaseController::Start();
    validateScene();
    Init_SubStage_Begin();
}

// The scene is checked against what the stage relies on, so a misauthored castle is named in the log and
// still plays to its end: no group waits for a window that does not exist, no window indexes outside the
// groups, and the explosion's end is heard under the name its director really has.
void StageVelunController::validateScene() {
    auto& log = engine().log();
    if (engine::CinematicDirector* d = director_castleExplodes.get()) {
        if (d->name() != kExplosionName)
            log.warn("StageVelunController: the explosion director is named \"" + d->name() + "\", not \"" +
                     kExplosionName + "\"; the stage ends when \"" + d->name() + "\" ends");
    } else {
        log.warn(
            "StageVelunController: no explosion director; the stage ends on its own after the explosion");
    }

    int counts[kGroups] = {};
    // A window listed twice counts once. It can be lit only once, so counting it twice would leave
    // its group one click short for ever.
    std::vector<const OC_GroupElement*> seen;
    for (const auto& ref : oc_windows) {
        const OC_GroupElement* w = ref.get();
        if (!w || std::find(seen.begin(), seen.end(), w) != seen.end()) continue;
        seen.push_back(w);
        // counts has kGroups entries, so a groupID outside them must be turned away before it is
        // used as an index.
        if (!validGroup(w->groupID)) {
            log.warn("StageVelunController: window " + w->name() + " has groupID " +
                     std::to_string(w->groupID) + ", outside 0.." + std::to_string(kGroups - 1) +
                     "; it lights no group");
            continue;
        }
        ++counts[w->groupID];
    }
    // Brings both lists to exactly four entries, cutting a longer one and filling a shorter one
    // with 0, so a valid group is a valid index in every later read.
    windowGroupTotal.resize(kGroups, 0);
    windowGroupCurrent.resize(kGroups, 0);
    for (int g = 0; g < kGroups; ++g) {
        const size_t i = static_cast<size_t>(g);
        if (counts[g] == windowGroupTotal[i]) continue;
        log.warn("StageVelunController: group " + std::to_string(g) + " has " + std::to_string(counts[g]) +
                 " windows in the scene, not " + std::to_string(windowGroupTotal[i]) +
                 (counts[g] == 0 ? "; it counts as solved" : "; lighting those solves it"));
        // Both counters change together: clicks count the current one down and putGroupOut
        // restores it from the total. With no window in group 3, {2, 3, 4, 4} becomes {2, 3, 4, 0}
        // and that group needs no click.
        windowGroupTotal[i] = counts[g];
        windowGroupCurrent[i] = counts[g];
    }

    // Short lists are only reported, since each reader tests its index first; a missing colour
    // falls back to white. A longer list passes unmentioned.
    auto checkSize = [&](size_t size, const char* what) {
        if (size < static_cast<size_t>(kGroups))
            log.warn(std::string("StageVelunController: ") + what + " lists " + std::to_string(size) +
                     " of " + std::to_string(kGroups) + "; the missing ones are skipped");
    };
    checkSize(castleCracks.size(), "castleCracks");
    checkSize(anim_symbols.size(), "anim_symbols");
    checkSize(anim_symbolFeedback.size(), "anim_symbolFeedback");
    checkSize(color_windows.size(), "color_windows");
}

std::string StageVelunController::ExplosionEventName() const {
    if (engine::CinematicDirector* d = director_castleExplodes.get()) return d->name();
    // Without a director the listeners are still registered, under the expected name, and
    // TriggerCastleExplodes takes over the ending.
    return kExplosionName;
}

void StageVelunController::Init_SubStage_Begin() {
    CameraController* holder = CameraController::Instance.get();
    // Without a camera controller the larger screens' opening is used.
    const bool phone = holder && holder->currentPlatform == Platform::Smartphone;
    engine::CinematicDirector* opening = phone ? director_beginCellphone.get() : director_begin.get();
    // The opening is heard under its director's name; the larger screens' opening is expected as "BeginCM".
    const std::string openingName = opening ? opening->name() : std::string("BeginCM");
    if (!phone && openingName != "BeginCM")
        engine().log().warn("StageVelunController: the opening director is named \"" + openingName +
                            "\", not \"BeginCM\"; the windows open when \"" + openingName + "\" ends");
    // The handler that closes this sub-stage is registered ahead of the one that opens the next,
    // the same order startOrSkipOpening uses.
    EventManager::StartListening(openingName, EventKey_CinematicManager::cmDone,
                                 EventListener::Bind(this, &StageVelunController::Delete_SubStage_Begin));
    EventManager::StartListening(openingName, EventKey_CinematicManager::cmDone,
                                 EventListener::Bind(this, &StageVelunController::Init_SubStage_WindowsIC));
    // The listeners are in place before the director starts, so its end cannot be missed. When
    // nothing plays, the window sub-stage has already begun by the time the cameras and music
    // below are set up.
    startOrSkipOpening(opening);
    if (phone) {
        if (engine::VirtualCamera* cell = cam_levelCellphone.get()) {
            cell->priority = kCellphonePriority;
            // With the phone shot at (0, 2, -10), cam_level moves to that very point, while a
            // waypoint at (5, 0, 0) moves to (5, 2, -10).
            const engine::Vector3 at = cell->transform().position();
            if (engine::VirtualCamera* level = cam_level.get()) level->transform().setPosition(at);
            // The waypoints keep their own x and take the phone shot's height and depth.
            for (const auto* waypoint : {&cam_levelBeforeCellphone, &cam_levelEndCellphone})
                if (engine::SceneObject* w = waypoint->get())
                    w->transform().setPosition({w->transform().position().x, at.y, at.z});
        }
    }

    if (MusicManager* table = MusicManager::Instance.get()) {
        // Stays null without a camera controller or a main camera; the music is asked for all the
        // same.
        const engine::Transform* listener = nullptr;
        if (holder)
            if (engine::Camera* main = holder->mainCamera.get()) listener = &main->transform();
        table->PlayMusic(musicChimes, listener, true);
    }
}

// Without its opening the player would wait for ever: the windows open at once instead.
void StageVelunController::startOrSkipOpening(engine::CinematicDirector* director) {
    if (CinematicManager::Start(director)) return;
    engine().log().warn("StageVelunController: no opening cinematic to play; the windows open at once");
    // No done event will come, so its two handlers are called here by hand.
    Delete_SubStage_Begin();
    Init_SubStage_WindowsIC();
}

void StageVelunController::Delete_SubStage_Begin() {
    Delete_PreviousSubStage();
}

void StageVelunController::Init_SubStage_WindowsIC() {
    // The old listeners go before the explosion's are added; the other way round, this call would
    // drop the new ones too.
    EventManager::StopListeningAllEvents();
    const std::string end = ExplosionEventName();
    EventManager::StartListening(end, EventKey_CinematicManager::cmDone,
                                 EventListener::Bind(this, &StageVelunController::Delete_SubStage_WidowsIC));
    // EndScene is overloaded, as TriggerCastleExplodes calls it with a delay, so the cast picks
    // the form without arguments.
    EventManager::StartListening(
        end, EventKey_CinematicManager::cmDone,
        EventListener::Bind<StageBaseController>(
            this, static_cast<void (StageBaseController::*)()>(&StageBaseController::EndScene)));
    if (engine::Animator* castle = anim_castlePos.get()) castle->Play("Float");
    // With no window that lights a group nothing could ever be solved: the castle is freed at once rather
    // than left waiting for a press that changes nothing.
    if (everyGroupSolved()) {
        engine().log().warn("StageVelunController: no window lights a group; the castle explodes at once");
        freeTheCastle();
        // Going on would call AllowInteraction just after freeTheCastle has disabled interaction.
        return;
    }
    if (InputController* input = InputController::Instance.get()) input->AllowInteraction(false);
}

void StageVelunController::Delete_SubStage_WidowsIC() {
    Delete_PreviousSubStage();
}

// Every click on a window with a valid group colours it, but only an unlit one is passed on, so a
// second click cannot count twice. The colour survives WindowClicked, because putGroupOut there
// darkens the previous group and not the clicked one.
void StageVelunController::Click_GroupElementAction(OC_GroupElement* oc_object) {
    if (!oc_object || !validGroup(oc_object->groupID)) return;
    const size_t g = static_cast<size_t>(oc_object->groupID);
    if (engine::SpriteRenderer* sprite = oc_object->spriteRenderer())
        sprite->color = g < color_windows.size() ? color_windows[g] : engine::Color::white();
    if (!oc_object->activated) WindowClicked(oc_object);
}

// Counts one newly lit window. From the start, a click in group 0 shows its symbol and takes its
// count from 2 to 1; a click in group 1 then puts group 0 out, back to 2, and takes group 1 from 3
// to 2.
void StageVelunController::WindowClicked(OC_GroupElement* oc) {
    if (!oc || !validGroup(oc->groupID)) return;
    const int g = oc->groupID;
    playOneShot(sfx_windows);
    oc->activated = true;
    // A solved group stays at 0. Counting on would take it to -1, and everyGroupSolved would no
    // longer hold.
    if (windowGroupCurrent[static_cast<size_t>(g)] == 0) return;

    // Only a group still under way is put out. Solving a group clears solvingGroup, so its windows
    // stay lit when the next one is begun.
    if (solvingGroup && currentGroup != g) {
        putGroupOut(currentGroup);
        currentGroup = currentSymbol = g;
        ShowSymbol(g);
    } else if (!solvingGroup) {
        solvingGroup = true;
        currentGroup = currentSymbol = g;
        ShowSymbol(g);
    }

    int& left = windowGroupCurrent[static_cast<size_t>(g)];
    --left;
    ShowSymbolFeedback(currentSymbol);
    if (left != 0) return;

    solvingGroup = false;
    // Cracks open by the number of groups solved, not by which group it was: currentMan starts at
    // 3, so the first solved group opens castleCracks[3] and the fourth opens castleCracks[0].
    if (currentMan >= 0 && currentMan < static_cast<int>(castleCracks.size()))
        if (engine::SceneObject* crack = castleCracks[static_cast<size_t>(currentMan)].get())
            crack->SetActive(true);
    // A scene with a group that has no window ends with its last real group.
    if (currentMan <= 0 || everyGroupSolved()) freeTheCastle();
    // After the fourth group this is -1, which the range check above turns away.
    --currentMan;
}

void StageVelunController::freeTheCastle() {
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    AchievementsManager::ReportIfRunning(kAchievementCastle);
    playOneShot(sfx_win);
    // The method is named by a string, so renaming it means changing this text and its entry in
    // the type registration together.
    Invoke("TriggerCastleExplodes", kExplosionDelay);
}

// A group that validateScene found empty holds 0 from the beginning and so counts as solved.
bool StageVelunController::everyGroupSolved() const {
    return std::all_of(windowGroupCurrent.begin(), windowGroupCurrent.end(), [](int n) { return n == 0; });
}

void StageVelunController::putGroupOut(int g) {
    if (!validGroup(g)) return;
    // The full total is right only because every window of the group is made clickable again
    // below. With three of four lit, the count goes from 1 back to 4, and four clicks are needed
    // once more.
    windowGroupCurrent[static_cast<size_t>(g)] = windowGroupTotal[static_cast<size_t>(g)];
    for (const auto& ref : oc_windows) {
        OC_GroupElement* w = ref.get();
        if (!w || w->groupID != g) continue;
        if (engine::SpriteRenderer* sprite = w->spriteRenderer()) sprite->color = engine::Color::black();
        w->activated = false;
    }
    DisableSymbol(g);
}

void StageVelunController::playState(const std::vector<engine::Ref<engine::Animator>>& list, int i,
                                     const char* state) {
    // An index outside the list, or an empty slot, is passed over without a log line.
    if (i < 0 || i >= static_cast<int>(list.size())) return;
    if (engine::Animator* anim = list[static_cast<size_t>(i)].get()) anim->Play(state, 0);
}

void StageVelunController::ShowSymbol(int i) {
    playState(anim_symbols, i, "Show");
}

void StageVelunController::DisableSymbol(int i) {
    playState(anim_symbols, i, "Idle");
}

void StageVelunController::ShowSymbolFeedback(int i) {
    playState(anim_symbolFeedback, i, "Feedback");
}

void StageVelunController::TriggerCastleExplodes() {
    if (engine::SceneObject* star = starHolder.get()) star->SetActive(true);
    if (!CinematicManager::Start(director_castleExplodes.get())) {
        // Nothing would ever end the stage: it ends once the next stage's music has been started.
        engine().log().warn(
            "StageVelunController: no explosion cinematic to play; the stage ends after the music");
        // Does by hand what the two listeners on the explosion's done event would have done.
        Delete_SubStage_WidowsIC();
        // 15 + 1 = 16 s, one second after the Invoke below starts the music.
        EndScene(kNextMusicDelay + 1);
    }
    // From here on the steps are the same with or without a cinematic.
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get()) {
        sound->LerpParameter(stageMusic, "fadeout", 100, 0, 4, 1, false, false);
        sound->LerpParameter(stageMusic, "dist", 100, 0, 24, 3.5f, false, false);
    }
    Invoke("TriggerMusic_NextScene", kNextMusicDelay);
    if (CursorController* cursor = CursorController::Instance.get())
        cursor->SetIsBlackBackgroundParameter(true);
}

void StageVelunController::TriggerMusic_NextScene() {
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayEvent(musicNextScene_fondoJuegoMusical, &transform(), false);
}

void StageVelunController::playOneShot(const std::string& path) {
    if (path.empty()) return;
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(path, engine::Vector3());
}

// The group counters, currentMan and the solving state are not registered; they start from the
// header's defaults, and validateScene then corrects the counters. The two Trigger operations
// carry the same strings that Invoke is given.
VELUN_REGISTER_TYPE(StageVelunController, StageBaseController) {
    type.field("director_begin", &StageVelunController::director_begin)
        .field("director_beginCellphone", &StageVelunController::director_beginCellphone)
        .field("director_castleExplodes", &StageVelunController::director_castleExplodes)
        .field("cam_level", &StageVelunController::cam_level)
        .field("cam_levelCellphone", &StageVelunController::cam_levelCellphone)
        .field("cam_levelBeforeCellphone", &StageVelunController::cam_levelBeforeCellphone)
        .field("cam_levelEndCellphone", &StageVelunController::cam_levelEndCellphone)
        .field("anim_castlePos", &StageVelunController::anim_castlePos)
        .field("castleCracks", &StageVelunController::castleCracks)
        .field("starHolder", &StageVelunController::starHolder)
        .field("anim_symbols", &StageVelunController::anim_symbols)
        .field("anim_symbolFeedback", &StageVelunController::anim_symbolFeedback)
        .field("color_windows", &StageVelunController::color_windows)
        .field("oc_windows", &StageVelunController::oc_windows)
        .field("musicNextScene_fondoJuegoMusical", &StageVelunController::musicNextScene_fondoJuegoMusical)
        .field("musicChimes", &StageVelunController::musicChimes)
        .field("sfx_win", &StageVelunController::sfx_win)
        .field("sfx_windows", &StageVelunController::sfx_windows)
        .op("Init_SubStage_Begin", &StageVelunController::Init_SubStage_Begin)
        .op("Delete_SubStage_Begin", &StageVelunController::Delete_SubStage_Begin)
        .op("Init_SubStage_WindowsIC", &StageVelunController::Init_SubStage_WindowsIC)
        .op("Delete_SubStage_WidowsIC", &StageVelunController::Delete_SubStage_WidowsIC)
        .op("ShowSymbol", &StageVelunController::ShowSymbol)
        .op("DisableSymbol", &StageVelunController::DisableSymbol)
        .op("ShowSymbolFeedback", &StageVelunController::ShowSymbolFeedback)
        .op("TriggerCastleExplodes", &StageVelunController::TriggerCastleExplodes)
        .op("TriggerMusic_NextScene", &StageVelunController::TriggerMusic_NextScene);
}
