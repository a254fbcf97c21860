#pragma once
// On each instrument figure the player presses in the musical game: which whistle it plays, and the
// musicians that whistle along when it is played right.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "puzzles/DDRInstrument.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
}

class InstrumentPlayerController : public engine::Component {
public:
    std::vector<engine::Ref<engine::Animator>> animators;
    DDRInstrument instrument = DDRInstrument::None;

    void AnimateMusician(const std::string& triggerString);
};
