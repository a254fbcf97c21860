#include "AllocationCounter.h"
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

void velun::bench::stepSteadyFrames(benchmark::State& state, engine::Engine& eng) {
    long long before = allocationCount();
    long long frames = 0;
    for (auto _ : state) {
        eng.step();
        ++frames;
    }
    long long allocs = allocationCount() - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
