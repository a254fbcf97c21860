#pragma once
// Bobs its object up and down at a constant speed between `dist` above and below its start height.
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

class UpAndDownAnim : public engine::Component {
public:
    float dist = 5;
    float speed = 0.5f;
    engine::Vector3 originPosition{};
    float newPosition = 0;

    void Start() override;
    void Update() override;
};
