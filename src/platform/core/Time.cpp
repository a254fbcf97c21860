/*
 * Advances the scaled and unscaled clocks each frame and pays scaled time out as fixed steps.
 */
#include "platform/core/Time.h"

namespace engine {

void Time::beginFrame(double unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    ++frame_;
    unscaledDelta_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    delta_ = unscaledDelta * timeScale_;
    time_ += delta_;
    fixedAccumulator_ += delta_;
}

int Time::takeFixedSteps() {
    int n = 0;
    // Frames of 1/30 s give 1, 2, 2 steps; the 1e-9 absorbs rounding on the third, where exactly
    // 0.04 s is due.
    while (fixedAccumulator_ + 1e-9 >= kFixedStep && n < 8) {
        fixedAccumulator_ -= kFixedStep;
        ++n;
    }
    if (n == 8) fixedAccumulator_ = 0;
    return n;
}

} // namespace engine
