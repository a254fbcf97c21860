#pragma once
// Breaks a UTF-8 text into lines that fit a width: at spaces for alphabetic scripts and Hangul, between any
// two characters of Chinese and Japanese (which use no spaces), keeping closing punctuation and small kana
// off the start of a line and opening brackets off its end.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class TextLayout {
public:
    // A line is a byte range of the text; spaces at its end are left out, and so is the newline.
    struct Line {
        size_t begin = 0;
        size_t end = 0;
        int width = 0;
    };
    // Width in pixels of a piece of the text as the font would draw it.
    using Measure = std::function<int(std::string_view)>;

    // maxWidth <= 0 breaks only at newlines. "\r\n" counts as one newline.
    static std::vector<Line> breakLines(std::string_view utf8, int maxWidth, const Measure& measure);

    // Decodes one code point at text[pos] and advances pos; a malformed byte reads as U+FFFD, one byte long.
    static char32_t decode(std::string_view text, size_t& pos);

    static bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\u3000'; }
    // Characters that may be broken between without a space (Han, kana, CJK punctuation, full-width forms).
    static bool breaksFreely(char32_t c);
    static bool mayNotStartLine(char32_t c);
    static bool mayNotEndLine(char32_t c);
};

} // namespace engine
