// One frame of 200 animators playing a looping clip (three curves, two events per loop), and the heap
// allocations a steady frame makes.
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/math/Color.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <filesystem>

namespace {

class BenchGlow : public engine::Component {
public:
    engine::Color color = engine::Color::white();
    int hits = 0;
    void Hit() { ++hits; }
};

// Registration makes the field and the method reachable by the strings "color" and "Hit", so
// renaming either string breaks whatever looks it up by name.
VELUN_REGISTER_TYPE(BenchGlow, engine::Component) {
    type.field("color", &BenchGlow::color).op("Hit", &BenchGlow::Hit);
}

void BM_Animators200(benchmark::State& state) {
    engine::EngineOptions o;
    o.assetsRoot = std::string(VELUN_TEST_DATA) + "/fixtures/animation";
    o.prefsPath = (std::filesystem::temp_directory_path() / "velun-bench-anim-prefs.json").string();
    engine::Engine eng(o);
    for (int i = 0; i < 200; ++i) {
        // Created inactive, so the controller path is already set on the animator when
        // SetActive(true) brings the object to life.
        engine::SceneObject* obj = eng.world().CreateObject("Obj" + std::to_string(i), nullptr, false);
        obj->AddComponent<BenchGlow>();
        eng.world().CreateObject("Glow", &obj->transform())->AddComponent<BenchGlow>();
        auto* a = obj->AddComponent<engine::Animator>();
        a->controller = "Animations/Bench.controller";
        obj->SetActive(true);
    }
    // Warm-up frames, run before the count is read so that first-use allocations stay out of the
    // steady figure.
    for (int i = 0; i < 60; ++i)
        eng.step();
    long long before = velun::bench::allocationCount();
    long long frames = 0;
    for (auto _ : state) {
        // Steps the animation system alone, so neither the time nor the count includes the other
        // work of a whole engine step.
        eng.animation().step(1.0f / 30, 1.0f / 30);
        ++frames;
    }
    long long allocs = velun::bench::allocationCount() - before;
    // Dividing as doubles keeps fractions: 50 allocations over 200 frames report 0.25, not 0.
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_Animators200)->Unit(benchmark::kMicrosecond);

} // namespace
