#include "platform/ui/RectTransform.h"

#include "platform/data/Registry.h"
#include "platform/ui/Canvas.h"

namespace engine::ui {

VELUN_REGISTER_TYPE(RectTransform, engine::Component) {
    type.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}

namespace {
Vector2 mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
Canvas* rootCanvasOn(const RectTransform& rt) {
    Canvas* c = rt.GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}
} // namespace

RectTransform& ensureRectTransform(SceneObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::sizeWithin(const Rect& parentRect) const {
    return mul(parentRect.size(), anchorMax - anchorMin) + sizeDelta;
}

Vector2 RectTransform::size() const {
    if (Canvas* c = rootCanvasOn(*this)) return c->referenceSize();
    const RectTransform* p = parentRect();
    return sizeWithin(p ? p->rect() : Rect{});
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::setSize(Vector2 s) {
    const RectTransform* p = parentRect();
    Vector2 ps = p && !rootCanvasOn(*this) ? p->size() : Vector2{};
    sizeDelta = s - mul(ps, anchorMax - anchorMin);
    sync();
}

void RectTransform::setAnchoredPosition(Vector2 p) {
    sync(); // take in any move made through the transform first
    anchoredPosition = p;
    syncSelf();
}

void RectTransform::syncSelf() {
    if (Canvas* c = rootCanvasOn(*this)) {
        c->placeRoot(*this);
        return;
    }
    const RectTransform* p = parentRect();
    syncWithin(p ? p->rect() : Rect{});
}

Rect RectTransform::syncWithin(const Rect& pr) {
    // Where anchoredPosition (0, 0) puts the pivot, in the parent's units relative to the parent's pivot.
    Vector2 lo = pr.min() + mul(anchorMin, pr.size());
    Vector2 hi = pr.min() + mul(anchorMax, pr.size());
    Vector2 ref = lo + mul(hi - lo, pivot);

    Transform& t = transform();
    Vector3 lp = t.localPosition();
    Vector2 cur = lp.xy();
    if (!synced_) {
        // A UI object placed with a plain "position" in data means that as its anchored position.
        if (anchoredPosition == Vector2{} && cur != Vector2{}) anchoredPosition = cur;
    } else if (anchoredPosition != writtenAnchored_) {
        // Set directly (code or an animation curve): the field wins.
    } else if (t.parent() != syncedParent_) {
        // Re-parented. A changed local position means the world pose was kept, and the element stays where
        // it was; an unchanged one means the local pose was kept, and the element keeps its anchoring.
        if (cur != writtenLocal_) anchoredPosition = cur - ref;
    } else if (cur != writtenLocal_) {
        anchoredPosition = cur - writtenReference_; // moved through the transform
    }
    Vector2 next = ref + anchoredPosition;
    if (next != cur || !synced_) t.setLocalPosition({next.x, next.y, lp.z});
    synced_ = true;
    writtenLocal_ = t.localPosition().xy();
    writtenAnchored_ = anchoredPosition;
    writtenReference_ = ref;
    syncedParent_ = t.parent();
    Vector2 s = sizeWithin(pr);
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::sync() {
    // Ancestors first: a child's local position depends on its parent's rectangle only, but its screen
    // position depends on every ancestor's local position.
    RectTransform* chain[64];
    int n = 0;
    for (RectTransform* r = this; r && n < 64; r = rootCanvasOn(*r) ? nullptr : r->parentRect())
        chain[n++] = r;
    for (int i = n - 1; i >= 0; --i)
        chain[i]->syncSelf();
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() {
    sync();
    Rect r = rect();
    const Transform& t = transform();
    auto at = [&](float x, float y) { return t.TransformPoint(Vector3{x, y, 0}).xy(); };
    return {at(r.x, r.y), at(r.x, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.y)};
}

Rect RectTransform::screenRect() {
    auto c = GetWorldCorners();
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::minMax(lo, hi);
}

bool RectTransform::containsScreenPoint(Vector2 p) {
    sync();
    return rect().contains(transform().InverseTransformPoint(Vector3{p.x, p.y, 0}).xy());
}

} // namespace engine::ui
