#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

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

std::unique_ptr<Engine> makeEngine() {
    EngineOptions o;
    o.headless = true;
    o.assetsRoot = std::string(VELUN_TEST_DATA) + "/fixtures/physics";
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

// The rotation puzzle's neighbour lookup: a small circle query (each query first syncs every collider).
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

} // namespace
