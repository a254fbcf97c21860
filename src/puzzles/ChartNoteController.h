#pragma once
// A note icon placed on a bar chart. It shows the note as waiting (normal), played (black), played again
// on a bar already learnt (grey) or hidden (black), through its animator's triggers.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "puzzles/DDRInstrument.h"

#include <string>

namespace engine {
class Animator;
}

class ChartNoteController : public engine::Component {
public:
    DDRInstrument instrumentOwner = DDRInstrument::None;
    std::string sfxNote;
    bool hasBeenCompletedBefore = false;

    void Start() override;

    void SetSuccesState();
    void Reset();
    void Obfuscate();
    void DeactivatedFromGrey();

    engine::Animator* Anim() const;

private:
    void trigger(const std::string& name);
    engine::Ref<engine::Animator> anim;
};
