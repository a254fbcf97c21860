#pragma once
// Steps an engine through a benchmark's iterations after a warm-up and reports the heap allocations of a
// steady frame as the counter "allocs_per_frame".
#include <benchmark/benchmark.h>

namespace engine {
class Engine;
}

namespace velun::bench {
void MeasureSteadyFrames(benchmark::State& state, engine::Engine& eng, int warmupFrames = 60);
}
