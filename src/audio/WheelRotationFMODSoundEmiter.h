#pragma once
// Clicks in step with a turning wheel: one click each `degreesOfSeparation` degrees of turn, either way.
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"

#include <string>

class WheelRotationFMODSoundEmiter : public engine::Component {
public:
    engine::AudioEventPath wheelStepSound;
    float degreesOfSeparation = 0;

    void Start() override;
    void Update() override;

    float prevRotation = 0;
    float accumulatedRotation = -1;

private:
    float readAngle() const;
};
