#include "input/BladeTrailController.h"
#include "input/OC_TriggerCollider.h"
#include "input/Rope.h"
#include "input/Weight.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace engine;

namespace {

std::unique_ptr<Engine> makeEngine() {
    EngineOptions o;
    o.headless = true;
    o.assetsRoot = std::string(VELUN_TEST_DATA) + "/fixtures/interact";
    o.prefsPath = (std::filesystem::temp_directory_path() / "velun-rope-bench-prefs.json").string();
    return std::make_unique<Engine>(o);
}

// One rope of 10 links under a static hook at x, the weight below; the rope component is added last, so
// that it links children that are all there.
void addRope(Engine& e, float x) {
    World& w = e.world();
    SceneObject* hook = w.CreateObject("Hook");
    hook->transform().setPosition({x, 4, 0});
    hook->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Static;
    SceneObject* weight = w.CreateObject("Weight");
    weight->transform().setPosition({x, -1.35f, 0});
    weight->AddComponent<CircleCollider2D>()->radius = 0.3f;
    weight->AddComponent<Rigidbody2D>();
    auto* wt = weight->AddComponent<Weight>();
    SceneObject* rope = w.CreateObject("Rope");
    w.CreateObject("Knot", &rope->transform());
    for (int i = 1; i <= 10; ++i) {
        SceneObject* link = w.CreateObject("Link", &rope->transform());
        link->setTag("Link");
        link->transform().setPosition({x, 4 - 0.25f - 0.5f * (i - 1), 0});
        link->AddComponent<BoxCollider2D>()->size = {0.15f, 0.5f};
        link->AddComponent<Rigidbody2D>()->mass = 0.2f;
        link->AddComponent<HingeJoint2D>()->anchor = {0, 0.25f};
        link->AddComponent<OC_TriggerCollider>()->coll_tag = "Blade";
    }
    auto* r = rope->AddComponent<Rope>();
    r->hook = hook->GetComponent<Rigidbody2D>();
    r->weigth = wt;
    r->LoadRope();
}

// 20 ropes of 10 links and a blade sweeping across all of them every frame, armed on every step. With no
// stage listening the contacts cut nothing, so every frame costs the same.
void BM_RopesUnderASweepingBlade(benchmark::State& state) {
    auto e = makeEngine();
    for (int i = 0; i < 20; ++i)
        addRope(*e, -9.5f + i);
    SceneObject* bladeObject = e->world().CreateObject("Blade");
    bladeObject->setTag("Blade");
    auto* edge = bladeObject->AddComponent<CircleCollider2D>();
    edge->radius = 0.1f;
    edge->isTrigger = true;
    auto* blade = bladeObject->AddComponent<BladeTrailController>();
    for (int i = 0; i < 30; ++i)
        e->step(); // settle
    float x = -10, dir = 1;
    blade->StartCutting({x, 1, 0});
    for (auto _ : state) {
        x += 0.5f * dir;
        if (x > 10 || x < -10) dir = -dir;
        blade->UpdateCut({x, 1, 0});
        e->step();
    }
    blade->StopCutting();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RopesUnderASweepingBlade)->Unit(benchmark::kMicrosecond);

} // namespace
