// 1000 mixed shapes per frame through the Painter, against a bare SDL loop that submits the same triangles,
// already built, with SDL_RenderGeometry. Arg 0 is the software renderer, arg 1 headless GL. Each frame ends
// with a one-pixel read so that GL has really drawn it.
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderDevice.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

// Times three routes over one seeded list of shapes: drawing them through the Painter, submitting
// triangles prepared beforehand, and building the triangles with no renderer at all. Each
// benchmark calls mixedScene for its own copy of the list before its timed loop, so the results
// can be compared shape for shape. The two that draw open their renderer through Rig, skip the run
// if it is not the kind asked for, and finish each frame with Rig's sync.
constexpr int kCount = 1000;
constexpr int kWidth = 320, kHeight = 180;

struct Item {
    Shape shape;
    DrawTransform xf;
};

// The fixed seed gives each caller the same items. Every draw from rnd moves the sequence on, so
// adding or removing one changes the items after it, and with them the figures of all three
// benchmarks.
std::vector<Item> mixedScene() {
    Random rnd(7);
    std::vector<Item> items;
    items.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        float size = rnd.Range(4.0f, 18.0f);
        Color c(rnd.value(), rnd.value(), rnd.value(), rnd.Range(0.5f, 1.0f));
        Shape s;
        switch (i % 8) {
        case 0:
            s = Shape::rectangle(size * 2, size);
            break;
        case 1:
            s = Shape::roundedRectangle(size * 2, size * 1.5f, size * 0.4f);
            break;
        case 2:
            s = Shape::circle(size);
            break;
        case 3:
            s = Shape::ellipse(size, size * 0.6f);
            break;
        case 4:
            s = Shape::ring(size, size * 0.6f);
            break;
        case 5:
            s = Shape::star(5, size * 0.45f, size);
            break;
        case 6:
            // The point at the centre cuts a notch into the square, so this outline is concave and
            // a plain convex fan would not do in general.
            s = Shape::polygon({{-size, -size}, {size, -size}, {size, size}, {0, 0}, {-size, size}});
            break;
        default:
            s = Shape::line({{-size, 0}, {0, -size}, {size, 0}, {2 * size, -size}}, 2);
            break;
        }
        s.fill(c);
        // 3, 5 and 8 share no factor, so within 120 items each shape kind meets each mix of
        // outline and gradient: item 0 is a rectangle with both, item 8 a rectangle with neither.
        if (i % 3 == 0) s.outline(Color::black(), 1.5f);
        if (i % 5 == 0) s.gradient(c, Color::white(), rnd.Range(0.0f, 360.0f));
        items.push_back({std::move(s),
                         DrawTransform::at({rnd.Range(0.0f, float(kWidth)), rnd.Range(0.0f, float(kHeight))},
                                           rnd.Range(0.0f, 360.0f))});
    }
    return items;
}

struct Rig {
    Log log;
    // Built from log, so it must stay declared after it: members are constructed in this order and
    // destroyed in reverse.
    RenderDevice device{log};
    bool ok = false;
    explicit Rig(int backend) {
        RenderDeviceOptions o;
        o.mode = backend == 0 ? RenderMode::Software : RenderMode::Headless;
        o.width = kWidth;
        o.height = kHeight;
        // A device that opens as the wrong kind counts as a failure: with backend 1 and a software
        // device, false == true leaves ok false, so software times are never reported as GL.
        ok = device.open(o) && (backend == 0) == device.isSoftware();
    }
    void sync() {
        uint8_t px[4];
        device.readPixels(0, 0, 1, 1, px);
        benchmark::DoNotOptimize(px);
    }
};

void BM_PainterMixed(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    if (!rig.ok) return state.SkipWithError("renderer unavailable");
    Painter painter(rig.device);
    std::vector<Item> items = mixedScene();
    for (auto _ : state) {
        rig.device.clear(Color::black());
        for (const Item& it : items)
            painter.draw(it.shape, it.xf);
        rig.sync();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    state.SetLabel(rig.device.driverName());
}

// Keeps one vertex and index list per shape and makes one SDL call for each, 1000 a frame, without
// merging them into a larger batch.
void BM_BareSDLMixed(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    if (!rig.ok) return state.SkipWithError("renderer unavailable");
    std::vector<Item> items = mixedScene();
    // The very same triangles, built once up front as a hand-written renderer with static meshes would.
    Tessellator tess;
    std::vector<std::vector<SDL_Vertex>> verts(items.size());
    std::vector<std::vector<int>> indices(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        Mesh m;
        tess.append(items[i].shape, items[i].xf, m);
        for (const Vertex& v : m.vertices)
            verts[i].push_back(SDL_Vertex{{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
        indices[i] = m.indices;
    }
    SDL_Renderer* r = rig.device.renderer();
    for (auto _ : state) {
        // SDL_RenderClear fills with the current draw colour, so black is set first, matching the
        // Painter benchmark's background.
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (size_t i = 0; i < items.size(); ++i)
            SDL_RenderGeometry(r, nullptr, verts[i].data(), static_cast<int>(verts[i].size()),
                               indices[i].data(), static_cast<int>(indices[i].size()));
        rig.sync();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    state.SetLabel(rig.device.driverName());
}

// Building the triangles alone, without a renderer: the Painter's own share of a frame.
void BM_TessellateMixed(benchmark::State& state) {
    std::vector<Item> items = mixedScene();
    Tessellator tess;
    Mesh mesh;
    for (auto _ : state) {
        for (const Item& it : items) {
            // Emptied per shape, so the mesh never grows to hold the whole scene; after the inner
            // loop it holds only the last item.
            mesh.clear();
            tess.append(it.shape, it.xf, mesh);
        }
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    // Counts shapes, not frames: 50 iterations report 50,000 items.
    state.SetItemsProcessed(state.iterations() * kCount);
}

} // namespace

BENCHMARK(BM_PainterMixed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSDLMixed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TessellateMixed)->Unit(benchmark::kMicrosecond);
