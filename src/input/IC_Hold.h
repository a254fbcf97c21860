#pragma once
// An object the player holds: the base press and release, and animation-event operations that drive the
// animator's "GoNextStage" and "Speed" while the finger stays down.
#include "input/InteractableController.h"

class IC_Hold : public InteractableController {
public:
    float time_hold = 2;
    float timer = 0;
    int interactionId = 0;
    bool starting = false;
    bool interact_starting = false;

    void ChangeGoNextStage();
    void StartTrueInteraction();
    void ReturnToIdle();
};
