#pragma once
// Draws a procedural shape or an image at its object, tinted by `color` (which animations may drive, e.g. to
// fade it). Sizes are world units; the shape's local y runs up like the world's. An image may also be a
// render texture or a camera's target, named like an image.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shape.h"

#include <string>
#include <vector>

namespace engine {

enum class SpriteShape { None, Rectangle, RoundedRectangle, Circle, Ellipse, Ring, Polygon, Star, Line };

class SpriteRenderer : public Renderer {
public:
    SpriteShape shape = SpriteShape::None;
    // An image resource path ("Sprites/moon.png"), a render texture name or a camera object's name. Drawn
    // when set (the shape is then ignored).
    std::string image;
    // Multiplies the image or the shape's fill, gradient and outline.
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    // The extent in world units: rectangle sides, circle or star diameter, ellipse axes. For an image, zero
    // takes its pixel size over `pixelsPerUnit`.
    Vector2 size{1, 1};
    float pixelsPerUnit = 100;
    // Rounded rectangle: corner radius; ring and star: inner radius. World units.
    float radius = 0.25f;
    // Star points.
    int points = 5;
    // Polygon corners or line points, local world units, y up.
    std::vector<Vector2> path;
    float lineWidth = 0.05f;
    bool closed = false;
    bool filled = true;
    Color outlineColor = Color::black();
    float outlineWidth = 0;
    bool gradient = false;
    Color gradientFrom = Color::white();
    Color gradientTo = Color::white();
    // Degrees, counter-clockwise: 0 runs left to right, 90 bottom to top.
    float gradientAngle = 0;

    void render(RenderItemContext& ctx) override;

private:
    void buildShape(bool silhouette);
    Shape shape_;
};

} // namespace engine
