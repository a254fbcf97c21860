/*
 * Lays out, draws and handles touches for the UI trees under the root canvases. collect() walks
 * the active objects and flattens them into nodes_, parents before children and lower sorting
 * orders first, with inherited opacity, flags and clip worked out per node. draw() reads that list
 * forwards and hit() backwards, so what is painted last is touched first. raycast(),
 * processInput() and draw() each rebuild the list before using it. Between calls, touches live on
 * in presses_ and drags_, keyed by finger.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/World.h"
#include "platform/services/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiDrawContext.h"

#include <SDL_render.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::ui {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::of(Engine& engine) {
    return engine.ui();
}

// The nodes hold plain pointers into the scene, so the list describes the tree only as it was at
// this walk.
void UiSystem::collect() {
    nodes_.clear();
    clips_.clear();
    canvases_.clear();
    // The search of the whole world runs only when the set is marked dirty. Otherwise the
    // remembered references are filtered again, which picks up canvases that were switched on,
    // switched off or destroyed.
    if (canvasesDirty_) {
        // Inactive ones too: a canvas switched on later has already woken and is not announced again.
        found_.clear();
        engine_.world().FindObjectsOfType<Canvas>(found_, true);
        known_.assign(found_.begin(), found_.end());
        canvasesDirty_ = false;
    }
    for (const Ref<Canvas>& r : known_)
        if (Canvas* c = r.get(); c && !c->destroyPending() && !c->gameObject().destroyPending() &&
                                 c->isActiveAndEnabled() && c->isRootCanvas())
            canvases_.push_back(c);
    // Insertion sort: stable, in place (no buffer per frame), and there are only a few canvases.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    for (Canvas* c : canvases_)
        collectTree(c->gameObject(), nullptr, 1, true, true, -1);
}

// The arguments carry what the ancestors decided. They are passed by value, so a group or mask
// affects its own subtree and not its siblings.
void UiSystem::collectTree(SceneObject& o, const Rect* parentLocal, float alpha, bool interactable,
                           bool blocks, int clip) {
    if (!o.activeInHierarchy()) return;
    // One look at each component sorts out what the walk needs (casts are the cost of this pass).
    RectTransform* rt = nullptr;
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    Button* button = nullptr;
    bool graphic = false, candidate = false;
    // For each kind the first component not being destroyed is kept. Graphics and buttons instead
    // add up: an enabled graphic makes the object drawable, while a raycastTarget graphic or an
    // enabled button makes it able to take touches.
    for (auto& owned : o.components()) {
        Component* c = owned.get();
        if (c->destroyPending()) continue;
        if (auto* r = CastCache::cast<RectTransform>(c)) {
            if (!rt) rt = r;
        } else if (auto* g = CastCache::cast<Graphic>(c)) {
            graphic = graphic || g->enabled();
            candidate = candidate || (g->enabled() && g->raycastTarget);
        } else if (auto* b = CastCache::cast<Button>(c)) {
            if (!button) button = b;
            candidate = candidate || b->enabled();
        } else if (auto* cg = CastCache::cast<CanvasGroup>(c)) {
            if (!group) group = cg;
        } else if (auto* m = CastCache::cast<RectMask2D>(c)) {
            if (!mask) mask = m;
        }
    }
    Rect local{};
    // Passing the parent's rectangle down saves each element from working it out again through its
    // ancestors. A root has no parent here and takes its place from its canvas.
    if (rt) local = parentLocal ? rt->syncWithin(*parentLocal) : (rt->syncSelf(), rt->rect());
    if (group && group->enabled()) {
        // Nested groups multiply, so 0.5 inside 0.5 gives 0.25. The two flags are combined with
        // "and", so an inner group cannot switch back on what an outer one switched off.
        alpha *= group->alpha;
        interactable = interactable && group->interactable;
        blocks = blocks && group->blocksRaycasts;
    }
    // Stored after the group is applied but before the mask is, so a group affects its own object
    // while a mask clips only its descendants.
    nodes_.push_back({&o, rt, local, button, alpha, interactable, blocks, graphic, candidate, clip});
    if (mask && mask->enabled() && rt) {
        Rect r = rt->screenRect();
        // A nested mask can only narrow the area: 0..100 and 60..150 leave 60..100.
        if (clip >= 0) r = Rect::intersect(r, clips_[static_cast<size_t>(clip)]);
        clips_.push_back(r);
        // Nodes keep an index, which stays valid when clips_ grows and moves its storage.
        clip = static_cast<int>(clips_.size()) - 1;
    }
    // A child under an object without a rectangle measures against an empty one, as it would on its own.
    Rect childParent = rt ? local : Rect{};
    for (Transform* child : o.transform().children())
        collectTree(child->gameObject(), &childParent, alpha, interactable, blocks, clip);
}

bool UiSystem::insideClip(const Node& n, Vector2 p) const {
    return n.clip < 0 || clips_[static_cast<size_t>(n.clip)].contains(p);
}

// Interactable is not tested here, so a button that is switched off still stops the touch from
// reaching what lies behind it.
const UiSystem::Node* UiSystem::hit(Vector2 p) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        const Node& n = *it;
        if (!n.rect || !n.candidate || !n.blocksRaycasts || !insideClip(n, p)) continue;
        // The walk that built the list placed every element, so the transform can be read as it is.
        Vector2 local = n.rect->transform().InverseTransformPoint(Vector3{p.x, p.y, 0}).xy();
        // Testing in the element's own units makes rotated and scaled elements work with a plain
        // rectangle test.
        if (n.local.contains(local)) return &n;
    }
    return nullptr;
}

// Null when the object was not reached by the last walk, for example because it was inactive.
const UiSystem::Node* UiSystem::nodeOf(const SceneObject* o) const {
    for (const Node& n : nodes_)
        if (n.object == o) return &n;
    return nullptr;
}

SceneObject* UiSystem::raycast(Vector2 screenPoint) {
    collect();
    const Node* n = hit(screenPoint);
    return n ? n->object : nullptr;
}

// A single walk serves the touches of this call, so they are tested against the same layout.
void UiSystem::processInput() {
    collect();
    const Input& input = engine_.input();
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& t = input.GetTouch(i);
        switch (t.phase) {
        case TouchPhase::Began:
            begin(t.fingerId, t.position);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            move(t.fingerId, t.position, t.deltaPosition);
            break;
        case TouchPhase::Ended:
            end(t.fingerId, t.position, false);
            break;
        case TouchPhase::Canceled:
            end(t.fingerId, t.position, true);
            break;
        }
    }
}

// Climbs from the touched object to its root canvas and takes the nearest active button and the
// nearest active scroll view. They may sit on different ancestors: a label inside a button inside
// a list finds both.
void UiSystem::begin(int finger, Vector2 p) {
    const Node* h = hit(p);
    Button* button = nullptr;
    ScrollRect* scroll = nullptr;
    if (h) {
        for (const Transform* t = &h->object->transform(); t; t = t->parent()) {
            const SceneObject& o = t->gameObject();
            if (!button)
                if (auto* b = o.GetComponent<Button>(); b && b->isActiveAndEnabled()) button = b;
            if (!scroll)
                if (auto* s = o.GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) scroll = s;
            if (auto* c = o.GetComponent<Canvas>(); c && c->isRootCanvas()) break;
        }
    }
    if (button) {
        const Node* bn = nodeOf(&button->gameObject());
        // Both the button's own flag and the groups above it must allow the press. If not, the
        // touch may still start a drag below.
        if (button->interactable && (!bn || bn->interactable)) {
            button->setPressed(true);
            // The scroll view is remembered with the press so that move() can later turn the press
            // into a drag.
            presses_.push_back({finger, Ref<Button>(button), Ref<ScrollRect>(scroll), p});
            engine_.input().consume(finger);
            selection_.SetSelectedGameObject(&button->gameObject());
            return;
        }
    }
    // A press that lands on no selectable leaves nothing selected.
    selection_.SetSelectedGameObject(nullptr);
    if (scroll) {
        // With no button to press there is no tap to tell apart, so dragging starts at once,
        // without the threshold.
        drags_.push_back({finger, Ref<ScrollRect>(scroll)});
        engine_.input().consume(finger);
    }
}

void UiSystem::move(int finger, Vector2 p, Vector2 delta) {
    for (size_t i = 0; i < presses_.size(); ++i) {
        Press& press = presses_[i];
        // A press outside a scroll view stays a press however far the finger goes; end() decides
        // by where it is released.
        if (press.finger != finger || !press.scroll) continue;
        // Measured from where the finger went down, so slow travel in small steps adds up. A
        // distance equal to the threshold still counts as a tap.
        if (Vector2::Distance(p, press.start) <= dragThreshold) continue;
        // The finger travels: it was a drag of the scroll view, not a tap on the button inside it.
        if (Button* b = press.button.get()) b->setPressed(false);
        // Added before the loop below, so the step that crosses the threshold already scrolls. The
        // travel before it is not made up.
        drags_.push_back({finger, press.scroll});
        presses_.erase(presses_.begin() + static_cast<long>(i));
        break;
    }
    // Comes after the threshold test, which depends on the position rather than on this step's
    // delta.
    if (delta == Vector2{}) return;
    for (Drag& d : drags_)
        if (d.finger == finger)
            if (ScrollRect* s = d.scroll.get(); s && s->isActiveAndEnabled()) s->dragBy(delta);
}

void UiSystem::end(int finger, Vector2 p, bool canceled) {
    drags_.erase(
        std::remove_if(drags_.begin(), drags_.end(), [finger](const Drag& d) { return d.finger == finger; }),
        drags_.end());
    for (size_t i = 0; i < presses_.size(); ++i) {
        if (presses_[i].finger != finger) continue;
        Ref<Button> ref = presses_[i].button;
        // Removed before onClick runs, so the handler does not find this press still in the list.
        presses_.erase(presses_.begin() + static_cast<long>(i));
        Button* b = ref.get();
        if (!b) return;
        // Read before the state is cleared: a button released by something else in the meantime
        // does not click.
        bool wasPressed = b->pressed();
        b->setPressed(false);
        if (canceled || !wasPressed || !b->isActiveAndEnabled() || !b->interactable) return;
        // The release is checked against the button's own rectangle, not against what lies on top now: a
        // marker shown under the finger after the press must not swallow the click.
        const Node* n = nodeOf(&b->gameObject());
        // The node comes from the walk at the start of processInput(), so a button missing from
        // that walk, blocked by a group or clipped at this point does not click.
        if (!n || !n->interactable || !n->rect || !insideClip(*n, p) || !n->rect->containsScreenPoint(p))
            return;
        b->onClick.Invoke();
        return;
    }
}

const Texture* UiSystem::spriteTexture(const std::string& path) {
    // The scene renderer loads each image once (and warns once about a missing one); it also answers
    // render-texture names, so a UI image can show what a camera sees.
    return path.empty() ? nullptr : engine_.renderer().texture(path);
}

void UiSystem::draw(Painter& painter, TextRenderer* text) {
    collect();
    float screenHeight = static_cast<float>(engine_.device().screenHeight());
    UiDrawContext ctx(engine_, *this, painter, text, screenHeight);
    SDL_Renderer* renderer = engine_.renderDevice() ? engine_.renderDevice()->renderer() : nullptr;
    int activeClip = -1;
    bool clipEmpty = false;
    for (const Node& n : nodes_) {
        if (!n.rect) continue;
        // Clip changes are made only when neighbouring nodes differ, since a subtree under one
        // mask is contiguous except where a nested mask takes over.
        if (n.clip != activeClip) {
            activeClip = n.clip;
            clipEmpty = false;
            if (activeClip < 0) {
                if (renderer) SDL_RenderSetClipRect(renderer, nullptr);
            } else {
                SDL_FRect f = ctx.toPainter(clips_[static_cast<size_t>(activeClip)]);
                // Rounded outwards to whole pixels so that partly covered ones are kept: x = 10.4
                // with width 20.2 ends at 30.6 and becomes 10 to 31, a width of 21.
                SDL_Rect r{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
                           static_cast<int>(std::ceil(f.x + f.w) - std::floor(f.x)),
                           static_cast<int>(std::ceil(f.y + f.h) - std::floor(f.y))};
                // An empty clip is not handed to SDL; its nodes are skipped instead, until the
                // clip changes.
                clipEmpty = r.w <= 0 || r.h <= 0;
                if (renderer && !clipEmpty) SDL_RenderSetClipRect(renderer, &r);
            }
        }
        if (clipEmpty || n.alpha <= 0 || !n.graphic) continue;
        const Button* button = n.button;
        const Graphic* tinted = button ? button->graphic() : nullptr;
        for (auto& c : n.object->components()) {
            auto* g = CastCache::cast<Graphic>(c.get());
            if (!g || !g->enabled() || g->destroyPending()) continue;
            Color tint{1, 1, 1, n.alpha};
            // The button's state colour applies only to its chosen graphic; others on the object
            // get just the inherited opacity.
            if (g == tinted) tint = tint * button->stateTint(n.interactable);
            g->draw(ctx, tint);
        }
    }
    // The clip is renderer state that outlasts this call, so it is lifted for whatever is drawn
    // next.
    if (renderer && activeClip >= 0) SDL_RenderSetClipRect(renderer, nullptr);
}

} // namespace engine::ui
