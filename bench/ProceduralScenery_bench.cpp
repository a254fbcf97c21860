// A night scene built from the scenery renderers alone (a three-colour sky, 300 stars of which a quarter
// twinkle, a sea with 40 drifting waves and a glint path, three ridges of rounded hills, three glows) drawn
// frame after frame on the software renderer at 320x180. Arg is a mask of the parts built (1 sky, 2 stars, 4
// sea, 8 hills, 16 glows): 0 is the camera alone, whose allocs_per_frame is the render step's own; with all
// the scenery (31) the counter must read the same, as the layouts are made once and every shape reuses its
// buffers.
#include "SteadyFrames.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Glow.h"
#include "platform/render/Hills.h"
#include "platform/render/Sea.h"
#include "platform/render/SkyGradient.h"
#include "platform/render/StarField.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

void BM_ProceduralSceneryFrame(benchmark::State& state) {
    engine::EngineOptions o;
    o.render = engine::EngineRender::Software;
    o.width = 320;
    o.height = 180;
    o.assetsRoot = std::string(VELUN_TEST_DATA) + "/fixtures/render-scene";
    o.prefsPath = (std::filesystem::temp_directory_path() / "velun-bench-scenery-prefs.json").string();
    engine::Engine eng(o);
    engine::World& w = eng.world();
    const int parts = static_cast<int>(state.range(0));

    engine::SceneObject* cam = w.CreateObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 5;

    if (parts & 1) {
        auto* sky = w.CreateObject("Sky")->AddComponent<engine::SkyGradient>();
        sky->size = {30, 12};
        sky->colors = {engine::Color(0.2f, 0.15f, 0.34f), engine::Color(0.1f, 0.1f, 0.25f),
                       engine::Color(0.02f, 0.03f, 0.09f)};
    }
    if (parts & 2) {
        auto* stars = w.CreateObject("Stars")->AddComponent<engine::StarField>();
        stars->count = 300;
        stars->area = {18, 10};
    }
    if (parts & 4) {
        auto* seaObj = w.CreateObject("Sea");
        seaObj->transform().setPosition({0, -2, 0});
        auto* sea = seaObj->AddComponent<engine::Sea>();
        sea->waveCount = 40;
        sea->waveDrift = 0.3f;
        sea->glintCount = 12;
    }
    if (parts & 8) {
        auto* hillsObj = w.CreateObject("Hills");
        hillsObj->transform().setPosition({0, -3, 0});
        auto* hills = hillsObj->AddComponent<engine::Hills>();
        hills->colors = {engine::Color(0.2f, 0.2f, 0.3f), engine::Color(0.12f, 0.12f, 0.2f),
                         engine::Color(0.05f, 0.05f, 0.13f)};
    }
    if (parts & 16) {
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject* light = w.CreateObject("Glow");
            light->transform().setPosition({-4.0f + 4.0f * static_cast<float>(i), 2, 0});
            auto* glow = light->AddComponent<engine::Glow>();
            glow->size = 3;
            glow->color = engine::Color(1, 0.9f, 0.6f, 0.08f);
        }
    }
    velun::bench::MeasureSteadyFrames(state, eng);
}
BENCHMARK(BM_ProceduralSceneryFrame)->Arg(0)->Arg(31)->Unit(benchmark::kMillisecond);

} // namespace
