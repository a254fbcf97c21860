#pragma once
// Clicks in step with a turning wheel: one click each `degreesOfSeparation` degrees of turn, either way.
#include "platform/scene/Component.h"

#include <string>

class WheelRotationFMODSoundEmiter : public engine::Component {
public:
    std::string wheelStepSound;
    float degreesOfSeparation = 0;

    void Start() override;
    void Update() override;

    float prevRotation = 0;
    float accumulatedRotation = -1;

private:
    float readAngle() const;
};
