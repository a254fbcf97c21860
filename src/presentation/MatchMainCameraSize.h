#pragma once
// Keeps the orthographic size of its object's camera equal to the main camera's, so that the picture it
// draws for a screen fade lines up with the screen on every screen shape.
#include "platform/scene/Component.h"

class MatchMainCameraSize : public engine::Component {
public:
    void LateUpdate() override;
};
