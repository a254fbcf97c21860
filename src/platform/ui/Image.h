#pragma once
// A UI image: a procedural shape filling the element's rectangle (rectangle, rounded rectangle or the
// ellipse inside it, with an optional outline), or a PNG sprite by resource path, tinted by the colour.
#include "platform/ui/Graphic.h"

#include <string>

namespace engine::ui {

enum class ImageShape { Rectangle = 0, RoundedRectangle = 1, Circle = 2 };

class Image : public Graphic {
public:
    ImageShape shape = ImageShape::Rectangle;
    // Reference units, like the rectangle.
    float cornerRadius = 10;
    Color outlineColor = Color::black();
    float outlineWidth = 0;
    // A PNG resource path ("Sprites/dot.png"); when set, the sprite is drawn in place of the shape.
    std::string sprite;
    // Fit the sprite inside the rectangle with its own proportions, centred.
    bool preserveAspect = false;

    void draw(UiDrawContext& ctx, Color tint) override;
};

} // namespace engine::ui
