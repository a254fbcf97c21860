// A 1280x720 frame of a stage-like picture (300 sprites) under a screen fade held half-way (a second camera
// drawing the other world into a quarter-size target, mixed over the image) and the dual overlay (an
// animated sheet and the negate mask), as Engine::step; against it a bare SDL loop that clears, submits the
// same sprites' triangles (built once) and presents, without fade or overlay. Arg 0 is the software
// renderer, arg 1 headless GL; each frame reads one pixel before present so that GL has really drawn it.
// BM_BareSDLFrameWithEffects is the same bare loop drawing the effects by hand the plain way (the other world
// into its quarter-size target, the target over the screen at half opacity, the sheet's frame over the
// screen, the mask and, on GL, the negate blend over the disk); the engine lays the target and the sheet in
// one composed full-size pass instead of two.
// The alternating benchmarks (BM_FadeAndOverlayRatio, BM_FadeOverlaySplit,
// BM_BareSDLFrameWithOneFullScreenQuad) run two frames by turns on one renderer, so that machine load
// (llvmpipe rasterises on every core) falls on both alike, and report the ratio of their medians: the figure
// the goal is about.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/SceneManager.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraView.h"
#include "platform/render/Image.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Tessellator.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/CameraFadeEffect_Cinematic.h"
#include "presentation/NegateTextureOverlay.h"
#include "presentation/PostProcessEffect_DualOverlay.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kSprites = 300;

std::unique_ptr<Engine> makeEngine(int backend) {
    EngineOptions o;
    o.render = backend == 0 ? EngineRender::Software : EngineRender::Headless;
    o.width = kWidth;
    o.height = kHeight;
    o.assetsRoot = std::string(VELUN_TEST_DATA) + "/fixtures/fades";
    o.prefsPath = (std::filesystem::temp_directory_path() / "velun-bench-fade-prefs.json").string();
    return std::make_unique<Engine>(o);
}

// The fixture scene (its main world, the white world, the fade and the overlay) and a field of sprites.
void populate(Engine& e, bool effects) {
    e.scenes().LoadSceneNow("FadeOverlay");
    Random rnd(11);
    for (int i = 0; i < kSprites; ++i) {
        SceneObject* o = e.world().CreateObject("S" + std::to_string(i));
        o->transform().setPosition({rnd.Range(-9.0f, 9.0f), rnd.Range(-5.0f, 5.0f), 0});
        auto* s = o->AddComponent<SpriteRenderer>();
        s->shape = SpriteShape::Rectangle;
        s->size = {rnd.Range(0.3f, 1.5f), rnd.Range(0.3f, 1.5f)};
        s->color = Color(rnd.value(), rnd.value(), rnd.value(), 1);
        s->sortingOrder = i;
    }
    if (!effects) return;
    // The second world as the game's stages draw it: a quarter of the screen.
    Camera* white = e.world().Find("White Camera")->GetComponent<Camera>();
    e.renderer().createRenderTexture(white->targetTexture, kWidth / 4, kHeight / 4);
}

void syncPixel(RenderDevice& dev) {
    uint8_t px[4];
    dev.readPixels(0, 0, 1, 1, px);
    benchmark::DoNotOptimize(px);
}

// The engine with the whole fixture and a pixel read before each present, one frame stepped; null (the
// benchmark skipped) when the renderer asked for is not there.
std::unique_ptr<Engine> effectsEngine(benchmark::State& state, int backend) {
    auto e = makeEngine(backend);
    RenderDevice* dev = e->renderDevice();
    if (!dev || (backend == 0) != dev->isSoftware()) {
        state.SkipWithError("renderer unavailable");
        return nullptr;
    }
    populate(*e, true);
    e->renderer().addOverlayPass([dev](Painter&) { syncPixel(*dev); });
    e->step(1.0 / 30);
    return e;
}

void BM_FadeAndOverlayFrame(benchmark::State& state) {
    auto e = effectsEngine(state, static_cast<int>(state.range(0)));
    if (!e) return;
    RenderDevice* dev = e->renderDevice();
    e->step(1.0 / 30);
    for (auto _ : state)
        e->step(1.0 / 30);
    state.SetLabel(dev->driverName());
}

struct Triangles {
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    void add(const Shape& sh, const DrawTransform& xf) {
        Tessellator tess;
        Mesh m;
        tess.append(sh, xf, m);
        int base = static_cast<int>(verts.size());
        for (const Vertex& q : m.vertices)
            verts.push_back(SDL_Vertex{{q.x, q.y}, {q.r, q.g, q.b, q.a}, {q.u, q.v}});
        for (int i : m.indices)
            indices.push_back(base + i);
    }
    void draw(SDL_Renderer* r, SDL_Texture* tex = nullptr) const {
        SDL_RenderGeometry(r, tex, verts.data(), static_cast<int>(verts.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }
};

// The main world's sprites (the fixture's and the field), tessellated once in screen pixels.
Triangles mainWorld(Engine& e) {
    CameraView view = Camera::main(e)->view(kWidth, kHeight);
    Triangles t;
    auto place = [&](SpriteRenderer* s) {
        return DrawTransform::at(view.worldToPixel(s->transform().position()), 0, view.pixelScale());
    };
    for (const char* name : {"Red", "Blue"}) {
        SpriteRenderer* s = e.world().Find(name)->GetComponent<SpriteRenderer>();
        Shape sh = s->shape == SpriteShape::Circle ? Shape::circle(s->size.x / 2)
                                                   : Shape::rectangle(s->size.x, s->size.y);
        t.add(sh.fill(s->color), place(s));
    }
    for (int i = 0; i < kSprites; ++i) {
        SpriteRenderer* s = e.world().Find("S" + std::to_string(i))->GetComponent<SpriteRenderer>();
        t.add(Shape::rectangle(s->size.x, s->size.y).fill(s->color), place(s));
    }
    return t;
}

// A device of the benchmark's kind and size for a bare loop, once the engine has let go of its own.
bool openBare(RenderDevice& bare, int backend) {
    RenderDeviceOptions ro;
    ro.mode = backend == 0 ? RenderMode::Software : RenderMode::Headless;
    ro.width = kWidth;
    ro.height = kHeight;
    return bare.open(ro);
}

// The sprites of the fixture's main world as a bare loop draws them, built by an engine that is gone again
// on return; false (the benchmark skipped) when the renderer asked for is not there.
bool bareWorld(benchmark::State& state, int backend, Triangles& world) {
    auto e = makeEngine(backend);
    if (!e->renderDevice() || (backend == 0) != e->renderDevice()->isSoftware()) {
        state.SkipWithError("renderer unavailable");
        return false;
    }
    populate(*e, false);
    world = mainWorld(*e);
    return true;
}

void bareLoop(benchmark::State& state, bool effects) {
    const int backend = static_cast<int>(state.range(0));
    Triangles world;
    if (!bareWorld(state, backend, world)) return;
    Triangles star, disk;
    star.add(Shape::star(5, 1.2f * 18, 3 * 18).fill(Color(0.19f, 0.63f, 0.25f, 1)),
             DrawTransform::at({kWidth / 8.0f, kHeight / 8.0f - 4.5f}));
    disk.add(Shape::circle(2.5f * 10.8f).fill(Color::white()), DrawTransform::at({96, 54}));
    std::string sheetPath = std::string(VELUN_TEST_DATA) + "/fixtures/fades/Sprites/quadrants.png";
    Log log;
    RenderDevice bare(log);
    if (!openBare(bare, backend)) return state.SkipWithError("renderer unavailable");
    SDL_Renderer* r = bare.renderer();
    Texture other = bare.createTarget(kWidth / 4, kHeight / 4);
    Texture mask = bare.createTarget(192, 108);
    Image sheetImage;
    sheetImage.loadPNG(sheetPath);
    Texture sheet = bare.createTexture(sheetImage);
    SDL_SetTextureBlendMode(other.sdl(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(sheet.sdl(), SDL_BLENDMODE_BLEND);
    SDL_BlendMode negate = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    bool canNegate = !bare.isSoftware();
    for (auto _ : state) {
        if (effects) {
            SDL_SetRenderTarget(r, other.sdl());
            SDL_SetRenderDrawColor(r, 240, 238, 230, 255);
            SDL_RenderClear(r);
            star.draw(r);
            SDL_SetRenderTarget(r, nullptr);
        }
        SDL_SetRenderDrawColor(r, 20, 32, 56, 255);
        SDL_RenderClear(r);
        world.draw(r);
        if (effects) {
            SDL_SetTextureAlphaMod(other.sdl(), 128);
            SDL_RenderCopy(r, other.sdl(), nullptr, nullptr);
            SDL_SetTextureAlphaMod(sheet.sdl(), 51);
            SDL_Rect cell{0, 0, sheet.width() / 2, sheet.height() / 2};
            SDL_RenderCopy(r, sheet.sdl(), &cell, nullptr);
            SDL_SetRenderTarget(r, mask.sdl());
            SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
            SDL_RenderClear(r);
            disk.draw(r);
            SDL_SetRenderTarget(r, nullptr);
            if (canNegate) {
                SDL_SetTextureBlendMode(mask.sdl(), negate);
                SDL_Rect src{68, 26, 56, 56};
                SDL_Rect dst{src.x * kWidth / 192, src.y * kHeight / 108, src.w * kWidth / 192,
                             src.h * kHeight / 108};
                SDL_RenderCopy(r, mask.sdl(), &src, &dst);
            }
        }
        syncPixel(bare);
        SDL_RenderPresent(r);
    }
    state.SetLabel(bare.driverName());
}

// The value below which the fraction `q` of the samples lie.
double quantile(std::vector<double>& v, double q) {
    if (v.empty()) return 0;
    auto at = v.begin() + static_cast<long>(static_cast<double>(v.size() - 1) * q);
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

// Runs `a` and `b` by turns, one frame each per iteration, and reports each one's median frame time and the
// ratio of the two: a burst of load lands on frames of both kinds, so the ratio holds where the times do not.
// Load only ever adds time, so "ratio_p10", of the tenth percentiles (the frames the machine left alone),
// holds best on a busy machine.
template <class A, class B>
void alternate(benchmark::State& state, const char* aName, A&& a, const char* bName, B&& b) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ta, tb;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        a();
        Clock::time_point t1 = Clock::now();
        b();
        Clock::time_point t2 = Clock::now();
        ta.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        tb.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    double ma = quantile(ta, 0.5), mb = quantile(tb, 0.5);
    double la = quantile(ta, 0.1), lb = quantile(tb, 0.1);
    state.counters[std::string(aName) + "_ms"] = ma;
    state.counters[std::string(bName) + "_ms"] = mb;
    state.counters["ratio"] = mb > 0 ? ma / mb : 0;
    state.counters["ratio_p10"] = lb > 0 ? la / lb : 0;
}

// The bare frame on an SDL renderer as plainly as SDL allows: clear, the sprites' triangles, one pixel read,
// present.
void bareFrame(SDL_Renderer* r, const Triangles& world) {
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 20, 32, 56, 255);
    SDL_RenderClear(r);
    world.draw(r);
    uint8_t px[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
    benchmark::DoNotOptimize(px);
    SDL_RenderPresent(r);
}

// Which of the frame's effects an alternating engine frame keeps, to split its cost.
enum class Parts { None, FadeOnly, OverlayOnly, Both, BothUncomposed, BothWithoutNegate };

// The engine's frame against the bare frame without effects, by turns on the engine's own renderer. Arg 0
// is the renderer; arg 1 picks the effects kept (Parts).
void BM_FadeAndOverlayRatio(benchmark::State& state) {
    const auto parts = static_cast<Parts>(state.range(1));
    auto e = effectsEngine(state, static_cast<int>(state.range(0)));
    if (!e) return;
    RenderDevice* dev = e->renderDevice();
    SceneObject* cam = e->world().Find("Main Camera");
    // Switching the fade off switches its second world off with it.
    if (parts == Parts::None || parts == Parts::OverlayOnly)
        cam->GetComponent<CameraFadeEffect_Cinematic>()->setEnabled(false);
    if (parts == Parts::None || parts == Parts::FadeOnly)
        cam->GetComponent<PostProcessEffect_DualOverlay>()->setEnabled(false);
    if (parts == Parts::BothUncomposed) e->renderer().painter()->setComposeScreenLayers(false);
    if (parts == Parts::BothWithoutNegate)
        e->world().Find("NegateDisk")->GetComponent<NegateTextureOverlay>()->setEnabled(false);
    Triangles world = mainWorld(*e);
    SDL_Renderer* r = dev->renderer();
    for (int i = 0; i < 2; ++i) {
        e->step(1.0 / 30);
        bareFrame(r, world);
    }
    alternate(
        state, "engine", [&] { e->step(1.0 / 30); }, "bare", [&] { bareFrame(r, world); });
    state.SetLabel(dev->driverName());
}

// What one full-screen pass costs on its own: the bare frame plus one quad over the whole screen, against
// the bare frame alone, by turns. Arg 1 is the quad: 0 a quarter-size texture, bilinear, blended at half
// opacity (the floor under any cross-fade to a second world drawn at a quarter of the screen); 1 the same
// texture nearest and unblended (the cheapest textured pass there is); 2 a plain colour at half opacity (a
// colour fade, no texture).
void BM_BareSDLFrameWithOneFullScreenQuad(benchmark::State& state) {
    const int backend = static_cast<int>(state.range(0));
    const int quad = static_cast<int>(state.range(1));
    Triangles world;
    if (!bareWorld(state, backend, world)) return;
    Log log;
    RenderDevice bare(log);
    if (!openBare(bare, backend)) return state.SkipWithError("renderer unavailable");
    SDL_Renderer* r = bare.renderer();
    Texture other = bare.createTarget(kWidth / 4, kHeight / 4);
    SDL_SetRenderTarget(r, other.sdl());
    SDL_SetRenderDrawColor(r, 240, 238, 230, 255);
    SDL_RenderClear(r);
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetTextureBlendMode(other.sdl(), quad == 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(other.sdl(), quad == 1 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetTextureAlphaMod(other.sdl(), 128);
    auto withQuad = [&] {
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, 20, 32, 56, 255);
        SDL_RenderClear(r);
        world.draw(r);
        if (quad == 2) {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 128);
            SDL_RenderFillRect(r, nullptr);
        } else {
            SDL_RenderCopy(r, other.sdl(), nullptr, nullptr);
        }
        syncPixel(bare);
        SDL_RenderPresent(r);
    };
    for (int i = 0; i < 2; ++i) {
        withQuad();
        bareFrame(r, world);
    }
    alternate(state, "quad", withQuad, "bare", [&] { bareFrame(r, world); });
    state.SetLabel(bare.driverName());
}

void BM_BareSDLFrameWithoutEffects(benchmark::State& state) {
    bareLoop(state, false);
}

void BM_BareSDLFrameWithEffects(benchmark::State& state) {
    bareLoop(state, true);
}

} // namespace

BENCHMARK(BM_FadeAndOverlayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSDLFrameWithoutEffects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSDLFrameWithEffects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FadeAndOverlayRatio)
    ->ArgsProduct({{0, 1}, {static_cast<int>(Parts::Both)}})
    ->ArgNames({"renderer", "parts"})
    ->Unit(benchmark::kMillisecond);
// The split: arg 1 as Parts (0 none, 1 the fade alone, 2 the overlay alone, 3 both, 4 both uncomposed, 5 both
// with nothing in the negate mask). Run with --benchmark_filter=FadeOverlaySplit.
BENCHMARK(BM_FadeAndOverlayRatio)
    ->Name("BM_FadeOverlaySplit")
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}})
    ->ArgNames({"renderer", "parts"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSDLFrameWithOneFullScreenQuad)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"renderer", "quad"})
    ->Unit(benchmark::kMillisecond);
