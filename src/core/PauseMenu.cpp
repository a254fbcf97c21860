/*
 * Toggles one paused state from key and focus events. Pausing stores the time scale and the
 * interaction flag before overwriting them, and resuming puts both back, so the two calls have to
 * stay paired; each returns at once when its state already holds.
 */
#include "core/PauseMenu.h"

#include "core/LevelManager.h"
#include "input/InputController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Preferences.h"

bool PauseMenu::IsScreenWithoutPause(const std::string& scene) {
    return scene == "1. OpenScene" || scene == "ChooseLevel" || scene == "Credits";
}

void PauseMenu::Update() {
    const engine::Input& in = engine().input();
    const bool escape = in.GetKeyUp(engine::Key::Escape);
    const bool background = in.focusLostThisFrame();
    // Stands before every early return, so the store is saved on the screens without a pause and
    // during an open pause too.
    if (background) engine().prefs().Save();
    if (!escape && !background) return;
    // Losing the focus while paused changes nothing; only Escape resumes.
    if (paused_) {
        if (escape) Resume();
        return;
    }
    if (IsScreenWithoutPause(engine().scenes().activeSceneName())) return;
    // No pause can begin while a scene is loading.
    if (const LevelManager* lm = LevelManager::Instance.get(); lm && lm->loadUnderWay()) return;
    Pause();
}

void PauseMenu::Pause() {
    if (paused_) return;
    paused_ = true;
    InputController* ic = InputController::Instance.get();
    // The controller's own scale is preferred, since that is the value it will write again after
    // the pause.
    savedTimeScale_ = ic ? ic->timeScale : engine().time().timeScale();
    savedInteraction_ = ic && ic->allowInteraction;
    // The input controller writes its time scale into the engine every frame.
    if (ic) {
        // Zeroing only the engine's scale would last until the controller's next write.
        ic->timeScale = 0;
        ic->allowInteraction = false;
        ic->ResetInput();
    }
    engine().time().setTimeScale(0);
    if (engine::SceneObject* p = pnl_pause.get()) p->SetActive(true);
    engine().log().info("pause: on");
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    if (InputController* ic = InputController::Instance.get()) {
        ic->timeScale = savedTimeScale_;
        ic->allowInteraction = savedInteraction_;
    }
    engine().time().setTimeScale(savedTimeScale_);
    if (engine::SceneObject* p = pnl_pause.get()) p->SetActive(false);
    engine().log().info("pause: off");
}

void PauseMenu::BackToMenu() {
    // Resumes first, so the stopped time scale and the blocked interaction are not carried into
    // the menu.
    Resume();
    if (LevelManager* lm = LevelManager::Instance.get())
        lm->LoadScene(lm->menuName());
    else
        engine().scenes().LoadScene("ChooseLevel");
}

VELUN_REGISTER_TYPE(PauseMenu, engine::Component) {
    type.executionOrder(-40);
    type.field("pnl_pause", &PauseMenu::pnl_pause)
        .op("Pause", &PauseMenu::Pause)
        .op("Resume", &PauseMenu::Resume)
        .op("BackToMenu", &PauseMenu::BackToMenu);
}
