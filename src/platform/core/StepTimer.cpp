/*
 * Charges the time between two clock readings to the system named at the later one. A frame runs
 * beginFrame(), a mark() after each system's work, then endFrame(), which publishes the shares and
 * raises the run's maxima.
 */
#include "platform/core/StepTimer.h"

#include <chrono>

namespace engine {

const char* StepTimer::name(System s) {
    // Must stay in the order of System, whose value is the index.
    static constexpr const char* kNames[kSystems] = {
        "input",       "fixed update", "physics", "start", "update",       "routines", "animation",
        "late update", "camera",       "render",  "audio", "end of frame", "destroy",  "scene switch"};
    return kNames[index(s)];
}

StepTimer::StepTimer()
    : clock_([] {
          return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                std::chrono::steady_clock::now().time_since_epoch())
                                                .count());
      }) {}

void StepTimer::beginFrame() {
    current_.fill(0);
    frameStart_ = lastMark_ = clock_();
}

void StepTimer::mark(System s) {
    const std::uint64_t now = clock_();
    current_[index(s)] += now - lastMark_;
    lastMark_ = now;
}

void StepTimer::endFrame() {
    last_ = current_;
    // Ends at the last mark, so it equals the sum of the shares: marks 2 ms and 5 ms after the
    // start give 2 + 3 = 5 ms.
    lastTotal_ = lastMark_ - frameStart_;
    size_t top = 0;
    for (size_t i = 0; i < current_.size(); ++i) {
        if (current_[i] > longest_[i]) longest_[i] = current_[i];
        if (current_[i] > current_[top]) top = i;
    }
    if (lastTotal_ > longestTotal_) {
        longestTotal_ = lastTotal_;
        longestSystem_ = static_cast<System>(top);
        longestSystemNs_ = current_[top];
    }
}

} // namespace engine
