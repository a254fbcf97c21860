#pragma once
// Plays a one-shot each time its object is switched on. `musicName` holds an audio event path.
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"

#include <string>

class TriggerOneShot : public engine::Component {
public:
    engine::AudioEventPath musicName;

    void OnEnable() override;
};
