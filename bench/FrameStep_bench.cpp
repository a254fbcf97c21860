// One engine frame of a 200-object scene, and the heap allocations a steady frame makes (target 0).
#include "platform/core/Engine.h"
#include "platform/data/SceneManager.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "SteadyFrames.h"
#include "platform/core/Time.h"

#include <filesystem>

namespace {

// Something for every frame pass to do: a spinner turns, a routine waits and wakes.
class BenchSpinner : public engine::Component {
public:
    float speed = 30;
    void Update() override { transform().Rotate(engine::Vector3(0, 0, speed * engine().time().deltaTime())); }
    void Start() override { StartCoroutine(Pulse()); }
    engine::Routine Pulse() {
        for (;;) {
            co_await engine::WaitForSeconds{0.25f};
            speed = -speed;
        }
    }
};

void BM_FrameStep200Objects(benchmark::State& state) {
    engine::EngineOptions o;
    o.assetsRoot = std::string(VELUN_TEST_DATA) + "/fixtures/assets";
    o.prefsPath = (std::filesystem::temp_directory_path() / "velun-bench-prefs.json").string();
    engine::Engine eng(o);
    engine::SceneObject* root = eng.world().CreateObject("Root");
    for (int i = 0; i < 200; ++i) {
        engine::SceneObject* obj = eng.world().CreateObject("Obj" + std::to_string(i), &root->transform());
        obj->transform().setLocalPosition({static_cast<float>(i % 20), static_cast<float>(i / 20), 0});
        obj->AddComponent<BenchSpinner>();
    }
    for (int i = 0; i < 60; ++i)
        eng.step(); // warm up: starts done, buffers grown
    velun::bench::MeasureSteadyFrames(state, eng, 0);
}
BENCHMARK(BM_FrameStep200Objects)->Unit(benchmark::kMicrosecond);

} // namespace
