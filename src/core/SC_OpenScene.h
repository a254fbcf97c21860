#pragma once
// The opening: the title card waits for the player's first touch (or click), then hands over to the
// transition panel, which carries the game on to the menu.
#include "core/StageBaseController.h"

namespace engine::ui {
class Text;
}

class SC_OpenScene : public StageBaseController {
public:
    engine::Ref<engine::ui::Text> txt_message;
    engine::Ref<engine::SceneObject> pnl_transition;
    bool canOnlyAcceptGamepad = false;

    void Start() override;
    void Update() override;
};
