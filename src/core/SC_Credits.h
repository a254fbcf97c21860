#pragma once
// The credits: a long panel scrolls by itself; the skip button comes in after a moment and takes the player
// back to the menu, as do the end of the scroll and the back key (Escape) at any time.
#include "core/StageBaseController.h"

namespace engine::ui {
class RectTransform;
}

class SC_Credits : public StageBaseController {
public:
    engine::Ref<engine::SceneObject> cursor;
    engine::Ref<engine::SceneObject> btn_skip;
    engine::Ref<engine::ui::RectTransform> panel_skip;
    bool isMenuAvailable = false;
    // Seconds before the skip button comes in.
    float skipButtonDelay = 4;

    void Start() override;
    void Update() override;

    void UpdateSkipButton();
    void AppearSkipButton();
    // Where the skip button goes: the menu, through the stage's own button functions.
    void BackToMenu();

private:
    bool leaving_ = false;
};
