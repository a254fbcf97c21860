/*
 * Moves a content rectangle inside a viewport and reports how far it is scrolled. The position
 * getters, the setters and dragBy() start from bounds(), which syncs both rectangles and expresses
 * them in the viewport's units. Changes then go through moveContent(), which shifts the content's
 * transform and syncs it so that its anchored position follows.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/data/Registry.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

VELUN_REGISTER_ENUM(MovementType, {{"Unrestricted", 0}, {"Clamped", 2}});

VELUN_REGISTER_TYPE(ScrollRect, engine::Component) {
    type.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType);
}

namespace {
constexpr float kEpsilon = 1e-4f;
}

void ScrollRect::Awake() {
    ensureRectTransform(gameObject());
}

RectTransform* ScrollRect::viewRect() {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

// The content's corners go through screen space into the viewport's units, so differing scales or
// rotations are accounted for; a rotated content yields the box around its corners. The outputs
// are left untouched on false.
bool ScrollRect::bounds(Rect& view, Rect& contentBounds) {
    RectTransform* v = viewRect();
    RectTransform* c = content.get();
    if (!v || !c) return false;
    v->sync();
    view = v->rect();
    const Transform& vt = v->transform();
    auto corners = c->GetWorldCorners();
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vector2& w : corners) {
        Vector2 p = vt.InverseTransformPoint(Vector3{w.x, w.y, 0}).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    contentBounds = Rect::minMax(lo, hi);
    return true;
}

void ScrollRect::moveContent(Vector2 viewDelta) {
    RectTransform* v = viewRect();
    RectTransform* c = content.get();
    if (!v || !c) return;
    const Transform& vt = v->transform();
    // Subtracting the transformed origin drops the viewport's position and keeps its scale and
    // rotation, which is what a delta needs.
    Vector3 worldDelta =
        vt.TransformPoint(Vector3{viewDelta.x, viewDelta.y, 0}) - vt.TransformPoint(Vector3{});
    Transform& ct = c->transform();
    ct.setPosition(ct.position() + worldDelta);
    c->sync(); // the moved transform becomes the content's new anchored position
}

float ScrollRect::verticalNormalizedPosition() {
    Rect view, cb;
    if (!bounds(view, cb)) return 0;
    float hidden = cb.height - view.height;
    // With equal heights there is nothing to divide by, so the answer is 1 if the content sits
    // below the view's bottom edge and 0 otherwise.
    if (std::fabs(hidden) < kEpsilon) return view.y > cb.y + kEpsilon ? 1.0f : 0.0f;
    // A view from -50 to 50 over content from -250 to 50 hides 200, and (-50 + 250) / 200 = 1, the
    // top.
    return (view.y - cb.y) / hidden;
}

void ScrollRect::setVerticalNormalizedPosition(float value) {
    Rect view, cb;
    if (!bounds(view, cb)) return;
    float hidden = cb.height - view.height;
    // Inverse of the getter: in that same layout, 0.5 asks for a bottom edge at -50 - 100 = -150,
    // a move of +100.
    moveContent({0, (view.y - value * hidden) - cb.y});
}

float ScrollRect::horizontalNormalizedPosition() {
    Rect view, cb;
    if (!bounds(view, cb)) return 0;
    float hidden = cb.width - view.width;
    if (std::fabs(hidden) < kEpsilon) return view.x > cb.x + kEpsilon ? 1.0f : 0.0f;
    return (view.x - cb.x) / hidden;
}

void ScrollRect::setHorizontalNormalizedPosition(float value) {
    Rect view, cb;
    if (!bounds(view, cb)) return;
    float hidden = cb.width - view.width;
    moveContent({(view.x - value * hidden) - cb.x, 0});
}

void ScrollRect::dragBy(Vector2 screenDelta) {
    RectTransform* v = viewRect();
    Rect view, cb;
    if (!v || !bounds(view, cb)) return;
    const Transform& vt = v->transform();
    Vector2 d = vt.InverseTransformPoint(Vector3{screenDelta.x, screenDelta.y, 0}).xy() -
                vt.InverseTransformPoint(Vector3{}).xy();
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    if (movementType == MovementType::Clamped) {
        // Content larger than the view may slide until an edge meets the view's edge; smaller content stays
        // inside the view.
        auto clampAxis = [](float delta, float viewLo, float viewHi, float lo, float hi) {
            // a brings the upper edges together and b the lower ones. View 0..100 with content
            // -150..150 allows -50 to 150; content 20..60 allows -20 to 40. The sign of a - b
            // depends on which is larger, hence the min and max. Content already beyond its range
            // is pulled back by the next drag.
            float a = viewHi - hi, b = viewLo - lo;
            return std::clamp(delta, std::min(a, b), std::max(a, b));
        };
        // A locked axis is skipped, since clamping could turn its zero delta into a move.
        if (horizontal) d.x = clampAxis(d.x, view.x, view.xMax(), cb.x, cb.xMax());
        if (vertical) d.y = clampAxis(d.y, view.y, view.yMax(), cb.y, cb.yMax());
    }
    if (d != Vector2{}) moveContent(d);
}

} // namespace engine::ui
