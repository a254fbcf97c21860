// 200 animated helpers stepped frame after frame without rendering: 50 sprite fades in, 50 fades out (both
// slowed so that they never end), 50 curve followers on a long curve and 50 up-and-down bobbers. Arg is the
// number of helpers (0: the empty frame). allocs_per_frame counts the heap allocations of a steady frame.
#include "SteadyFrames.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/AppearOpacity.h"
#include "presentation/DisappearOpacity.h"
#include "presentation/FollowCurvePath.h"
#include "presentation/UpAndDownAnim.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// A path root with one curve of one segment from (-5, 0) to (5, 0).
engine::SceneObject* makePath(engine::World& w) {
    engine::SceneObject* root = w.CreateObject("Path");
    engine::SceneObject* curve = w.CreateObject("Curve", &root->transform());
    engine::SceneObject* seg = w.CreateObject("Seg", &curve->transform());
    const float xs[] = {-5, -2, 2, 5}, ys[] = {0, 3, 3, 0};
    for (int i = 0; i < 4; ++i)
        w.CreateObject("P" + std::to_string(i), &seg->transform())
            ->transform()
            .setPosition({xs[i], ys[i], 0});
    return root;
}

void BM_PresentationHelpersFrame(benchmark::State& state) {
    engine::EngineOptions o;
    o.render = engine::EngineRender::None;
    o.assetsRoot = std::string(VELUN_TEST_DATA) + "/fixtures/presentation";
    o.prefsPath = (std::filesystem::temp_directory_path() / "velun-bench-presentation-prefs.json").string();
    engine::Engine eng(o);
    engine::World& w = eng.world();
    const int helpers = static_cast<int>(state.range(0));
    engine::SceneObject* path = makePath(w);
    for (int i = 0; i < helpers; ++i) {
        engine::SceneObject* obj = w.CreateObject("Helper" + std::to_string(i), nullptr, false);
        obj->transform().setPosition({static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) - 5, 0});
        switch (i % 4) {
        case 0: {
            obj->AddComponent<engine::SpriteRenderer>();
            auto* fade = obj->AddComponent<AppearOpacity>();
            fade->factor_opacity = 1e-7f;
            break;
        }
        case 1: {
            obj->AddComponent<engine::SpriteRenderer>();
            auto* fade = obj->AddComponent<DisappearOpacity>();
            fade->vel = 1e-7f;
            fade->disappear = true;
            break;
        }
        case 2: {
            auto* star = obj->AddComponent<FollowCurvePath>();
            star->Paths = {engine::Ref<engine::SceneObject>(path)};
            star->speedModifier = 1e-4f;
            break;
        }
        default:
            obj->AddComponent<UpAndDownAnim>();
            break;
        }
        obj->SetActive(true);
        if (auto* star = obj->GetComponent<FollowCurvePath>()) star->DoNextCurveInPath();
    }
    velun::bench::MeasureSteadyFrames(state, eng);
}
BENCHMARK(BM_PresentationHelpersFrame)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
