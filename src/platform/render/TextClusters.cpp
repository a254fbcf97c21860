#include "platform/render/TextClusters.h"

#include "platform/render/TextLayout.h"

namespace engine {

namespace {

struct Range {
    char32_t first, last;
};

// Combining marks of the scripts the game writes in (Latin, Cyrillic, Greek, kana, Hangul jamo), the
// generic combining blocks, variation selectors and emoji modifiers.
constexpr Range kExtending[] = {
    {0x0300, 0x036F},   {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A},   {0x064B, 0x065F},
    {0x0670, 0x0670},   {0x0900, 0x0903}, {0x093A, 0x094F}, {0x1160, 0x11FF},   {0x1AB0, 0x1AFF},
    {0x1DC0, 0x1DFF},   {0x200C, 0x200C}, {0x20D0, 0x20FF}, {0x302A, 0x302F},   {0x3099, 0x309A},
    {0xD7B0, 0xD7FF},   {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0x1F3FB, 0x1F3FF}, {0xE0020, 0xE007F},
    {0xE0100, 0xE01EF},
};

constexpr char32_t kZeroWidthJoiner = 0x200D;

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

} // namespace

bool TextClusters::extends(char32_t c) {
    for (const Range& r : kExtending)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

size_t TextClusters::next(std::string_view text, size_t pos) {
    if (pos >= text.size()) return text.size();
    char32_t first = TextLayout::decode(text, pos);
    if (isControl(first)) return pos;
    while (pos < text.size()) {
        size_t at = pos;
        char32_t c = TextLayout::decode(text, at);
        if (c == kZeroWidthJoiner) {
            // The joiner and the code point it joins on stay with this character.
            pos = at;
            if (pos < text.size()) {
                size_t after = pos;
                if (!isControl(TextLayout::decode(text, after))) pos = after;
            }
            continue;
        }
        if (!extends(c)) break;
        pos = at;
    }
    return pos;
}

} // namespace engine
