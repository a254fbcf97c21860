#pragma once
// A UI text: UTF-8 drawn in the element's rectangle with the font of its language (the device's unless
// `language` names one), aligned, wrapped at the rectangle's width, optionally shrunk or grown to fit
// (bestFit between minSize and maxSize). Sizes are in reference units and scale with the canvas.
#include "platform/ui/Graphic.h"

#include <string>

namespace engine::ui {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    // A language code ("JP", "KO") whose font draws this text; empty follows the device's language.
    std::string language;

    Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

    // The language the text is drawn in.
    std::string effectiveLanguage() const;
    void draw(UiDrawContext& ctx, Color tint) override;
};

} // namespace engine::ui
