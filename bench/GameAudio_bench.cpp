// The sound manager's per-frame ramp step with a busy stage's worth of ramps: 32 active ramps over four
// music events, each writing its parameter every step. The step must not touch the heap (counted by the
// benchmark binary's operator new).
#include "AllocationCounter.h"
#include "audio/FMODSoundManager.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void BM_SoundManagerRampStep(benchmark::State& state) {
    engine::EngineOptions o;
    o.headless = true;
    o.assetsRoot = std::string(VELUN_TEST_DATA) + "/fixtures/gameaudio";
    o.prefsPath = "/tmp/velun-bench-gameaudio-prefs.json";
    auto eng = std::make_unique<engine::Engine>(o);
    auto* sound = eng->world().CreateObject("GameManager")->AddComponent<FMODSoundManager>();
    const char* events[] = {"event:/Music/Piece", "event:/Music/Piece_Loop", "event:/Music/Other",
                            "event:/Music/Other_Loop"};
    const char* params[] = {"Level", "Transición 2", "Anochecer"};
    for (const char* e : events)
        sound->PlayEvent(e, nullptr, false);
    for (int i = 0; i < 32; ++i) {
        const bool piece = i % 4 < 2;
        sound->LerpParameter(events[i % 4], piece ? params[i % 3] : "Level", 0, 0, 1e9f, 0, false, false);
    }
    sound->LerpParameters(0); // all 32 become active
    const long long before = velun::bench::allocationCount();
    for (auto _ : state) {
        sound->LerpParameters(1.0f / 30.0f);
        benchmark::ClobberMemory();
    }
    const long long allocations = velun::bench::allocationCount() - before;
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["active_ramps"] = benchmark::Counter(static_cast<double>(sound->toLerpParameters.size()));
}

} // namespace

BENCHMARK(BM_SoundManagerRampStep);
