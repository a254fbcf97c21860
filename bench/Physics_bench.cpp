#include "AllocationCounter.h"
#include "core/StageBaseController.h"
#include "input/InputController.h"
#include "input/OC_GroupElement.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/SceneManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "puzzles/SC_RotationPuzzle.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

using namespace engine;

namespace {

// Counts its trigger calls, so that the callbacks cost what a game component's would.
class ZoneCounter : public Component {
public:
    int calls = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++calls; }
    void OnTriggerStay2D(Collider2D&) override { ++calls; }
    void OnTriggerExit2D(Collider2D&) override { ++calls; }
};

std::unique_ptr<Engine> makeEngine(const std::string& fixture = "physics") {
    EngineOptions o;
    o.headless = true;
    o.assetsRoot = std::string(VELUN_TEST_DATA) + "/fixtures/" + fixture;
    o.prefsPath = (std::filesystem::temp_directory_path() / "velun-physics-bench-prefs.json").string();
    return std::make_unique<Engine>(o);
}

SceneObject* place(Engine& e, const std::string& name, Vector3 pos) {
    SceneObject* o = e.world().CreateObject(name);
    o->transform().setPosition(pos);
    return o;
}

// A walled box holding 100 dynamic bodies (boxes and circles) and 20 triggers: 12 static zones, 8 kinematic
// sweepers moved by their transforms, so that our own trigger pass has every kind of pair to check.
struct Playground {
    std::unique_ptr<Engine> engine = makeEngine();
    std::vector<SceneObject*> sweepers;

    Playground() {
        Engine& e = *engine;
        auto wall = [&](const std::string& n, Vector3 p, Vector2 size) {
            place(e, n, p)->AddComponent<BoxCollider2D>()->size = size;
        };
        wall("Floor", {0, -6, 0}, {24, 1});
        wall("Left", {-12, 0, 0}, {1, 14});
        wall("Right", {12, 0, 0}, {1, 14});
        for (int i = 0; i < 100; ++i) {
            SceneObject* o =
                place(e, "Body" + std::to_string(i), {-10.0f + (i % 20), -3.0f + (i / 20) * 1.2f, 0});
            if (i % 2)
                o->AddComponent<CircleCollider2D>()->radius = 0.35f;
            else
                o->AddComponent<BoxCollider2D>()->size = {0.6f, 0.6f};
            auto* rb = o->AddComponent<Rigidbody2D>();
            rb->velocity = {static_cast<float>((i * 7) % 5) - 2.0f, 0};
        }
        for (int i = 0; i < 20; ++i) {
            SceneObject* o = place(e, "Zone" + std::to_string(i), {-9.5f + i, -4.5f + (i % 4) * 1.5f, 0});
            auto* c = o->AddComponent<BoxCollider2D>();
            c->size = {1.2f, 1.2f};
            c->isTrigger = true;
            o->AddComponent<ZoneCounter>();
            if (i % 5 >= 3) {
                o->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
                sweepers.push_back(o);
            }
        }
        for (int i = 0; i < 60; ++i)
            frame(); // let the pile settle into its working state
    }

    void frame() {
        float t = static_cast<float>(engine->time().time());
        for (size_t i = 0; i < sweepers.size(); ++i) {
            Vector3 p = sweepers[i]->transform().position();
            sweepers[i]->transform().setPosition(
                {p.x, -4.5f + 3.0f * std::sin(t * 2.0f + static_cast<float>(i)), 0});
        }
        engine->step();
    }
};

// One headless frame (1 or 2 fixed steps of 0.02 s) of the whole engine with the playground loaded.
void BM_PhysicsFrame100Bodies20Triggers(benchmark::State& state) {
    Playground pg;
    for (auto _ : state)
        pg.frame();
    state.counters["bodies"] = pg.engine->physics().bodyCount();
    state.counters["triggerPairs"] = pg.engine->physics().triggerPairCount();
}
BENCHMARK(BM_PhysicsFrame100Bodies20Triggers)->Unit(benchmark::kMicrosecond);

// The rotation puzzle's neighbour lookup: a small circle query (nothing moved since the frame's sync, so
// it reads no transform).
void BM_PhysicsOverlapCircle(benchmark::State& state) {
    Playground pg;
    Physics2D& p = pg.engine->physics();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.OverlapCircleAll({0.5f, -4}, 0.1f));
}
BENCHMARK(BM_PhysicsOverlapCircle)->Unit(benchmark::kMicrosecond);

// The picking ray of a touch.
void BM_PhysicsPickingRay(benchmark::State& state) {
    Playground pg;
    Physics2D& p = pg.engine->physics();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.Raycast({0.5f, -4, -10}, {0, 0, 1}));
}
BENCHMARK(BM_PhysicsPickingRay)->Unit(benchmark::kMicrosecond);

// The picking ray after one of the 100 bodies was moved by code: the sync walks the pose stamps and
// re-reads that body and its collider only.
void BM_PhysicsPickingRayAfterAMove(benchmark::State& state) {
    Playground pg;
    Physics2D& p = pg.engine->physics();
    Transform& moved = pg.sweepers.front()->transform();
    float x = moved.position().x;
    for (auto _ : state) {
        x = -x;
        moved.setPosition({x, -4, 0});
        benchmark::DoNotOptimize(p.Raycast({0.5f, -4, -10}, {0, 0, 1}));
    }
}
BENCHMARK(BM_PhysicsPickingRayAfterAMove)->Unit(benchmark::kMicrosecond);

// Fixed steps in a steady state: 40 boxes resting on a floor, 12 triggers each holding boxes (pairs that
// stay), nothing entering or leaving. Counts heap allocations per fixed step (the goal is none).
void BM_PhysicsSteadyFixedStep(benchmark::State& state) {
    std::unique_ptr<Engine> engine = makeEngine();
    Engine& e = *engine;
    place(e, "Floor", {0, -1, 0})->AddComponent<BoxCollider2D>()->size = {60, 1};
    for (int i = 0; i < 40; ++i) {
        SceneObject* o = place(e, "Box" + std::to_string(i), {-20.0f + i, 0.0f, 0});
        o->AddComponent<BoxCollider2D>()->size = {0.5f, 0.98f};
        o->AddComponent<Rigidbody2D>();
    }
    for (int i = 0; i < 12; ++i) {
        SceneObject* o = place(e, "Zone" + std::to_string(i), {-18.0f + 3 * i, 0, 0});
        auto* c = o->AddComponent<BoxCollider2D>();
        c->size = {2.2f, 1};
        c->isTrigger = true;
        o->AddComponent<ZoneCounter>();
    }
    for (int i = 0; i < 120; ++i)
        e.step();
    Physics2D& p = e.physics();
    long long before = velun::bench::allocationCount();
    long long steps = 0;
    for (auto _ : state) {
        p.syncTransforms();
        p.simulate(e.time().fixedDeltaTime());
        p.dispatchContacts();
        ++steps;
    }
    long long allocs = velun::bench::allocationCount() - before;
    state.counters["allocs_per_step"] = steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0;
    state.counters["triggerPairs"] = p.triggerPairCount();
}
BENCHMARK(BM_PhysicsSteadyFixedStep)->Unit(benchmark::kMicrosecond);

// A tap on the 8 x 8 rotation puzzle board, as the input controller handles a touch: the picking ray, the
// piece turning and the neighbour lookups before and after the turn (then the touch ends).
void BM_PuzzleTap64Pieces(benchmark::State& state) {
    std::unique_ptr<Engine> engine = makeEngine("puzzle");
    Engine& e = *engine;
    if (!e.scenes().LoadSceneNow("PuzzleBoard64")) {
        state.SkipWithError("PuzzleBoard64 did not load");
        return;
    }
    for (int i = 0; i < 20; ++i)
        e.step(); // input is allowed half a second in
    auto* stage = dynamic_cast<SC_RotationPuzzle*>(StageBaseController::Instance.get());
    InputController* input = InputController::Instance.get();
    Camera* cam = Camera::main(e);
    if (!stage || !input || !cam || stage->puzzle.size() < 28) {
        state.SkipWithError("no puzzle board");
        return;
    }
    Vector3 screen = cam->WorldToScreenPoint(stage->puzzle[27]->transform().position());
    const Physics2D::SyncStats& stats = e.physics().syncStats();
    long long syncs = 0, queries = 0, taps = 0;
    for (auto _ : state) {
        long long syncsBefore = stats.syncs, queriesBefore = stats.queries;
        benchmark::DoNotOptimize(input->SelectInteractableObject({screen.x, screen.y, 0}));
        input->ResetInput();
        syncs += stats.syncs - syncsBefore;
        queries += stats.queries - queriesBefore;
        ++taps;
        // A frame between taps, as in play: its fixed step also clears Box2D's list of moved proxies,
        // which the lookups' switching off and on would otherwise grow without end.
        state.PauseTiming();
        e.step();
        state.ResumeTiming();
    }
    if (taps == 0) return;
    state.counters["syncs_per_tap"] = static_cast<double>(syncs) / static_cast<double>(taps);
    state.counters["queries_per_tap"] = static_cast<double>(queries) / static_cast<double>(taps);
}
BENCHMARK(BM_PuzzleTap64Pieces)->Unit(benchmark::kMicrosecond);

} // namespace
