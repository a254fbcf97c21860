#pragma once
// Steps through a UTF-8 text by the characters a reader sees: a code point together with the combining
// marks, variation selectors, skin-tone modifiers and zero-width-joined code points that belong to it, so
// that anything inserting between characters never splits "e" from its accent or an emoji sequence.
#include <cstddef>
#include <string_view>

namespace engine {

class TextClusters {
public:
    // The byte offset just past the character that starts at `pos` (text.size() at most). A malformed byte
    // is a character of its own. Controls (newline, carriage return) never take marks after them.
    static size_t next(std::string_view text, size_t pos);
    // Code points that attach to the one before them.
    static bool extends(char32_t c);
};

} // namespace engine
