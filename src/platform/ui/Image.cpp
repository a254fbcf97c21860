/*
 * Draws an image element as a sprite or, failing that, as a filled shape with an optional outline.
 * draw() reads the rectangle and pose as they stand, without syncing them, so the layout has to be
 * in place beforehand. The sprite branch returns early; without a texture, control runs on to the
 * shape.
 */
#include "platform/ui/Image.h"

#include "platform/data/Registry.h"
#include "platform/render/Painter.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawContext.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

VELUN_REGISTER_ENUM(ImageShape, {{"Rectangle", 0}, {"RoundedRectangle", 1}, {"Circle", 2}});

VELUN_REGISTER_TYPE(Image, Graphic) {
    type.field("shape", &Image::shape)
        .field("cornerRadius", &Image::cornerRadius)
        .field("outlineColor", &Image::outlineColor)
        .field("outlineWidth", &Image::outlineWidth)
        .field("sprite", &Image::sprite)
        .field("preserveAspect", &Image::preserveAspect);
}

void Image::draw(UiDrawContext& ctx, Color tint) {
    auto* rt = GetComponent<RectTransform>();
    Color c = color * tint;
    if (!rt || c.a <= 0) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    const Transform& t = transform();
    Vector3 scale = t.lossyScale();
    // The drawing is placed by the rectangle's middle, not its pivot: with pivot (0, 0) and size
    // 100 x 40 the local centre is (50, 20).
    Vector2 centre = t.TransformPoint(Vector3{r.center().x, r.center().y, 0}).xy();
    DrawTransform xf = DrawTransform::at(ctx.toPainter(centre), t.eulerAngles().z, {scale.x, scale.y});

    if (!sprite.empty()) {
        // A sprite that fails to load falls back to the shape, so the element stays visible.
        if (const Texture* tex = ctx.sprite(sprite)) {
            ImageDraw d;
            d.transform = xf;
            d.size = {r.width, r.height};
            if (preserveAspect && tex->width() > 0 && tex->height() > 0) {
                // The smaller ratio makes both sides fit: a 200 x 100 texture in a 100 x 100
                // rectangle gives k = 0.5, so 100 x 50.
                float k = std::min(r.width / tex->width(), r.height / tex->height());
                d.size = {tex->width() * k, tex->height() * k};
            }
            d.tint = c;
            ctx.painter().drawImage(*tex, d);
            return;
        }
    }

    Shape s;
    switch (shape) {
    case ImageShape::Rectangle:
        s = Shape::rectangle(r.width, r.height);
        break;
    case ImageShape::RoundedRectangle:
        // The radius stops at half the shorter side: 20 on a 100 x 30 rectangle becomes 15.
        s = Shape::roundedRectangle(r.width, r.height,
                                    std::min(cornerRadius, std::min(r.width, r.height) / 2));
        break;
    case ImageShape::Circle:
        s = Shape::ellipse(r.width / 2, r.height / 2);
        break;
    }
    s.fill(c);
    // The outline takes the tint but not the element's own colour.
    if (outlineWidth > 0) s.outline(outlineColor * tint, outlineWidth);
    ctx.painter().draw(s, xf);
}

} // namespace engine::ui
