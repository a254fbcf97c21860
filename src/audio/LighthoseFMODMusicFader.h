#pragma once
// Ties two music parameters to the height of a rising object in the lighthouse wheel stage: the big star's
// translation sound and the stage music's "Anochecer" fall from 100 to 0 as the object climbs from `min` to
// `max`, and the translation sound is stopped once it is silent.
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"

#include <string>

namespace engine {
class Transform;
}

class LighthoseFMODMusicFader : public engine::Component {
public:
    float min = 0;
    float max = 0;
    engine::AudioEventPath bigStarTranslationEvent;
    bool musicLerpActivated = false;

    void Start() override;
    void Update() override;

    void ActivateMusicLerp();

private:
    float disntance = 0;
    engine::Transform* cachedTransform = nullptr; // the object's own transform, which lives as long as we do
};
