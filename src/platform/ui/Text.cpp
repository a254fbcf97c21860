/*
 * Draws a text element by translating its fields into a TextRenderer style. Font sizes are turned
 * from reference units into pixels with the element's world scale, and the layout rectangle comes
 * from screenRect(), which syncs the element and is already in pixels. Nothing is drawn without a
 * renderer, a rectangle, any text or a visible colour.
 */
#include "platform/ui/Text.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/render/TextRenderer.h"
#include "platform/services/Device.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawContext.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

VELUN_REGISTER_ENUM(TextAnchor, {{"UpperLeft", 0},
                                 {"UpperCenter", 1},
                                 {"UpperRight", 2},
                                 {"MiddleLeft", 3},
                                 {"MiddleCenter", 4},
                                 {"MiddleRight", 5},
                                 {"LowerLeft", 6},
                                 {"LowerCenter", 7},
                                 {"LowerRight", 8}});

VELUN_REGISTER_TYPE(Text, Graphic) {
    type.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("bold", &Text::bold)
        .field("alignment", &Text::alignment)
        .field("lineSpacing", &Text::lineSpacing)
        .field("wrap", &Text::wrap)
        .field("bestFit", &Text::bestFit)
        .field("minSize", &Text::minSize)
        .field("maxSize", &Text::maxSize)
        .field("language", &Text::language);
}

// Looked up on each call, so text without its own language follows a change of the device's
// language at the next draw.
std::string Text::effectiveLanguage() const {
    return language.empty() ? engine().device().language() : language;
}

void Text::draw(UiDrawContext& ctx, Color tint) {
    TextRenderer* tr = ctx.text();
    auto* rt = GetComponent<RectTransform>();
    Color c = color * tint;
    if (!tr || !rt || text.empty() || c.a <= 0) return;
    // Sizes are reference units; the canvas scale (and any scale on the way) makes them pixels.
    float k = std::fabs(transform().lossyScale().y);
    TextRenderer::Style st;
    st.language = effectiveLanguage();
    // A font size of 14 under a canvas scale of 2 becomes 28 pixels. The best-fit limits below
    // need the same factor to stay comparable.
    st.size = fontSize * k;
    st.bold = bold;
    st.color = c;
    // The nine anchors form a 3 x 3 grid stored row by row: MiddleRight is 5, so 5 % 3 = 2 picks
    // the column and 5 / 3 = 1 the row. The clamp keeps an out-of-range value inside the grid.
    int a = std::clamp(static_cast<int>(alignment), 0, 8);
    st.halign = static_cast<TextRenderer::HAlign>(a % 3);
    st.valign = static_cast<TextRenderer::VAlign>(a / 3);
    st.wrap = wrap;
    st.lineSpacing = lineSpacing;
    st.bestFit = bestFit;
    st.minSize = minSize * k;
    st.maxSize = maxSize * k;
    tr->draw(text, st, ctx.toPainter(rt->screenRect()));
}

} // namespace engine::ui
