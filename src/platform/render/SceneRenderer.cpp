/*
 * Turns the registered cameras and renderers into one frame. Cameras, renderers, overlay passes,
 * debug drawings and screenshot requests are gathered in lists; render() orders the cameras, sorts
 * the renderers once for all of them, and has renderCamera() draw each view and run its image
 * effects on that camera's target. Sorting has to come before the first camera, because it fills
 * in the plain pointers that drawing reads. The painter, text renderer and texture cache exist
 * only with a device, so null pointers mark a run in which effects step but nothing is drawn.
 */
#include "platform/render/SceneRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/EventTrace.h"
#include "platform/core/Log.h"
#include "platform/core/StepTimer.h"
#include "platform/core/Time.h"
#include "platform/data/DataNode.h"
#include "platform/data/StrictJson.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/FontTable.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/World.h"
#include "platform/services/AssetLocator.h"
#include "platform/services/Device.h"
#include "platform/services/Resources.h"

#include <SDL_render.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <tuple>

namespace engine {

// Held by unique_ptr, so the address of `texture` stays the same while the list grows and when the
// texture is resized; it ends with releaseRenderTexture().
struct SceneRenderer::RenderTexture {
    std::string name;
    int width = 0, height = 0;
    Texture texture;
};

// One entry of the draw list. Layer and order are copied from the renderer at each sort, so
// comparing entries does not call back into the renderers.
struct SceneRenderer::Item {
    Ref<Renderer> ref;
    Renderer* renderer = nullptr; // valid for the frame being drawn
    int layer = 0;
    int order = 0;
    long long serial = 0;
};

namespace {

// Compares layer first, then order, then serial: (1, 0, 7) goes before (1, 2, 3), because order 0
// < 2 decides before the serials are looked at.
bool itemBefore(int layerA, int orderA, long long serialA, int layerB, int orderB, long long serialB) {
    return std::tie(layerA, orderA, serialA) < std::tie(layerB, orderB, serialB);
}

} // namespace

SceneRenderer::SceneRenderer(Engine& engine, RenderDevice* device) : SceneRenderer(engine, device, nullptr) {}

SceneRenderer::SceneRenderer(Engine& engine, RenderDevice* device, std::unique_ptr<FontTable> fonts)
    : engine_(engine), device_(device), brain_(engine) {
    // Set before loading, which returns early on a missing or faulty file and then leaves this
    // list in place.
    sortingLayers_ = {"Default"};
    loadSortingLayers();
    if (device_) {
        painter_ = std::make_unique<Painter>(*device_);
        textures_ = std::make_unique<TextureCache>(*device_);
        // The fonts must be in place before the text renderer, which is built on a reference to
        // them.
        fonts_ = fonts ? std::move(fonts) : loadFonts(engine_.resources(), engine_.log());
        text_ = std::make_unique<TextRenderer>(engine_.log(), device_->renderer(), *fonts_);
        presentFrames_ = device_->mode() != RenderMode::Window;
    }
}

std::unique_ptr<FontTable> SceneRenderer::loadFonts(const Resources& resources, Log& log) {
    auto fonts = std::make_unique<FontTable>();
    // A project without its own font table draws with the engine's.
    std::string table;
    if (auto own = resources.resolve("fonts/fonts.json"))
        table = own->string();
    else
        table = (AssetLocator::defaultRoot() / "fonts/fonts.json").string();
    // With no table at either place the result is an empty table, not null, so the constructor can
    // dereference it.
    if (std::filesystem::exists(table)) fonts->loadFile(table, log);
    return fonts;
}

SceneRenderer::~SceneRenderer() {
    // Textures before the painter and the text cache, all before the device they live on.
    renderTextures_.clear();
    // These are plain pointers into the texture cache, so they go before the cache does.
    images_.clear();
    text_.reset();
    textures_.reset();
    painter_.reset();
}

// ---- sorting layers -----------------------------------------------------------------------------------

void SceneRenderer::loadSortingLayers() {
    // Takes the file's list as a whole or not at all: one bad or repeated entry logs an error and
    // keeps the layers that were set before.
    auto text = engine_.resources().readText("Settings/SortingLayers");
    if (!text) return;
    const std::string file = "Settings/SortingLayers.json";
    std::string error;
    auto doc = StrictJson::parse(*text, file, error);
    if (!doc) {
        engine_.log().error(error);
        return;
    }
    // The node reads from `doc`, which therefore has to live until the loop is done.
    DataNode list(doc.get(), "");
    if (!list.isArray()) {
        engine_.log().error(file + ": /: expected an array of sorting layer names");
        return;
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = file + ": " + list.at(i).path() + ": ";
        if (!list.at(i).isString() || list.at(i).asString().empty()) {
            engine_.log().error(at + "expected a layer name");
            return;
        }
        std::string n = list.at(i).asString();
        if (std::find(names.begin(), names.end(), n) != names.end()) {
            engine_.log().error(at + "duplicate layer \"" + n + "\"");
            return;
        }
        names.push_back(std::move(n));
    }
    setSortingLayers(std::move(names));
}

// A layer's position is its drawing order, so the inserted name shifts the others: {"Back",
// "Front"} becomes {"Default", "Back", "Front"} and "Back" moves from 0 to 1.
void SceneRenderer::setSortingLayers(std::vector<std::string> names) {
    // "Default" always exists; a list that leaves it out puts it first.
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    sortingLayers_ = std::move(names);
}

int SceneRenderer::sortingLayerIndex(std::string_view name) {
    for (size_t i = 0; i < sortingLayers_.size(); ++i)
        if (sortingLayers_[i] == name) return static_cast<int>(i);
    warnOnce("render: unknown sorting layer \"" + std::string(name) + "\"");
    // Ends after one more call, since "Default" is in the list from the constructor on and
    // setSortingLayers() puts it back when it is left out.
    return sortingLayerIndex("Default");
}

// Texts are compared whole and kept for the life of the scene renderer, so a message with a
// changing number in it would be logged, and stored, for each new value.
void SceneRenderer::warnOnce(const std::string& message) {
    if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
    warned_.push_back(message);
    engine_.log().warn(message);
}

// ---- registration -------------------------------------------------------------------------------------

void SceneRenderer::addCamera(Camera& c) {
    // Adding a camera twice keeps one entry, so it is not drawn twice in a frame.
    for (auto& r : cameras_)
        if (r.get() == &c) return;
    cameras_.emplace_back(&c);
}

// Also drops entries whose camera no longer exists.
void SceneRenderer::removeCamera(Camera& c) {
    cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(),
                                  [&](const Ref<Camera>& r) { return !r || r.get() == &c; }),
                   cameras_.end());
}

// Each renderer knows its place in the list, so adding and removing cost the same however many there are.
// The list's order is free: drawing sorts it by sorting layer, order and serial first.
void SceneRenderer::addRenderer(Renderer& r) {
    // The slot alone proves nothing, as it may be SIZE_MAX or out of date; the entry there must
    // also refer to this renderer.
    if (r.drawSlot_ < renderers_.size() && renderers_[r.drawSlot_].ref.get() == &r) return;
    Item item;
    item.ref = Ref<Renderer>(&r);
    // Copied once, so the renderer needs its serial before it is added.
    item.serial = r.serial();
    r.drawSlot_ = renderers_.size();
    renderers_.push_back(std::move(item));
}

void SceneRenderer::removeRenderer(Renderer& r) {
    const size_t at = r.drawSlot_;
    if (at >= renderers_.size() || renderers_[at].ref.get() != &r) return;
    r.drawSlot_ = SIZE_MAX;
    // The last entry fills the gap and is told its new slot: removing B from A B C D gives A D C,
    // with D's slot going from 3 to 1. When the removed entry is itself the last, nothing moves.
    if (at + 1 != renderers_.size()) {
        renderers_[at] = std::move(renderers_.back());
        if (Renderer* moved = renderers_[at].ref.get()) moved->drawSlot_ = at;
    }
    renderers_.pop_back();
}

// Takes the lowest serial rather than the first in the list, because a camera that is disabled and
// enabled again goes to the end of the list.
Camera* SceneRenderer::mainCamera() const {
    Camera* best = nullptr;
    for (auto& r : cameras_) {
        Camera* c = r.get();
        if (!c || !c->isActiveAndEnabled() || !c->gameObject().CompareTag("MainCamera")) continue;
        if (!best || c->serial() < best->serial()) best = c;
    }
    return best;
}

// ---- render textures ----------------------------------------------------------------------------------

void SceneRenderer::createRenderTexture(const std::string& name, int width, int height) {
    if (name.empty() || width < 1 || height < 1) {
        engine_.log().warn("render: refused render texture \"" + name + "\" of " + std::to_string(width) +
                           "x" + std::to_string(height));
        return;
    }
    RenderTexture* rt = nullptr;
    for (auto& t : renderTextures_)
        if (t->name == name) rt = t.get();
    // A known name keeps its entry, and asking for the size it already has changes nothing, so the
    // picture in it survives repeated calls.
    if (!rt) {
        renderTextures_.push_back(std::make_unique<RenderTexture>());
        rt = renderTextures_.back().get();
        rt->name = name;
    } else if (rt->width == width && rt->height == height) {
        return;
    }
    rt->width = width;
    rt->height = height;
    if (painter_) painter_->layHeldLayers(); // they may be held for this texture
    if (device_) {
        // The assignment below replaces the old texture, so the device must not still be drawing
        // on it.
        if (device_->target() == &rt->texture) device_->resetTarget();
        rt->texture = device_->createTarget(width, height);
    }
}

// Pointers that texture() gave out for this name end here. An unknown name is ignored.
void SceneRenderer::releaseRenderTexture(const std::string& name) {
    for (auto it = renderTextures_.begin(); it != renderTextures_.end(); ++it)
        if ((*it)->name == name) {
            if (painter_) painter_->layHeldLayers();
            if (device_ && device_->target() == &(*it)->texture) device_->resetTarget();
            renderTextures_.erase(it);
            return;
        }
}

// Leaves width and height untouched when the name is unknown.
bool SceneRenderer::renderTextureSize(std::string_view name, int& width, int& height) const {
    for (auto& t : renderTextures_)
        if (t->name == name) {
            width = t->width;
            height = t->height;
            return true;
        }
    return false;
}

// Looks among render textures first, then camera objects, then image resources, so a render
// texture hides an image of the same name.
const Texture* SceneRenderer::texture(std::string_view name) {
    if (name.empty()) return nullptr;
    for (auto& t : renderTextures_)
        if (t->name == name) return t->texture.valid() ? &t->texture : nullptr;
    // A camera object's name leads to its target by a second lookup. If both names are equal, the
    // loop above has already failed to find the texture, and null ends what would be an endless
    // recursion.
    for (auto& r : cameras_)
        if (Camera* c = r.get(); c && !c->targetTexture.empty() && c->gameObject().name() == name)
            return c->targetTexture == name ? nullptr : texture(c->targetTexture);
    if (!textures_) return nullptr;
    std::string key(name);
    // Failures are remembered as null too, so a missing image is not resolved again on each call.
    if (auto it = images_.find(key); it != images_.end()) return it->second;
    const Texture* tex = nullptr;
    if (auto path = engine_.resources().resolve(key))
        tex = textures_->get(path->string());
    else
        warnOnce("render: no texture, render texture or camera named \"" + key + "\"");
    images_[key] = tex;
    return tex;
}

// An existing render texture keeps its size. Otherwise each side is chosen by itself: targetWidth
// 512 and targetHeight 0 on a 1920x1080 screen make a 512x1080 texture.
const Texture* SceneRenderer::targetFor(Camera& cam) {
    int w = 0, h = 0;
    if (!renderTextureSize(cam.targetTexture, w, h)) {
        w = cam.targetWidth > 0 ? cam.targetWidth : engine_.device().screenWidth();
        h = cam.targetHeight > 0 ? cam.targetHeight : engine_.device().screenHeight();
        createRenderTexture(cam.targetTexture, w, h);
    }
    for (auto& t : renderTextures_)
        if (t->name == cam.targetTexture) return t->texture.valid() ? &t->texture : nullptr;
    return nullptr;
}

// ---- the frame ----------------------------------------------------------------------------------------

int SceneRenderer::addOverlayPass(std::function<void(Painter&)> pass) {
    overlayPasses_.emplace_back(nextPassId_, std::move(pass));
    return nextPassId_++;
}

void SceneRenderer::removeOverlayPass(int id) {
    overlayPasses_.erase(std::remove_if(overlayPasses_.begin(), overlayPasses_.end(),
                                        [id](const auto& p) { return p.first == id; }),
                         overlayPasses_.end());
}

int SceneRenderer::addDebugDraw(std::function<void(Painter&, const CameraView&)> draw) {
    debugDraws_.emplace_back(nextPassId_, std::move(draw));
    return nextPassId_++;
}

void SceneRenderer::removeDebugDraw(int id) {
    debugDraws_.erase(
        std::remove_if(debugDraws_.begin(), debugDraws_.end(), [id](const auto& p) { return p.first == id; }),
        debugDraws_.end());
}

// The default frame of -1 is below any frame count, so such a request is due at the next drawn
// frame.
void SceneRenderer::requestScreenshot(std::string path, long long frame) {
    screenshots_.push_back({std::move(path), frame});
}

// Prepares the list for one frame: drops dead entries, refreshes the sort keys and pointers, and
// sorts only if some neighbours are out of order, which one pass finds out.
void SceneRenderer::sortRenderers() {
    renderers_.erase(
        std::remove_if(renderers_.begin(), renderers_.end(), [](const Item& it) { return !it.ref; }),
        renderers_.end());
    bool sorted = true;
    for (size_t i = 0; i < renderers_.size(); ++i) {
        Item& it = renderers_[i];
        it.renderer = it.ref.get();
        it.layer = it.renderer->sortingLayerIndex();
        it.order = it.renderer->sortingOrder;
        if (i > 0) {
            // The entry before this one has had its keys refreshed in the previous round, so both
            // sides are current.
            const Item& p = renderers_[i - 1];
            if (itemBefore(it.layer, it.order, it.serial, p.layer, p.order, p.serial)) sorted = false;
        }
    }
    if (!sorted)
        std::sort(renderers_.begin(), renderers_.end(), [](const Item& a, const Item& b) {
            return itemBefore(a.layer, a.order, a.serial, b.layer, b.order, b.serial);
        });
    // Dropping entries and sorting both move them, so the slots are written again; addRenderer()
    // and removeRenderer() depend on them.
    for (size_t i = 0; i < renderers_.size(); ++i)
        renderers_[i].renderer->drawSlot_ = i;
}

void SceneRenderer::render() {
    auto start = std::chrono::steady_clock::now();

    cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(), [](const Ref<Camera>& r) { return !r; }),
                   cameras_.end());
    frameCameras_.clear();
    for (auto& r : cameras_)
        if (Camera* c = r.get(); c->isActiveAndEnabled()) frameCameras_.push_back(c);
    // Render-texture cameras first, so that screen cameras (and sprites they see) sample this frame's image.
    // The serial breaks every tie, so a plain sort (which needs no buffer) keeps the order stable.
    std::sort(frameCameras_.begin(), frameCameras_.end(), [](const Camera* a, const Camera* b) {
        bool ta = !a->targetTexture.empty(), tb = !b->targetTexture.empty();
        // Depth counts only within each group: a texture camera at depth 5 still draws before a
        // screen camera at depth 0.
        if (ta != tb) return ta;
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->serial() < b->serial();
    });

    // Reset before the early return below, so a skipped frame reports 0.
    renderersDrawn_ = 0;
    // A request for frame 120 is not due at 119, and that frame is skipped; from 120 on it is due
    // until takeScreenshots() removes it.
    if (device_ && onlyScreenshotFrames_) {
        const long long frame = engine_.time().frameCount();
        bool due = false;
        for (const Screenshot& s : screenshots_)
            due = due || s.frame <= frame;
        if (!due) {
            // Nothing is drawn, but the image effects still step: fades call the stage at their trigger
            // points.
            for (Camera* cam : frameCameras_)
                if (cam->isActiveAndEnabled()) runEffectsWithoutDrawing(*cam);
            return;
        }
    }
    if (device_) {
        device_->resetTarget();
        // The screen starts black, unless the first camera drawing on it clears it anyway.
        auto onScreen = std::find_if(frameCameras_.begin(), frameCameras_.end(),
                                     [](const Camera* c) { return c->targetTexture.empty(); });
        if (onScreen == frameCameras_.end() || (*onScreen)->clearFlags != CameraClearFlags::SolidColor)
            device_->clear(Color::black());
        sortRenderers();
    }
    // Asked again here because the effects of an earlier camera may have disabled this one since
    // the list was made.
    for (Camera* cam : frameCameras_)
        if (cam->isActiveAndEnabled()) renderCamera(*cam);

    // Requests cannot be met without a device, so they are dropped with a warning instead of
    // piling up.
    if (!device_) {
        if (!screenshots_.empty()) {
            for (auto& s : screenshots_)
                engine_.log().warn("screenshot skipped (no renderer): " + s.path);
            screenshots_.clear();
        }
        return;
    }
    // The last camera may have left a render texture as the target; the passes draw on the screen.
    device_->resetTarget();
    auto passes = overlayPasses_; // a pass may add or remove passes
    for (auto& p : passes)
        p.second(*painter_);
    if (debugOverlay_) drawDebugOverlay();
    // Comes after the overlays, so they are in the picture, and before present(), after which SDL
    // no longer guarantees what the back buffer holds.
    takeScreenshots();
    if (presentFrames_)
        device_->present();
    else
        SDL_RenderFlush(device_->renderer()); // the window loop presents; do not let the batch grow meanwhile
    lastFrameMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Draws the scene through one camera, then runs its image effects over the result. Without a
// device only the effects run, with a view that is not fitted to a target.
void SceneRenderer::renderCamera(Camera& cam) {
    const Texture* target = nullptr;
    CameraView view;
    if (device_) {
        if (!cam.targetTexture.empty()) target = targetFor(cam);
        if (target)
            device_->setTarget(*target);
        else
            device_->resetTarget();
        view =
            cam.view(static_cast<float>(device_->targetWidth()), static_cast<float>(device_->targetHeight()));
        if (!target) view.framingAspect = cam.aspect();
    } else {
        view = cam.view();
    }

    // A camera whose render texture could not be made draws no renderers, rather than drawing them
    // on the screen.
    if (device_ && (target || cam.targetTexture.empty())) {
        if (cam.clearFlags == CameraClearFlags::SolidColor) device_->clear(cam.backgroundColor);
        RenderItemContext ctx{*painter_, *this, view, false};
        for (Item& it : renderers_) {
            Renderer* r = it.renderer;
            // The pointer is null for a renderer added since the sort, for example by an earlier
            // camera's effect; it waits for the next frame.
            if (!r || !r->isActiveAndEnabled()) continue;
            int layer = r->gameObject().layer();
            // Bit n of the mask stands for layer n: a mask of 5 (binary 101) draws layers 0 and 2
            // and leaves out 1. A layer outside 0 to 31 has no bit and passes.
            if (layer >= 0 && layer < 32 && !((static_cast<unsigned>(cam.cullingMask) >> layer) & 1u))
                continue;
            // Only the position is tested, not the extent, so a large renderer disappears whole
            // once its origin leaves the clip range. A distance equal to either plane still draws.
            float dist = view.worldToViewport(r->transform().position()).z;
            if (dist < cam.nearClipPlane || dist > cam.farClipPlane) continue;
            r->render(ctx);
            ++renderersDrawn_;
        }
    }

    effects_.clear();
    cam.gameObject().GetComponents(effects_);
    // An effect may add components to the camera: run over a copy, kept so a steady frame allocates nothing.
    effectsRun_ = effects_;
    // Full-screen layers of several effects (a fade and an overlay) go down together in one pass.
    if (painter_) painter_->beginScreenLayers();
    for (ImageEffect* e : effectsRun_) {
        if (!e->isActiveAndEnabled()) continue;
        // Set for each effect, since the one before may have drawn masks or copies on another
        // target.
        if (device_) {
            if (target)
                device_->setTarget(*target);
            else
                device_->resetTarget();
        }
        ImageEffectContext ctx{cam, view, *this, painter_.get(), text_.get()};
        e->OnRenderImage(ctx);
    }
    if (painter_) {
        // The held layers belong on this camera's target, so it is restored if an effect left
        // another one set, and they are laid before the next camera begins.
        if (device_->target() != target) {
            if (target)
                device_->setTarget(*target);
            else
                device_->resetTarget();
        }
        painter_->flushScreenLayers();
    }
}

// Gives the effects a null painter and text renderer even though the device exists, so they must
// step without relying on either.
void SceneRenderer::runEffectsWithoutDrawing(Camera& cam) {
    CameraView view = cam.view();
    effects_.clear();
    cam.gameObject().GetComponents(effects_);
    effectsRun_ = effects_;
    for (ImageEffect* e : effectsRun_) {
        if (!e->isActiveAndEnabled()) continue;
        ImageEffectContext ctx{cam, view, *this, nullptr, nullptr};
        e->OnRenderImage(ctx);
    }
}

// Draws on whatever target is current, without the culling mask, clip range or enabled tests of
// renderCamera(), and without adding to the drawn count.
void SceneRenderer::drawRenderer(Renderer& r, const CameraView& view, bool silhouette) {
    if (!painter_) return;
    RenderItemContext ctx{*painter_, *this, view, silhouette};
    r.render(ctx);
}

void SceneRenderer::takeScreenshots() {
    long long frame = engine_.time().frameCount();
    // The index stays put after an erase, because the next request has moved into its place.
    for (size_t i = 0; i < screenshots_.size();) {
        if (screenshots_[i].frame > frame) {
            ++i;
            continue;
        }
        // Refers into the entry, so the logging has to be done before the erase. A failed save is
        // removed as well and not tried again.
        const std::string& path = screenshots_[i].path;
        if (device_->savePNG(path))
            engine_.log().info("screenshot: " + path);
        else
            engine_.log().error("screenshot failed: " + path);
        screenshots_.erase(screenshots_.begin() + static_cast<long>(i));
    }
}

void SceneRenderer::drawColliderOutlines(const CameraView& view) {
    std::vector<Collider2D*> colliders;
    engine_.world().FindObjectsOfType(colliders);
    // One shape serves all the outlines; its colour and path are replaced for each collider and
    // piece.
    Shape outline = Shape::line({}, 1, true).fill(Color(0.3f, 1, 0.4f, 0.9f));
    ColliderShape cs;
    for (Collider2D* c : colliders) {
        if (!c->isActiveAndEnabled()) continue;
        cs = {};
        if (!c->describe(cs)) continue;
        const Transform& t = c->transform();
        Color col = c->isTrigger ? Color(1, 0.6f, 0.2f, 0.9f) : Color(0.3f, 1, 0.4f, 0.9f);
        outline.fillColor = col;
        if (cs.circle) {
            Vector3 s = t.lossyScale();
            // A circle stays round under uneven scale by taking the larger side: radius 0.5 with
            // scale (2, -3) at 100 pixels per unit gives 0.5 * 3 * 100 = 150 pixels. The ring then
            // runs from 149.5 to 150.5, one pixel wide.
            float r = cs.radius * std::max(std::abs(s.x), std::abs(s.y)) * view.pixelsPerUnit();
            Vector2 p = view.worldToPixel(t.TransformPoint({cs.center.x, cs.center.y, 0}));
            Shape ring = Shape::ring(r + 0.5f, std::max(0.0f, r - 0.5f)).fill(col);
            painter_->draw(ring, DrawTransform::at(p));
            continue;
        }
        for (auto& piece : cs.pieces) {
            if (piece.size() < 2) continue;
            outline.path.clear();
            for (Vector2 v : piece)
                outline.path.push_back(view.worldToPixel(t.TransformPoint({v.x, v.y, 0})));
            painter_->draw(outline);
        }
    }
}

void SceneRenderer::drawDebugOverlay() {
    const float W = static_cast<float>(device_->width()), H = static_cast<float>(device_->height());
    TextRenderer::Style label;
    label.size = 11;
    label.color = Color(1, 0.95f, 0.4f, 1);
    if (Camera* cam = mainCamera()) {
        CameraView view = cam->view(W, H);
        view.framingAspect = cam->aspect();
        int labels = 0;
        Shape mark = Shape::rectangle(3, 3).fill(Color(1, 0.3f, 0.9f, 1));
        std::vector<Transform*> stack;
        for (SceneObject* root : engine_.world().roots())
            stack.push_back(&root->transform());
        // Walks the object tree with its own stack and stops after 256 labels, which bounds the
        // drawing in a large world.
        while (!stack.empty() && labels < 256) {
            Transform* t = stack.back();
            stack.pop_back();
            // Children of an inactive object are inactive too, so the whole branch is left out.
            if (!t->gameObject().activeInHierarchy()) continue;
            for (Transform* c : t->children())
                stack.push_back(c);
            Vector2 p = view.worldToPixel(t->position());
            // Tested after the children are pushed, so an object off the screen does not hide its
            // children, and it does not use up a label.
            if (p.x < 0 || p.y < 0 || p.x > W || p.y > H) continue;
            painter_->draw(mark, DrawTransform::at(p));
            if (text_) text_->draw(t->gameObject().name(), label, {p.x + 3, p.y - 13, 200, 14});
            ++labels;
        }
        drawColliderOutlines(view);
        for (auto& [id, draw] : debugDraws_)
            draw(*painter_, view);
    }
    if (!text_) return;
    TextRenderer::Style info = label;
    info.color = Color(0.6f, 1, 0.7f, 1);
    // The panel is placed by its centre: 92 less half of 180 puts the left edge at 2, and the
    // height leaves 12 pixels for each event kept.
    painter_->draw(Shape::rectangle(180, 14 + 12.0f * EventTrace::kKept).fill(Color(0, 0, 0, 0.55f)),
                   DrawTransform::at({92, 7 + 6.0f * EventTrace::kKept}));
    char buf[64];
    // The time is that of the last drawn frame, as this one is still being measured; the count is
    // already this frame's.
    std::snprintf(buf, sizeof buf, "frame %lld  %.2f ms  %d drawn", engine_.time().frameCount(), lastFrameMs_,
                  renderersDrawn_);
    text_->draw(buf, info, {4, 2, 176, 14});
    float y = 15;
    for (const std::string& name : engine_.events().recent()) {
        text_->draw(name, label, {4, y, 176, 13});
        y += 12;
    }
    // The last frame's time by system, beside the events: what a slow frame was spent on.
    const StepTimer& timer = engine_.stepTimer();
    constexpr int kRows = StepTimer::kSystems;
    // Centred at 186 + 75, so the left edge is at 186, just right of the event panel, which ends
    // at 182.
    painter_->draw(Shape::rectangle(150, 4 + 12.0f * kRows).fill(Color(0, 0, 0, 0.55f)),
                   DrawTransform::at({186 + 75, 5 + 6.0f * kRows}));
    // The cast relies on the systems being numbered from 0 without gaps up to kSystems.
    for (int i = 0; i < kRows; ++i) {
        const auto s = static_cast<StepTimer::System>(i);
        std::snprintf(buf, sizeof buf, "%-12s %6.3f ms", StepTimer::name(s), timer.lastMs(s));
        text_->draw(buf, info, {190, 3 + 12.0f * static_cast<float>(i), 146, 13});
    }
}

} // namespace engine
