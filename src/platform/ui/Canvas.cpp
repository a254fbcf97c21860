/*
 * Sizes and places a root canvas over the screen. The device's pixel size and the optional
 * CanvasScaler give the scale factor, from which the reference size and the root transform are
 * derived.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/services/Device.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace engine::ui {

VELUN_REGISTER_TYPE(Canvas, engine::Component) {
    type.field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::Awake() {
    ensureRectTransform(gameObject());
    UiSystem::of(engine()).canvasAdded();
}

bool Canvas::isRootCanvas() const {
    // Checks every ancestor, since plain objects may sit between two canvases.
    for (const Transform* p = transform().parent(); p; p = p->parent())
        if (p->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Vector2 Canvas::screenSize() const {
    const Device& d = engine().device();
    return {static_cast<float>(d.screenWidth()), static_cast<float>(d.screenHeight())};
}

float Canvas::scaleFactor() const {
    Vector2 s = screenSize();
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    float f = scaler ? scaler->scaleFactorFor(s.x, s.y) : 1.0f;
    // Zero, negative, tiny or NaN factors become 1, because referenceSize() and placeRoot() divide
    // by the result.
    return f > 1e-6f ? f : 1.0f;
}

Vector2 Canvas::referenceSize() const {
    return screenSize() / scaleFactor();
}

void Canvas::placeRoot(RectTransform& rt) {
    Vector2 screen = screenSize();
    float f = scaleFactor();
    rt.anchorMin = rt.anchorMax = Vector2{};
    rt.pivot = {0.5f, 0.5f};
    // At 1280x720 with a factor of 2/3 the rectangle is 1920x1080 units, centred on pixel (640,
    // 360).
    rt.sizeDelta = screen / f;
    rt.anchoredPosition = screen / 2;
    Transform& t = transform();
    Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3{1, 1, 1};
    // Dividing by the parent's scale cancels it, leaving f as the overall scale; a zero parent
    // scale is left undivided.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    t.setLocalScale({div(f, parentScale.x), div(f, parentScale.y), div(1, parentScale.z)});
    t.setRotation(Quaternion::identity());
    t.setPosition({screen.x / 2, screen.y / 2, 0});
}

} // namespace engine::ui
