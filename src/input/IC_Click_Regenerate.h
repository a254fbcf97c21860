#pragma once
// A tappable object that regenerates: the base press and release, its animator told to "Regenerate" at
// start, and a flag the stage reads and sets.
#include "input/InteractableController.h"

class IC_Click_Regenerate : public InteractableController {
public:
    float time_Regenerate = 3;

    void Start() override;
    bool CanRegenerate() const { return canRegenerate; }
    void CanRegenerate(bool v) { canRegenerate = v; }

private:
    bool canRegenerate = true;
};
