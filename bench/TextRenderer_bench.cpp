#include "platform/core/Log.h"
#include "platform/render/FontTable.h"
#include "platform/render/TextRenderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

using namespace engine;

namespace {

const char* kJapanese = "灯台が、暗い海の向こうであなたを待っています。「灯台」は、ずっと待っている。";
const char* kEnglish = "T   h   e      l   i   g   h   t   h   o   u   s   e      w   a   i   t   s";

struct Bench {
    Log log;
    FontTable table;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    Bench() { table.loadFile(std::string(VELUN_SOURCE_DIR) + "/assets/fonts/fonts.json", log); }
    ~Bench() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

} // namespace

// A fading text every frame: a cache hit plus the texture copy (here on the software renderer).
static void BM_TextDrawCached(benchmark::State& state) {
    Bench b;
    TextRenderer text(b.log, b.renderer, b.table);
    TextRenderer::Style style;
    style.language = "JP";
    style.wrap = true;
    int step = 0;
    for (auto _ : state) {
        style.color = Color(1, 1, 1, (step++ % 100) / 100.0f + 0.01f);
        text.draw(kJapanese, style, {100, 100, 400, 300});
    }
}
BENCHMARK(BM_TextDrawCached);

// The text side of a cached frame alone: building the key and finding the texture.
static void BM_TextCacheHit(benchmark::State& state) {
    Bench b;
    TextRenderer text(b.log, b.renderer, b.table);
    TextRenderer::Style style;
    style.language = "JP";
    style.wrap = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(text.render(kJapanese, style, {100, 100, 400, 300}).texture);
}
BENCHMARK(BM_TextCacheHit);

// Laying out and rasterising a new text (what a cache miss costs).
static void BM_TextRenderUncached(benchmark::State& state) {
    Bench b;
    TextRenderer text(b.log, b.renderer, b.table);
    TextRenderer::Style style;
    style.language = state.range(0) ? "JP" : "EN";
    style.wrap = true;
    const char* s = state.range(0) ? kJapanese : kEnglish;
    for (auto _ : state) {
        text.clearCache();
        benchmark::DoNotOptimize(text.render(s, style, {0, 0, 400, 300}).texture);
    }
}
BENCHMARK(BM_TextRenderUncached)->Arg(0)->Arg(1);

// Best fit searching sizes 8..60 for a wrapped text, once the fonts are open.
static void BM_TextBestFitMeasure(benchmark::State& state) {
    Bench b;
    TextRenderer text(b.log, nullptr, b.table);
    TextRenderer::Style style;
    style.language = "JP";
    style.wrap = true;
    style.bestFit = true;
    style.minSize = 8;
    style.maxSize = 60;
    int w = 200;
    for (auto _ : state) {
        // A new box each time so the fit is searched, not looked up.
        benchmark::DoNotOptimize(
            text.measure(kJapanese, style, {0, 0, static_cast<float>(w), 120}).pointSize);
        w = w == 400 ? 200 : w + 1;
    }
}
BENCHMARK(BM_TextBestFitMeasure);
