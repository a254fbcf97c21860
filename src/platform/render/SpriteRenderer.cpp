/*
 * Draws an object as an image if one is named, otherwise as a procedural shape. Both routes share
 * one transform that takes local units to screen pixels. For a shape, buildShape copies the
 * authored fields into a reused Shape on every draw, so edits show at the next render without any
 * notification. In a silhouette pass the tint turns white and keeps only its alpha.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/data/Registry.h"
#include "platform/render/CameraView.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The z angle of a world rotation relative to the camera's roll, as the Painter takes it.
float screenAngle(const Transform& t, const CameraView& view) {
    // A sprite turned to 30 degrees under a camera rolled by 10 is drawn at 20.
    return t.eulerAngles().z - view.rollDegrees();
}

} // namespace

// Overwrites the geometry and style on each call, so nothing carries over from a previous shape.
// The kind is left as it was for None, which render turns away before calling this.
void SpriteRenderer::buildShape(bool silhouette) {
    const Vector2 half = size * 0.5f;
    switch (shape) {
    case SpriteShape::Rectangle:
        shape_.kind = Shape::Kind::Rectangle;
        break;
    case SpriteShape::RoundedRectangle:
        shape_.kind = Shape::Kind::RoundedRectangle;
        break;
    case SpriteShape::Circle:
        shape_.kind = Shape::Kind::Circle;
        break;
    case SpriteShape::Ellipse:
        shape_.kind = Shape::Kind::Ellipse;
        break;
    case SpriteShape::Ring:
        shape_.kind = Shape::Kind::Ring;
        break;
    case SpriteShape::Polygon:
        shape_.kind = Shape::Kind::Polygon;
        break;
    case SpriteShape::Star:
        shape_.kind = Shape::Kind::Star;
        break;
    case SpriteShape::Line:
        shape_.kind = Shape::Kind::Line;
        break;
    case SpriteShape::None:
        break;
    }
    bool box = shape == SpriteShape::Rectangle || shape == SpriteShape::RoundedRectangle;
    // Boxes take the full size, the others take radii. A size of 4 x 2 gives a 4 x 2 rectangle, an
    // ellipse with radii 2 and 1, or a circle of radius 2, which ignores the height.
    shape_.size = box ? size : (shape == SpriteShape::Circle ? Vector2{half.x, half.x} : half);
    shape_.radius = radius;
    shape_.points = points;
    // The Painter's local y runs down; the authored path runs up.
    shape_.path.resize(path.size());
    for (size_t i = 0; i < path.size(); ++i)
        shape_.path[i] = {path[i].x, -path[i].y};
    shape_.lineWidth = lineWidth;
    shape_.closed = closed;
    // A line is coloured by its fill, so it stays filled even when the authored flag is off.
    shape_.filled = filled || shape == SpriteShape::Line;
    const Color tint = silhouette ? Color(1, 1, 1, color.a) : color;
    const Color white = Color::white();
    shape_.fillColor = tint;
    // The outline keeps its own colour but fades with the sprite: alphas of 0.5 and 0.5 give 0.25.
    // In a silhouette it takes the tint, so its own alpha no longer counts.
    shape_.outlineColor =
        silhouette ? tint : Color(outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * color.a);
    shape_.outlineWidth = outlineWidth;
    shape_.hasGradient = gradient && !silhouette;
    // The tint multiplies the gradient's ends too, so colouring or fading the sprite affects a
    // gradient just as it does a plain fill.
    shape_.gradientFrom = times(gradient ? gradientFrom : white, tint);
    shape_.gradientTo = times(gradient ? gradientTo : white, tint);
    shape_.gradientAngle = gradientAngle;
}

void SpriteRenderer::render(RenderItemContext& ctx) {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    Vector2 ppu = ctx.view.pixelScale();
    // Sizes stay in local units and the scale turns them into pixels: an object scale of 2 at 100
    // pixels per unit makes each local unit 200 pixels.
    DrawTransform xf = DrawTransform::at(ctx.view.worldToPixel(t.position()), screenAngle(t, ctx.view),
                                         {s.x * ppu.x, s.y * ppu.y});
    xf.flipX = flipX;
    xf.flipY = flipY;

    if (!image.empty()) {
        // A named image that cannot be drawn ends the render here; the shape is not used as a
        // fallback.
        const Texture* tex = ctx.scene.texture(image);
        // A camera cannot sample the texture it is drawing into.
        if (!tex || !tex->valid() || (ctx.scene.device() && ctx.scene.device()->target() == tex)) return;
        ImageDraw d;
        d.transform = xf;
        // An authored size counts only if both sides are positive. Otherwise the texture sets it,
        // 200 x 100 texels at 100 per unit giving 2 x 1, and without a positive pixelsPerUnit,
        // which would be unusable as a divisor, it falls back to a unit square.
        d.size = (size.x > 0 && size.y > 0) ? size
                 : pixelsPerUnit > 0 ? Vector2{tex->width() / pixelsPerUnit, tex->height() / pixelsPerUnit}
                                     : Vector2{1, 1};
        // As a mask an image keeps its own colours (a white tint): mask images are drawn white on clear.
        d.tint = ctx.silhouette ? Color(1, 1, 1, color.a) : color;
        ctx.painter.drawImage(*tex, d);
        return;
    }
    if (shape == SpriteShape::None) return;
    // Fewer than three corners enclose no area, and fewer than two points make no segment.
    if ((shape == SpriteShape::Polygon && path.size() < 3) || (shape == SpriteShape::Line && path.size() < 2))
        return;
    buildShape(ctx.silhouette);
    ctx.painter.draw(shape_, xf);
}

VELUN_REGISTER_ENUM(SpriteShape, {{"None", 0},
                                  {"Rectangle", 1},
                                  {"RoundedRectangle", 2},
                                  {"Circle", 3},
                                  {"Ellipse", 4},
                                  {"Ring", 5},
                                  {"Polygon", 6},
                                  {"Star", 7},
                                  {"Line", 8}});

VELUN_REGISTER_TYPE(SpriteRenderer, Renderer) {
    type.field("shape", &SpriteRenderer::shape)
        .field("image", &SpriteRenderer::image)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("size", &SpriteRenderer::size)
        .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .field("radius", &SpriteRenderer::radius)
        .field("points", &SpriteRenderer::points)
        .field("path", &SpriteRenderer::path)
        .field("lineWidth", &SpriteRenderer::lineWidth)
        .field("closed", &SpriteRenderer::closed)
        .field("filled", &SpriteRenderer::filled)
        .field("outlineColor", &SpriteRenderer::outlineColor)
        .field("outlineWidth", &SpriteRenderer::outlineWidth)
        .field("gradient", &SpriteRenderer::gradient)
        .field("gradientFrom", &SpriteRenderer::gradientFrom)
        .field("gradientTo", &SpriteRenderer::gradientTo)
        .field("gradientAngle", &SpriteRenderer::gradientAngle);
}

} // namespace engine
