#pragma once
// Repeated taps: counts the taps of the last second and relays a click per tap, raises an impulse
// animation at 2 and 3 taps a second, and after release lets the count decay one step every 4 seconds,
// relaying a click at each step, until it reaches the minimum or the player taps again.
#include "input/InteractableController.h"
#include "platform/scene/Routine.h"

#include <vector>

class IC_MultipleTap : public InteractableController {
public:
    float counter = 0;
    float counter_increaser = 0.01f;
    bool canMultitap = true;
    int tapsPerSecond = 0;

    void Input_Down(engine::Vector3 initialPosition) override;
    void Input_Up() override;
    bool Inertia() override;
    using InteractableController::Input_Down;

    void AddForceX();
    void InertiaStep() { Inertia(); } // the delayed call by name

    int MinTapsPerSecond() const { return minTapsPerSecond; }
    void MinTapsPerSecond(int v) { minTapsPerSecond = v; }
    int MaxTapsPerSecond() const { return maxTapsPerSecond; }
    void MaxTapsPerSecond(int v) { maxTapsPerSecond = v; }
    const std::vector<float>& Taps() const { return taps; }
    int PreviousTapsPerSecond() const { return previous_tapsPerSecond; }

protected:
    friend struct MultipleTapFields;
    int minTapsPerSecond = 0;
    int maxTapsPerSecond = 0;
    float timer = 0;
    bool stopInertia = true;
    bool timeRuning = false;
    std::vector<float> taps;
    int previous_tapsPerSecond = 0;
    float timer_Inertia = 0;

    engine::Routine decay();
};
