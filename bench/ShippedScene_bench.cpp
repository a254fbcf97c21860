// Every shipped scene loaded from its real file and stepped headless: time per frame and the heap
// allocations a steady frame makes (target 0).
#include "platform/core/Engine.h"
#include "platform/data/SceneManager.h"

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "SteadyFrames.h"

#include <filesystem>
#include <string>

namespace {

// Runs one scene per registered case in an engine of its own: clears the stored preferences, loads
// the scene by name, steps it past its start outside the timed part, then hands the engine to
// MeasureSteadyFrames.
void BM_ShippedScene(benchmark::State& state, const char* scene) {
    engine::EngineOptions o;
    o.headless = true;
    o.assetsRoot = std::string(VELUN_TEST_DATA) + "/../assets";
    o.prefsPath = (std::filesystem::temp_directory_path() / "velun-bench-scene-prefs.json").string();
    // Must come before the engine is built, so that preferences left by an earlier run or case
    // cannot alter the scene. A missing file is no error here.
    std::filesystem::remove(o.prefsPath);
    engine::Engine eng(o);
    // SkipWithError only marks the run, so the return is needed to keep an engine without its
    // scene from being measured.
    if (!eng.scenes().LoadSceneNow(scene)) {
        state.SkipWithError("the scene did not load");
        return;
    }
    for (int i = 0; i < 120; ++i)
        eng.step(); // warm up: starts done, buffers grown, the opening under way
    velun::bench::MeasureSteadyFrames(state, eng, 0);
}
BENCHMARK_CAPTURE(BM_ShippedScene, 4_LighthouseShines, "4_LighthouseShines")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShippedScene, 5_Eye, "5_Eye")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShippedScene, 6_NonInfinityLighthouse, "6_NonInfinityLighthouse")
    ->Unit(benchmark::kMicrosecond);
// The second argument only labels the case; the string picks the scene, dot included.
BENCHMARK_CAPTURE(BM_ShippedScene, RotationPuzzle1_1, "RotationPuzzle1.1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShippedScene, RotationPuzzle2_1, "RotationPuzzle2.1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShippedScene, RotationPuzzle3_1, "RotationPuzzle3.1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShippedScene, 99_DanceDanceRevolution, "99_DanceDanceRevolution")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShippedScene, 9_FloatingCastle, "9_FloatingCastle")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShippedScene, 8_LighthouseBreaking, "8_LighthouseBreaking")
    ->Unit(benchmark::kMicrosecond);

} // namespace
