/*
 * Reads the allocation counter after the warm-up and again after the loop, so the steps that fill
 * buffers and start routines stay out of the average.
 */
#include "SteadyFrames.h"

#include "AllocationCounter.h"
#include "platform/core/Engine.h"

namespace velun::bench {

void MeasureSteadyFrames(benchmark::State& state, engine::Engine& eng, int warmupFrames) {
    for (int i = 0; i < warmupFrames; ++i)
        eng.step(); // warm up: layouts made, buffers grown, routines running
    const long long before = allocationCount();
    long long frames = 0;
    for (auto _ : state) {
        eng.step();
        ++frames;
    }
    const long long allocs = allocationCount() - before;
    // With no timed frame the counter reads 0 instead of dividing by zero.
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}

} // namespace velun::bench
