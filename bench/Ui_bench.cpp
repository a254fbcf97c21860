// The UI's frame work for a 200-element menu without a render device (layout, hit tests, taps), and the heap
// allocations a steady frame makes (target 0 without touches).
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <filesystem>
#include <string>

namespace {

void BM_UiFrame200Elements(benchmark::State& state) {
    using namespace engine;
    EngineOptions o;
    o.assetsRoot = std::string(VELUN_TEST_DATA) + "/fixtures/assets";
    o.prefsPath = (std::filesystem::temp_directory_path() / "velun-bench-ui-prefs.json").string();
    Engine eng(o);
    SceneObject* canvas = eng.world().CreateObject("Canvas");
    canvas->AddComponent<ui::Canvas>();
    canvas->AddComponent<ui::CanvasScaler>();
    int clicks = 0;
    // Ten panels of ten buttons with a label each: 210 elements.
    for (int p = 0; p < 10; ++p) {
        SceneObject* panel = eng.world().CreateObject("Panel" + std::to_string(p), &canvas->transform());
        auto* prt = panel->AddComponent<ui::RectTransform>();
        prt->anchorMin = {p / 10.0f, 0};
        prt->anchorMax = {(p + 1) / 10.0f, 1};
        prt->sizeDelta = {-10, -10};
        panel->AddComponent<ui::Image>();
        for (int b = 0; b < 10; ++b) {
            SceneObject* button = eng.world().CreateObject("Button" + std::to_string(b), &panel->transform());
            auto* brt = button->AddComponent<ui::RectTransform>();
            brt->anchorMin = brt->anchorMax = {0.5f, (b + 0.5f) / 10.0f};
            brt->sizeDelta = {150, 80};
            button->AddComponent<ui::Image>();
            auto* btn = button->AddComponent<ui::Button>();
            btn->onClick.AddListener([&clicks] { ++clicks; });
            SceneObject* label = eng.world().CreateObject("Label", &button->transform());
            auto* lrt = label->AddComponent<ui::RectTransform>();
            lrt->anchorMin = {0, 0};
            lrt->anchorMax = {1, 1};
            lrt->sizeDelta = {};
            label->AddComponent<ui::Text>()->text = "Button";
        }
    }
    const bool tapping = state.range(0) != 0;
    Vector2 tap{64, 36}; // on the first panel's first button at 1280x720
    for (int i = 0; i < 60; ++i)
        eng.step();
    long long before = velun::bench::allocationCount();
    long long frames = 0;
    for (auto _ : state) {
        if (tapping && frames % 2 == 0) eng.input().fingerDown(0, tap);
        if (tapping && frames % 2 == 1) eng.input().fingerUp(0, tap);
        eng.step();
        ++frames;
    }
    long long allocs = velun::bench::allocationCount() - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["clicks"] = clicks;
}
// Argument 0: no touches; 1: a tap on a button every other frame (its code listener is copied per click).
BENCHMARK(BM_UiFrame200Elements)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
