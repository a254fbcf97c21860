#pragma once
// A text in the world: drawn at its object in the font of its language (the device's unless set), at a size
// in world units, with a colour whose alpha fades it. Text lays out left to right and does not turn with
// its object.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Renderer.h"

#include <string>

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class TextAnchor { Top, Middle, Bottom };

class TextMesh : public Renderer {
public:
    std::string text;
    // A language code ("JP"); empty follows engine.device().language().
    std::string language;
    // In points; one point is `characterSize` world units tall (so 10 points at 0.1 are one unit).
    float fontSize = 10;
    float characterSize = 0.1f;
    bool bold = false;
    Color color = Color::white();
    // Where the text sits against its object's position, horizontally and vertically.
    TextAlignment alignment = TextAlignment::Center;
    TextAnchor anchor = TextAnchor::Middle;
    float lineSpacing = 1;
    // A box in world units centred on the object that the text wraps to; zero for no box.
    Vector2 boxSize{};
    // Draws every space as a hair space (U+200A), so a text spread letter by letter still reads as words.
    bool hairSpaces = false;

    // The language drawn with.
    std::string effectiveLanguage() const;

    void render(RenderItemContext& ctx) override;

private:
    // The text as drawn with hair spaces, rebuilt only when `text` changes so frames do not allocate.
    const std::string& drawnText();
    std::string hairSource_;
    std::string hairText_;
};

} // namespace engine
