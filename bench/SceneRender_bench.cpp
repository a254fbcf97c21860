// A frame of 1000 sprites (every shape kind, some outlined, some with gradients) through the whole engine:
// Engine::step with its camera, sorting, sprite renderers, Painter and present. Against it a bare SDL loop
// that clears, submits the same triangles (built once up front) and presents. Arg 0 is the software
// renderer, arg 1 headless GL; each frame reads one pixel before present so that GL has really drawn it.
// BM_FirstFrame is the time from nothing to the first presented frame of a scene: engine construction
// (renderer, fonts, registry), a scene load and one step.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/SceneManager.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Tessellator.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kCount = 1000;
constexpr int kWidth = 320, kHeight = 180;
constexpr float kPixelsPerUnit = 10; // orthographic size 9 on 180 pixels

std::string benchPrefs() {
    return (std::filesystem::temp_directory_path() / "velun-bench-scene-render-prefs.json").string();
}

std::unique_ptr<Engine> makeEngine(int backend, const std::string& assets) {
    EngineOptions o;
    o.render = backend == 0 ? EngineRender::Software : EngineRender::Headless;
    o.width = kWidth;
    o.height = kHeight;
    o.assetsRoot = assets;
    o.prefsPath = benchPrefs();
    return std::make_unique<Engine>(o);
}

std::string sceneAssets() {
    return std::string(VELUN_TEST_DATA) + "/fixtures/render-scene";
}

// 1000 sprites spread over the view; the same random sequence every run.
void populate(Engine& e) {
    Random rnd(7);
    for (int i = 0; i < kCount; ++i) {
        SceneObject* o = e.world().CreateObject("S" + std::to_string(i));
        o->transform().setPosition({rnd.Range(-16.0f, 16.0f), rnd.Range(-9.0f, 9.0f), 0});
        o->transform().setEulerAngles({0, 0, rnd.Range(0.0f, 360.0f)});
        auto* s = o->AddComponent<SpriteRenderer>();
        float size = rnd.Range(0.4f, 1.8f);
        s->color = Color(rnd.value(), rnd.value(), rnd.value(), rnd.Range(0.5f, 1.0f));
        s->size = {size * 2, size * 1.5f};
        s->radius = size * 0.4f;
        switch (i % 8) {
        case 0:
            s->shape = SpriteShape::Rectangle;
            break;
        case 1:
            s->shape = SpriteShape::RoundedRectangle;
            break;
        case 2:
            s->shape = SpriteShape::Circle;
            break;
        case 3:
            s->shape = SpriteShape::Ellipse;
            break;
        case 4:
            s->shape = SpriteShape::Ring;
            break;
        case 5:
            s->shape = SpriteShape::Star;
            break;
        case 6:
            s->shape = SpriteShape::Polygon;
            s->path = {{-size, -size}, {size, -size}, {size, size}, {0, 0}, {-size, size}};
            break;
        default:
            s->shape = SpriteShape::Line;
            s->lineWidth = 0.2f;
            s->path = {{-size, 0}, {0, -size}, {size, 0}, {2 * size, -size}};
            break;
        }
        if (i % 3 == 0) {
            s->outlineColor = Color::black();
            s->outlineWidth = 0.15f;
        }
        if (i % 5 == 0) {
            s->gradient = true;
            s->gradientFrom = s->color;
            s->gradientTo = Color::white();
            s->gradientAngle = rnd.Range(0.0f, 360.0f);
        }
        s->sortingOrder = i % 7;
    }
    SceneObject* cam = e.world().CreateObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = kHeight / (2 * kPixelsPerUnit);
}

void syncPixel(RenderDevice& dev) {
    uint8_t px[4];
    dev.readPixels(0, 0, 1, 1, px);
    benchmark::DoNotOptimize(px);
}

void BM_SceneRenderSprites(benchmark::State& state) {
    const int backend = static_cast<int>(state.range(0));
    auto e = makeEngine(backend, sceneAssets());
    RenderDevice* dev = e->renderDevice();
    if (!dev || (backend == 0) != dev->isSoftware()) return state.SkipWithError("renderer unavailable");
    populate(*e);
    e->renderer().addOverlayPass([dev](Painter&) { syncPixel(*dev); });
    e->step();
    for (auto _ : state)
        e->step();
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["drawn"] = e->renderer().renderersDrawn();
    state.SetLabel(dev->driverName());
}

// What the engine draws, captured once in screen pixels and submitted by hand: the floor for the same
// picture.
void BM_BareSDLSprites(benchmark::State& state) {
    const int backend = static_cast<int>(state.range(0));
    auto e = makeEngine(backend, sceneAssets());
    RenderDevice* dev = e->renderDevice();
    if (!dev || (backend == 0) != dev->isSoftware()) return state.SkipWithError("renderer unavailable");
    populate(*e);
    // The sprites' own shapes and placements, the way the sprite renderer sets them up, tessellated once.
    Camera* cam = Camera::main(*e);
    CameraView view = cam->view(kWidth, kHeight);
    std::vector<SDL_Vertex> verts;
    std::vector<std::vector<SDL_Vertex>> meshes;
    std::vector<std::vector<int>> indices;
    Tessellator tess;
    std::vector<SpriteRenderer*> sprites;
    e->world().FindObjectsOfType(sprites);
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](SpriteRenderer* a, SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
    for (SpriteRenderer* s : sprites) {
        Shape sh;
        Vector2 half = s->size * 0.5f;
        switch (s->shape) {
        case SpriteShape::Rectangle:
            sh = Shape::rectangle(s->size.x, s->size.y);
            break;
        case SpriteShape::RoundedRectangle:
            sh = Shape::roundedRectangle(s->size.x, s->size.y, s->radius);
            break;
        case SpriteShape::Circle:
            sh = Shape::circle(half.x);
            break;
        case SpriteShape::Ellipse:
            sh = Shape::ellipse(half.x, half.y);
            break;
        case SpriteShape::Ring:
            sh = Shape::ring(half.x, s->radius);
            sh.size = half;
            break;
        case SpriteShape::Star:
            sh = Shape::star(s->points, s->radius, half.x);
            sh.size = half;
            break;
        case SpriteShape::Polygon: {
            std::vector<Vector2> p;
            for (Vector2 v : s->path)
                p.push_back({v.x, -v.y});
            sh = Shape::polygon(p);
            break;
        }
        default: {
            std::vector<Vector2> p;
            for (Vector2 v : s->path)
                p.push_back({v.x, -v.y});
            sh = Shape::line(p, s->lineWidth);
            break;
        }
        }
        sh.fill(s->color);
        if (s->outlineWidth > 0) sh.outline(s->outlineColor, s->outlineWidth);
        if (s->gradient) sh.gradient(s->gradientFrom, s->gradientTo, s->gradientAngle);
        DrawTransform xf = DrawTransform::at(view.worldToPixel(s->transform().position()),
                                             s->transform().eulerAngles().z, view.pixelScale());
        Mesh m;
        tess.append(sh, xf, m);
        std::vector<SDL_Vertex> v;
        for (const Vertex& q : m.vertices)
            v.push_back(SDL_Vertex{{q.x, q.y}, {q.r, q.g, q.b, q.a}, {q.u, q.v}});
        meshes.push_back(std::move(v));
        indices.push_back(m.indices);
    }
    // Only the bare loop draws from here on.
    e.reset();
    // The engine took its device with it: open a fresh one of the same kind for the bare loop.
    Log log;
    RenderDevice bare(log);
    RenderDeviceOptions ro;
    ro.mode = backend == 0 ? RenderMode::Software : RenderMode::Headless;
    ro.width = kWidth;
    ro.height = kHeight;
    if (!bare.open(ro)) return state.SkipWithError("renderer unavailable");
    SDL_Renderer* r = bare.renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 49, 77, 121, 255);
        SDL_RenderClear(r);
        for (size_t i = 0; i < meshes.size(); ++i)
            SDL_RenderGeometry(r, nullptr, meshes[i].data(), static_cast<int>(meshes[i].size()),
                               indices[i].data(), static_cast<int>(indices[i].size()));
        syncPixel(bare);
        SDL_RenderPresent(r);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    state.SetLabel(bare.driverName());
}

// From nothing to the first presented frame of the golden scene.
void BM_FirstFrame(benchmark::State& state) {
    const int backend = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto e = makeEngine(backend, sceneAssets());
        if (!e->renderDevice()) return state.SkipWithError("renderer unavailable");
        e->scenes().LoadSceneNow("Golden");
        e->step();
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_SceneRenderSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSDLSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrame)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);
