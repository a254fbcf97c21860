#pragma once
// What UI elements draw with during one canvas pass: the painter, the text renderer (may be null), sprite
// textures, and the one conversion from layout coordinates (y up from the bottom-left) to the painter's
// (y down from the top-left).
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

#include <SDL_rect.h>

#include <string>

namespace engine {
class Painter;
class TextRenderer;
class Texture;
class Engine;
} // namespace engine

namespace engine::ui {

class UiSystem;

class UiDrawContext {
public:
    UiDrawContext(Engine& engine, UiSystem& system, Painter& painter, TextRenderer* text, float screenHeight)
        : engine_(engine), system_(system), painter_(painter), text_(text), screenHeight_(screenHeight) {}

    Engine& engine() const { return engine_; }
    Painter& painter() const { return painter_; }
    TextRenderer* text() const { return text_; }

    Vector2 toPainter(Vector2 p) const { return {p.x, screenHeight_ - p.y}; }
    SDL_FRect toPainter(const Rect& r) const { return {r.x, screenHeight_ - r.yMax(), r.width, r.height}; }
    // The texture of a sprite resource path; null (logged once) when it cannot be loaded.
    const Texture* sprite(const std::string& path) const;

private:
    Engine& engine_;
    UiSystem& system_;
    Painter& painter_;
    TextRenderer* text_;
    float screenHeight_;
};

} // namespace engine::ui
