#pragma once
// A small symbol on a rotation puzzle piece that names the colour the piece shows (a circle for blue, a
// triangle for red...), so no information is given by colour alone. It follows the coloured sprite it sits
// on and stays upright while the piece turns; the "colorSymbols" preference (on by default) hides it.
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class SpriteRenderer;
}

class ColorSymbolBadge : public engine::Component {
public:
    // The sprite whose colour is named; empty: the sprite of the parent object.
    engine::Ref<engine::SpriteRenderer> source;
    engine::Color ink{0.07f, 0.09f, 0.18f, 0.9f};
    float symbolSize = 0.2f;

    void Start() override;
    void LateUpdate() override;

    // The palette index a colour matches (red, green and blue within a small tolerance), or -1.
    static int PaletteIndexOf(engine::Color shown, const std::vector<engine::Color>& palette);
    // Draws the symbol of a colour number on a sprite; a number without a symbol hides it.
    static void ApplySymbol(engine::SpriteRenderer& sprite, int colorId, float size);

private:
    bool shown_ = true;
    int lastId_ = -2;
    engine::Ref<engine::SpriteRenderer> own_;
    uint64_t uprightAt_ = 0; // the pose counter when it was last set upright
};
