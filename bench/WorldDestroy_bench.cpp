// Destroying many objects in one flush costs time linear in their number: siblings under one parent (all
// of them or every other one) or roots, marked one by one, or a whole tree. The reported complexity should
// read O(N).
#include "platform/core/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Gives every object one component, so destroying it has more to take down than a bare object; the
// empty Update adds no work of its own.
class BenchMark : public engine::Component {
public:
    void Update() override {}
};

std::unique_ptr<engine::Engine> makeEngine() {
    engine::EngineOptions o;
    o.assetsRoot = std::string(VELUN_TEST_DATA) + "/fixtures/assets";
    o.prefsPath = (std::filesystem::temp_directory_path() / "velun-bench-prefs.json").string();
    return std::make_unique<engine::Engine>(o);
}

enum class Shape { SiblingsOneByOne, HalfOfTheSiblings, RootsOneByOne, WholeTree };

// Each iteration builds n new objects with the clock paused and times just the marking and the
// single flush that follows. With n = 10000, HalfOfTheSiblings marks indices 0, 2, ... 9998, so
// 5000 objects go.
void destroyMany(benchmark::State& state, Shape shape) {
    auto eng = makeEngine();
    engine::World& w = eng->world();
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::SceneObject*> objs;
    objs.reserve(n);
    for (auto _ : state) {
        state.PauseTiming();
        // The pointers left from the previous iteration are stale by now; clearing keeps the
        // reserved capacity.
        objs.clear();
        // A null parent is what makes the objects roots in the loop below.
        engine::SceneObject* parent = shape == Shape::RootsOneByOne ? nullptr : w.CreateObject("Parent");
        for (int i = 0; i < n; ++i) {
            engine::SceneObject* o = w.CreateObject("O", parent ? &parent->transform() : nullptr);
            o->AddComponent<BenchMark>();
            objs.push_back(o);
        }
        eng->step(); // the components start, as in a running scene
        state.ResumeTiming();
        switch (shape) {
        case Shape::SiblingsOneByOne:
        case Shape::RootsOneByOne:
            for (engine::SceneObject* o : objs)
                w.Destroy(o);
            // One flush after all the marks: flushing inside the loop would measure many small
            // batches instead of one large one.
            w.flushDestroys();
            break;
        case Shape::HalfOfTheSiblings: // the other half stays under the parent
            for (size_t i = 0; i < objs.size(); i += 2)
                w.Destroy(objs[i]);
            w.flushDestroys();
            break;
        case Shape::WholeTree:
            w.Destroy(parent);
            w.flushDestroys();
            break;
        }
        state.PauseTiming();
        // Untimed, so parents don't pile up in the world from one iteration to the next. WholeTree
        // has already destroyed its parent, and roots have none.
        if (parent && shape != Shape::WholeTree) w.DestroyImmediate(parent);
        state.ResumeTiming();
    }
    // N is the number created; destroying half of them changes the constant, not the order of
    // growth.
    state.SetComplexityN(n);
}

} // namespace

// The sizes span a factor of ten: linear work grows about 10 times from 10000 to 100000, quadratic
// work about 100 times, so the fit tells them apart.
#define VELUN_DESTROY_BENCH(name, shape)                                                                     \
    BENCHMARK_CAPTURE(destroyMany, name, shape)                                                              \
        ->Arg(10000)                                                                                         \
        ->Arg(30000)                                                                                         \
        ->Arg(100000)                                                                                        \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Complexity(benchmark::oN)
VELUN_DESTROY_BENCH(Siblings, Shape::SiblingsOneByOne);
VELUN_DESTROY_BENCH(HalfOfTheSiblings, Shape::HalfOfTheSiblings);
VELUN_DESTROY_BENCH(Roots, Shape::RootsOneByOne);
VELUN_DESTROY_BENCH(Tree, Shape::WholeTree);
