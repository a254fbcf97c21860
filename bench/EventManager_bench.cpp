// Raising on the event bus: a name with three listeners and a name nobody registered. Both must run without
// touching the heap (counted by the benchmark binary's operator new).
#include "AllocationCounter.h"
#include "core/EventManager.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct Listener : engine::Component {
    int hits = 0;
    void Hit() { ++hits; }
};

struct BusBench {
    BusBench() {
        engine::EngineOptions o;
        o.headless = true;
        o.prefsPath = "/tmp/velun-bench-eventmanager-prefs.json";
        eng = std::make_unique<engine::Engine>(o);
        engine::SceneObject* obj = eng->world().CreateObject("Bus");
        obj->AddComponent<EventManager>();
        listener = obj->AddComponent<Listener>();
        for (int i = 0; i < 3; ++i)
            EventManager::StartListening("ManLying", EventKey_IC::Begin,
                                         EventListener::Bind(listener, &Listener::Hit));
        // Every slot of the engine's trace of recent names gets the longer name once, so it has the
        // capacity for either.
        for (int i = 0; i < 16; ++i)
            EventManager::TriggerEvent("NobodyListensBegin");
    }
    std::unique_ptr<engine::Engine> eng;
    Listener* listener = nullptr;
};

void runRaise(benchmark::State& state, const std::string& name) {
    BusBench b;
    long long before = velun::bench::allocationCount();
    for (auto _ : state) {
        EventManager::TriggerEvent(name);
        benchmark::ClobberMemory();
    }
    long long allocations = velun::bench::allocationCount() - before;
    state.counters["allocs_per_raise"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["listener_calls"] = benchmark::Counter(b.listener->hits);
}

void BM_EventManager_RaiseThreeListeners(benchmark::State& state) {
    runRaise(state, std::string("ManLyingBegin"));
}
void BM_EventManager_RaiseUnregistered(benchmark::State& state) {
    runRaise(state, std::string("NobodyListensBegin"));
}

} // namespace

BENCHMARK(BM_EventManager_RaiseThreeListeners);
BENCHMARK(BM_EventManager_RaiseUnregistered);
