/*
 * Sets the menu up from one question, whether there is stored progress: the answer decides which
 * button panels are destroyed and which opening cinematic plays. When that cinematic reports its
 * end, StartMenu opens the menu to input. Starting over goes through a confirmation panel, and its
 * steps do nothing while a scene load is under way, so repeated taps cannot reset or load twice.
 */
#include "core/SC_ChooseLevel.h"

#include "audio/FMODSoundManager.h"
#include "core/CinematicManager.h"
#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "input/InputController.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/TextTranslatorController.h"

void SC_ChooseLevel::Start() {
    StageBaseController::Start();
    // Clears every listener, so it has to come before the menu registers its own below; the other
    // way round, the end of the cinematic would go unheard.
    EventManager::StopListeningAllEvents();
    // Done before the level manager is looked up, so the title is right even when the menu is
    // opened on its own.
    ShowTitleForLanguage();
    if (FMODSoundManager* sm = FMODSoundManager::Instance.get())
        sm->LerpParameter(stageMusic, "Inicio", 100, 25, 10, 0, false, true);

    LevelManager* lm = LevelManager::Instance.get();
    if (!lm) {
        // Opened on its own: the base has already asked for the opening scene, which builds the managers.
        engine().log().warn("SC_ChooseLevel: no level manager, the menu waits for the opening scene");
        return;
    }
    engine::CinematicDirector* director = nullptr;
    if (lm->GetLevelProgress()) {
        // A returning player loses the begin panel here, a new one the continue panel in the other
        // branch.
        if (panel_btn_begin) engine().world().Destroy(panel_btn_begin.get());
        SetAchievementButton(panel_achievements_continue.get());
        director = director_Continue.get();
    } else {
        ReAcomodateMenuButtons();
        SetAchievementButton(panel_achievements_begin.get());
        director = director_Begin.get();
    }
    CinematicManager* cm = CinematicManager::Instance.get();
    if (director && cm) {
        // Registered before the cinematic starts, so an end reported at once is still heard. The
        // event is keyed by the name of the director's object.
        EventManager::StartListening(director->gameObject().name(), EventKey_CinematicManager::cmDone,
                                     EventListener::Bind(this, &SC_ChooseLevel::StartMenu));
        cm->StartCinematic(director);
    }
    // Without an opening cinematic the scene's transition panel opens the menu.
}

void SC_ChooseLevel::ShowTitleForLanguage() {
    // Switched rather than destroyed, so a language chosen in the settings shows its title at once.
    TextTranslatorController* tr = TextTranslatorController::Instance.get();
    // Without a translator the Latin title shows.
    const bool chinese = tr && tr->IsCurrentLangChinese();
    if (engine::SceneObject* t = anim_tittle.get()) t->SetActive(!chinese);
    if (engine::SceneObject* t = anim_tittle_CH.get()) t->SetActive(chinese);
}

void SC_ChooseLevel::ReAcomodateMenuButtons() {
    if (panel_btn_continue) engine().world().Destroy(panel_btn_continue.get());
}

// Despite the name, it destroys the panel it is given; a null panel is ignored.
void SC_ChooseLevel::SetAchievementButton(engine::SceneObject* panel) {
    if (panel) engine().world().Destroy(panel);
}

// Sets the flag even when there is no input controller to wake.
void SC_ChooseLevel::StartMenu() {
    isMenuAvailable = true;
    if (InputController* ic = InputController::Instance.get()) ic->AllowInteraction();
}

bool SC_ChooseLevel::loadAsked() const {
    const LevelManager* lm = LevelManager::Instance.get();
    // Without a level manager no load can be under way, so the answer is false.
    return lm && lm->loadUnderWay();
}

// Clears the progress and changes the music but loads nothing itself; ConfirmStartOver adds the
// load.
void SC_ChooseLevel::Begin() {
    LevelManager* lm = LevelManager::Instance.get();
    if (!lm) {
        engine().log().warn("SC_ChooseLevel: no level manager, begin ignored");
        return;
    }
    if (loadAsked()) return; // a second tap while the first one loads
    if (lm->ResetProgressByChoice())
        engine().log().info("U SURE YOU WANT TO DELETE YOUR BEAUTIFUL PROGRESS?");
    lm->ResetProgress();
    DesactivateBackgroundMusic();
}

void SC_ChooseLevel::DesactivateBackgroundMusic() {
    if (FMODSoundManager* sm = FMODSoundManager::Instance.get())
        sm->LerpParameter(stageMusic, "Transición 2", 100, 0, 4, 0, true, true);
}

// Only shows the question; the progress stays untouched until ConfirmStartOver.
void SC_ChooseLevel::AskStartOver() {
    if (loadAsked()) return;
    if (engine::SceneObject* p = pnl_confirmStartOver.get()) p->SetActive(true);
}

void SC_ChooseLevel::CancelStartOver() {
    if (engine::SceneObject* p = pnl_confirmStartOver.get()) p->SetActive(false);
}

void SC_ChooseLevel::ConfirmStartOver() {
    // Begin makes the same check, but its early return would not stop the load below, so the check
    // is needed here as well.
    if (loadAsked()) return;
    // The reset comes before the load: once a load is under way, Begin would return without
    // clearing anything.
    Begin();
    if (LevelManager* lm = LevelManager::Instance.get()) lm->LoadLevelFromStartLevel();
}

// Registered under StageBaseController rather than the plain component, because the menu builds on
// the stage's own Start.
VELUN_REGISTER_TYPE(SC_ChooseLevel, StageBaseController) {
    type.field("cursor", &SC_ChooseLevel::cursor)
        .field("director_Continue", &SC_ChooseLevel::director_Continue)
        .field("director_Begin", &SC_ChooseLevel::director_Begin)
        .field("isMenuAvailable", &SC_ChooseLevel::isMenuAvailable)
        .field("anim_tittle", &SC_ChooseLevel::anim_tittle)
        .field("anim_tittle_CH", &SC_ChooseLevel::anim_tittle_CH)
        .field("panel_btn_continue", &SC_ChooseLevel::panel_btn_continue)
        .field("panel_btn_begin", &SC_ChooseLevel::panel_btn_begin)
        .field("panel_achievements_continue", &SC_ChooseLevel::panel_achievements_continue)
        .field("panel_achievements_begin", &SC_ChooseLevel::panel_achievements_begin)
        .field("pnl_confirmStartOver", &SC_ChooseLevel::pnl_confirmStartOver)
        .op("StartMenu", &SC_ChooseLevel::StartMenu)
        .op("Begin", &SC_ChooseLevel::Begin)
        .op("DesactivateBackgroundMusic", &SC_ChooseLevel::DesactivateBackgroundMusic)
        .op("ReAcomodateMenuButtons", &SC_ChooseLevel::ReAcomodateMenuButtons)
        .op("ShowTitleForLanguage", &SC_ChooseLevel::ShowTitleForLanguage)
        .op("AskStartOver", &SC_ChooseLevel::AskStartOver)
        .op("CancelStartOver", &SC_ChooseLevel::CancelStartOver)
        .op("ConfirmStartOver", &SC_ChooseLevel::ConfirmStartOver);
}
