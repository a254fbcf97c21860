#pragma once
// The menu: a returning player gets "continue" (and a guarded way to start over), a new one gets "begin";
// the title is the one of the player's script, and the menu opens to touches once its opening has played.
#include "core/StageBaseController.h"

namespace engine {
class CinematicDirector;
}

class SC_ChooseLevel : public StageBaseController {
public:
    engine::Ref<engine::SceneObject> cursor;
    engine::Ref<engine::CinematicDirector> director_Continue;
    engine::Ref<engine::CinematicDirector> director_Begin;
    bool isMenuAvailable = false;
    // The title in Latin script and in Chinese script; the one of the current language shows.
    engine::Ref<engine::SceneObject> anim_tittle;
    engine::Ref<engine::SceneObject> anim_tittle_CH;
    engine::Ref<engine::SceneObject> panel_btn_continue;
    engine::Ref<engine::SceneObject> panel_btn_begin;
    engine::Ref<engine::SceneObject> panel_achievements_continue;
    engine::Ref<engine::SceneObject> panel_achievements_begin;
    // Asked before stored progress is thrown away.
    engine::Ref<engine::SceneObject> pnl_confirmStartOver;

    void Start() override;

    void StartMenu();
    void Begin();
    void DesactivateBackgroundMusic();
    void ReAcomodateMenuButtons();
    void SetAchievementButton(engine::SceneObject* panel);
    void ShowTitleForLanguage();
    void AskStartOver();
    void CancelStartOver();
    void ConfirmStartOver();

private:
    bool loadAsked() const;
};
