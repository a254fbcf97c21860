// Every shipped scene loaded from its real file and stepped headless: time per frame and the heap
// allocations a steady frame makes (target 0).
#include "platform/core/Engine.h"
#include "platform/data/SceneManager.h"

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "SteadyFrames.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void BM_ShippedScene(benchmark::State& state, const char* scene) {
    engine::EngineOptions o;
    o.headless = true;
    o.assetsRoot = std::string(VELUN_TEST_DATA) + "/../assets";
    o.prefsPath = (std::filesystem::temp_directory_path() / "velun-bench-scene-prefs.json").string();
    std::filesystem::remove(o.prefsPath);
    engine::Engine eng(o);
    if (!eng.scenes().LoadSceneNow(scene)) {
        state.SkipWithError("the scene did not load");
        return;
    }
    for (int i = 0; i < 120; ++i)
        eng.step(); // warm up: starts done, buffers grown, the opening under way
    velun::bench::MeasureSteadyFrames(state, eng, 0);
}
// One benchmark per file in assets/scenes, found when the binary starts, so a new scene is measured
// without an edit here ("RotationPuzzle1.1" reads "RotationPuzzle1_1").
const bool kRegistered = [] {
    std::vector<std::string> scenes;
    std::error_code ec;
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(VELUN_TEST_DATA) + "/../assets/scenes", ec))
        if (e.path().extension() == ".json") scenes.push_back(e.path().stem().string());
    std::sort(scenes.begin(), scenes.end());
    for (const std::string& scene : scenes) {
        std::string label = scene;
        for (char& ch : label)
            if (ch == '.' || ch == ' ') ch = '_';
        benchmark::RegisterBenchmark(("BM_ShippedScene/" + label).c_str(), [scene](benchmark::State& st) {
            BM_ShippedScene(st, scene.c_str());
        })->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
