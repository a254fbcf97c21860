#pragma once
// The pause of the story stages: Escape, the back button or the window going to the background stops game
// time and shows a small panel (resume, back to the menu); going to the background also saves the store.
// The opening, the menu and the credits have no pause.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

class PauseMenu : public engine::Component {
public:
    engine::Ref<engine::SceneObject> pnl_pause;

    void Update() override;

    void Pause();
    void Resume();
    void BackToMenu();
    bool paused() const { return paused_; }
    static bool IsScreenWithoutPause(const std::string& scene);

private:
    bool paused_ = false;
    float savedTimeScale_ = 1;
    bool savedInteraction_ = false;
};
