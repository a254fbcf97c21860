#pragma once
// Keeps the orthographic size of its object's camera equal to the main camera's, so that the picture it
// draws for a screen fade lines up with the screen on every screen shape.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class Camera;
}

class MatchMainCameraSize : public engine::Component {
public:
    void LateUpdate() override;

private:
    engine::Ref<engine::Camera> own_; // found once, on the first frame that has it
};
