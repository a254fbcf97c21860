/*
 * Runs the credits stage: its own music, a skip button that comes in late, and one way out to the
 * menu. Start replaces the base class's Start, sets up the stage and queues AppearSkipButton. The
 * back key, polled in Update, and the registered BackToMenu op lead to the same BackToMenu, where
 * the leaving_ flag lets a single scene load through however many requests arrive.
 */
#include "core/SC_Credits.h"

#include "audio/MusicManager.h"
#include "core/AchievementsManager.h"
#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/UIButtonFunctions.h"
#include "input/InputController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Preferences.h"
#include "platform/ui/RectTransform.h"

void SC_Credits::Start() {
    // The credits play their own music whatever came before.
    if (MusicManager* music = MusicManager::Instance.get()) music->PlayMusic(stageMusicName, nullptr, false);
    EventManager::StopListeningAllEvents();
    if (engine().prefs().GetInt("firtgameplayed0") == 1) AchievementsManager::ReportIfRunning(11);
    // The text has to match the op name registered at the bottom, so rename both together.
    Invoke("AppearSkipButton", skipButtonDelay);
    // The scene that opened the credits switched interaction off as it left.
    if (InputController* ic = InputController::Instance.get()) ic->AllowInteraction();
}

// The back key leaves the credits the way their own skip does; players expect it to, and the credits have
// no pause panel to open instead.
void SC_Credits::Update() {
    if (engine().input().GetKeyUp(engine::Key::Escape)) BackToMenu();
}

void SC_Credits::BackToMenu() {
    // A second key press or a tap during the load returns here; the flag is set before the load
    // begins and is not cleared in this class.
    if (leaving_) return;
    leaving_ = true;
    const std::string menu = LevelManager::Instance ? LevelManager::Instance->menuName() : "ChooseLevel";
    // The button functions are preferred because their LoadNewScene also puts the menu cursor away
    // where that controller is built in; the level manager alone skips that step.
    if (UIButtonFunctions* buttons = GetComponent<UIButtonFunctions>())
        buttons->LoadNewScene(menu);
    else if (LevelManager* lm = LevelManager::Instance.get())
        lm->LoadScene(menu);
}

void SC_Credits::UpdateSkipButton() {
    engine::SceneObject* skip = btn_skip.get();
    engine::ui::RectTransform* panel = panel_skip.get();
    if (!skip || !panel) return;
    // Reparent first: the local position below is measured from the new parent.
    skip->transform().SetParent(&panel->transform(), false);
    skip->transform().setLocalPosition({420, 85, 0});
}

void SC_Credits::AppearSkipButton() {
    if (engine::SceneObject* skip = btn_skip.get()) skip->SetActive(true);
    isMenuAvailable = true;
    if (InputController* ic = InputController::Instance.get()) ic->AllowInteraction();
}

VELUN_REGISTER_TYPE(SC_Credits, StageBaseController) {
    type.field("cursor", &SC_Credits::cursor)
        .field("btn_skip", &SC_Credits::btn_skip)
        .field("panel_skip", &SC_Credits::panel_skip)
        .field("isMenuAvailable", &SC_Credits::isMenuAvailable)
        .field("skipButtonDelay", &SC_Credits::skipButtonDelay)
        .op("UpdateSkipButton", &SC_Credits::UpdateSkipButton)
        .op("AppearSkipButton", &SC_Credits::AppearSkipButton)
        .op("BackToMenu", &SC_Credits::BackToMenu);
}
