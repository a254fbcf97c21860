/*
 * Names the colour of a sprite with a shape. Start finds the source sprite and prepares the
 * badge's own renderer; LateUpdate then matches the source colour against the stage palette and
 * redraws when the matching index changes. That index is used directly as a ColorID, so the
 * palette order must agree with that enumeration.
 */
#include "puzzles/ColorSymbolBadge.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/math/Quaternion.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Preferences.h"
#include "puzzles/SC_RotationPuzzle.h"

#include <cmath>
#include <vector>

// A source set in data wins over the parent's sprite. The preference is read once here, so a later
// change does not reach a badge that has already started. The renderer stays off until LateUpdate
// finds a matching colour.
void ColorSymbolBadge::Start() {
    if (!source)
        if (engine::Transform* parent = transform().parent())
            source = parent->gameObject().GetComponent<engine::SpriteRenderer>();
    shown_ = engine().prefs().GetInt("colorSymbols", 1) != 0;
    own_ = GetComponent<engine::SpriteRenderer>();
    if (auto* own = own_.get()) {
        own->color = ink;
        own->setEnabled(false);
    }
}

int ColorSymbolBadge::PaletteIndexOf(engine::Color shown, const std::vector<engine::Color>& palette) {
    // Slightly more than one step of an 8-bit channel (1/255 is about 0.0039), so a colour that is
    // one such step off still matches. Alpha is not compared, and the first match wins.
    constexpr float kTolerance = 0.004f;
    for (size_t i = 0; i < palette.size(); ++i) {
        const engine::Color& p = palette[i];
        if (std::fabs(p.r - shown.r) < kTolerance && std::fabs(p.g - shown.g) < kTolerance &&
            std::fabs(p.b - shown.b) < kTolerance)
            return static_cast<int>(i);
    }
    return -1;
}

void ColorSymbolBadge::ApplySymbol(engine::SpriteRenderer& sprite, int colorId, float size) {
    using Shape = engine::SpriteShape;
    // Half the size: the polygon points below are measured from the centre. With size 0.2, h is
    // 0.1 and the triangle's tip sits at y 0.105, its base at -0.08.
    const float h = size * 0.5f;
    // Set before the switch, because the same sprite is reused and an earlier star or circle has
    // left its own size behind.
    sprite.filled = true;
    sprite.outlineWidth = 0;
    sprite.size = {size, size};
    switch (static_cast<SC_RotationPuzzle::ColorID>(colorId)) {
    case SC_RotationPuzzle::ColorID::None: // a hollow ring: no colour of its own
        sprite.shape = Shape::Ring;
        sprite.radius = h * 0.55f;
        break;
    case SC_RotationPuzzle::ColorID::Blue:
        sprite.shape = Shape::Circle;
        sprite.size = {size * 0.9f, size * 0.9f};
        break;
    case SC_RotationPuzzle::ColorID::Red:
        sprite.shape = Shape::Polygon;
        sprite.path = {{0, h * 1.05f}, {h * 1.0f, -h * 0.8f}, {-h * 1.0f, -h * 0.8f}};
        break;
    case SC_RotationPuzzle::ColorID::Purple:
        sprite.shape = Shape::Polygon;
        sprite.path = {{0, h * 1.1f}, {h * 0.8f, 0}, {0, -h * 1.1f}, {-h * 0.8f, 0}};
        break;
    case SC_RotationPuzzle::ColorID::Yellow:
        sprite.shape = Shape::Star;
        sprite.points = 5;
        sprite.size = {size * 1.15f, size * 1.15f};
        sprite.radius = size * 0.25f;
        break;
    case SC_RotationPuzzle::ColorID::Green:
        sprite.shape = Shape::Rectangle;
        sprite.size = {size * 0.8f, size * 0.8f};
        break;
    case SC_RotationPuzzle::ColorID::Orange: {
        // The twelve points of a plus sign: arms reach a from the centre and are 2b wide, so size
        // 0.2 gives a reach of 0.1 and a width of 0.068.
        const float a = h, b = h * 0.34f;
        sprite.shape = Shape::Polygon;
        sprite.path = {{-b, a}, {b, a},   {b, b},   {a, b},   {a, -b}, {b, -b},
                       {b, -a}, {-b, -a}, {-b, -b}, {-a, -b}, {-a, b}, {-b, b}};
        break;
    }
    default:
        sprite.shape = Shape::None;
        break;
    }
}

void ColorSymbolBadge::LateUpdate() {
    if (!own_) own_ = GetComponent<engine::SpriteRenderer>();
    engine::SpriteRenderer* own = own_.get();
    engine::SpriteRenderer* shown = source.get();
    if (!own || !shown) return;
    // The symbol reads upright whichever way the piece has been turned (nothing to do while neither it
    // nor a parent has moved since it was last set upright).
    if (transform().worldPoseChangedSince(uprightAt_)) {
        transform().setRotation(engine::Quaternion());
        // Taken after the rotation is set, so the badge's own turn does not count as a new
        // movement in the next frame.
        uprightAt_ = engine::Transform::poseGeneration();
    }
    auto* stage = engine::CastCache::cast<SC_RotationPuzzle>(StageBaseController::Instance.get());
    // With symbols switched off, or a stage that is not a rotation puzzle, the index is -1 and the
    // badge is hidden.
    const int id = shown_ && stage ? PaletteIndexOf(shown->color, stage->colors) : -1;
    // lastId_ starts at -2, which no lookup returns, so the first pass gets through even when the
    // result is -1.
    if (id == lastId_) return;
    lastId_ = id;
    ApplySymbol(*own, id, symbolSize);
    own->setEnabled(id >= 0);
}

VELUN_REGISTER_TYPE(ColorSymbolBadge, engine::Component) {
    type.field("source", &ColorSymbolBadge::source)
        .field("ink", &ColorSymbolBadge::ink)
        .field("symbolSize", &ColorSymbolBadge::symbolSize);
}
