/*
 * Draws a world text by turning its fields into a pixel-space style and box for TextRenderer, and
 * registers the type and its enums by name. Each render takes position and scale through the
 * camera view, works out the point size, picks a wrapping box or a huge unwrapped one, and hands
 * over the text. Layout and caching happen in TextRenderer; the state kept here between frames is
 * the hair-spaced copy of the text.
 */
#include "platform/render/TextMesh.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/render/CameraView.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/services/Device.h"

namespace engine {

std::string TextMesh::effectiveLanguage() const {
    return language.empty() ? engine().device().language() : language;
}

const std::string& TextMesh::drawnText() {
    if (!hairSpaces) return text;
    if (text != hairSource_ || hairText_.empty()) {
        hairSource_ = text;
        hairText_.clear();
        // Going byte by byte works for UTF-8, since the bytes of a multi-byte character are all
        // 0x80 or above and cannot equal a space.
        for (char c : text) {
            if (c == ' ')
                hairText_ += "\u200A";
            else
                hairText_ += c;
        }
    }
    return hairText_;
}

void TextMesh::render(RenderItemContext& ctx) {
    TextRenderer* tr = ctx.scene.text();
    if (!tr || text.empty() || color.a <= 0) return;
    const Transform& t = transform();
    float scale = t.lossyScale().y;
    float ppu = ctx.view.pixelsPerUnit();
    TextRenderer::Style st;
    st.language = effectiveLanguage();
    // With fontSize 10, characterSize 0.1, scale 1 and 100 pixels per unit this gives 100 points.
    st.size = fontSize * characterSize * scale * ppu;
    // TextRenderer raises smaller sizes to one point, so without this return a text scaled down to
    // nothing would still be drawn.
    if (st.size < 1) return;
    st.bold = bold;
    st.color = ctx.silhouette ? Color(1, 1, 1, color.a) : color;
    st.halign = alignment == TextAlignment::Left    ? TextRenderer::HAlign::Left
                : alignment == TextAlignment::Right ? TextRenderer::HAlign::Right
                                                    : TextRenderer::HAlign::Center;
    st.valign = anchor == TextAnchor::Top      ? TextRenderer::VAlign::Top
                : anchor == TextAnchor::Bottom ? TextRenderer::VAlign::Bottom
                                               : TextRenderer::VAlign::Middle;
    st.lineSpacing = lineSpacing;
    Vector2 p = ctx.view.worldToPixel(t.position());
    SDL_FRect box;
    if (boxSize.x > 0 && boxSize.y > 0) {
        Vector2 ps = ctx.view.pixelScale();
        float w = boxSize.x * scale * ps.x, h = boxSize.y * scale * ps.y;
        st.wrap = true;
        box = {p.x - w / 2, p.y - h / 2, w, h};
    } else {
        // No wrapping: a box far larger than any text, placed so that its alignment edge lies on the object.
        constexpr float kBig = 8192;
        // Centred at p.x = 500, the box starts at 500 - 4096 = -3596, and centring within its 8192
        // pixels brings the text back to 500.
        float x = alignment == TextAlignment::Left    ? p.x
                  : alignment == TextAlignment::Right ? p.x - kBig
                                                      : p.x - kBig / 2;
        float y = anchor == TextAnchor::Top      ? p.y
                  : anchor == TextAnchor::Bottom ? p.y - kBig
                                                 : p.y - kBig / 2;
        box = {x, y, kBig, kBig};
    }
    tr->draw(drawnText(), st, box);
}

// The numbers must match the order in which the enums are declared in the header.
VELUN_REGISTER_ENUM(TextAlignment, {{"Left", 0}, {"Center", 1}, {"Right", 2}});
VELUN_REGISTER_ENUM(TextAnchor, {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}});

VELUN_REGISTER_TYPE(TextMesh, Renderer) {
    type.field("text", &TextMesh::text)
        .field("language", &TextMesh::language)
        .field("fontSize", &TextMesh::fontSize)
        .field("characterSize", &TextMesh::characterSize)
        .field("bold", &TextMesh::bold)
        .field("color", &TextMesh::color)
        .field("alignment", &TextMesh::alignment)
        .field("anchor", &TextMesh::anchor)
        .field("lineSpacing", &TextMesh::lineSpacing)
        .field("boxSize", &TextMesh::boxSize)
        .field("hairSpaces", &TextMesh::hairSpaces);
}

} // namespace engine
