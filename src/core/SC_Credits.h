#pragma once
// The credits: a long panel scrolls by itself; the skip button comes in after a moment and takes the player
// back to the menu, as does the end of the scroll.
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

    void UpdateSkipButton();
    void AppearSkipButton();
};
