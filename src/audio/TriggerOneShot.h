#pragma once
// Plays a one-shot each time its object is switched on. `musicName` holds an audio event path.
#include "platform/scene/Component.h"

#include <string>

class TriggerOneShot : public engine::Component {
public:
    std::string musicName;

    void OnEnable() override;
};
