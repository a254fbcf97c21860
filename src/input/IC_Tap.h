#pragma once
// A sprite sequence that advances on a timer; pressing it winds it back three frames, and reaching the
// chosen end frame relays a click to the stage.
#include "input/InteractableController.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class SpriteRenderer;
}

class IC_Tap : public InteractableController {
public:
    engine::Ref<engine::SpriteRenderer> sprite;
    std::vector<std::string> sprites;
    int end_sprite_id = 0;
    float timeTotal = 2;

    void Start() override;
    void Update() override;
    void Input_Down(engine::Vector3 initialPosition) override;
    using InteractableController::Input_Down;

    int SpriteId() const { return sprite_id; }

private:
    float time = 0;
    int sprite_id = 0;
    void show();
};
