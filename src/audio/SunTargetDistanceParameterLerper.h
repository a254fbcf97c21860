#pragma once
// Ties the sun's music to how far the object has come toward its target in the eye stage: "El sol toca el
// ojo" falls from 100 at the starting distance toward 50 at the target, and settles at 50 once 85 % of the
// way is covered.
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

class SunTargetDistanceParameterLerper : public engine::Component {
public:
    engine::Ref<engine::SceneObject> sunTarget;
    engine::AudioEventPath sunAppearMusicSFX;

    void Start() override;
    void Update() override;

    void ActivateDistanceLerp();

    float distance = 0;
    bool distanceLerpActivated = false;

private:
    float currentDistance() const;
};
