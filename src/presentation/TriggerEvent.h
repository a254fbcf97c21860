#pragma once
// Starts a music piece (its current version, from the music table) each time its object is switched on.
// A component, not the event bus's raise of the same name.
#include "audio/MusicName.h"
#include "platform/scene/Component.h"

class TriggerEvent : public engine::Component {
public:
    MusicName music = MusicName::None;
    void OnEnable() override;
};
