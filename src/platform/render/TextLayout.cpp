#include "platform/render/TextLayout.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {

struct Char {
    char32_t cp;
    size_t byte; // offset of the first byte
};

// The characters Japanese and Chinese typesetting keep off the start of a line.
constexpr std::u32string_view kNoStart =
    U"、。，．・：；？！゛゜ヽヾゝゞ々〻ー）］｝」』】〕〉》〗〙〟’”｠»‐゠–—〜～…‥"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
    U"､｡｣ｧｨｩｪｫｬｭｮｯｰ"
    U")]},.:;!?%";
// ...and off its end.
constexpr std::u32string_view kNoEnd = U"（［｛「『【〔〈《〖〘〝‘“｟«([{｢";

} // namespace

char32_t TextLayout::decode(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || pos + len > s.size()) {
        ++pos;
        return len == 1 ? b0 : U'\uFFFD';
    }
    if (len == 1) {
        ++pos;
        return b0;
    }
    char32_t cp = b0 & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += len;
    return cp;
}

bool TextLayout::breaksFreely(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) || // radicals, ideographic description
           (c >= 0x3000 && c <= 0x303F) || // CJK symbols and punctuation
           (c >= 0x3040 && c <= 0x31FF) || // kana, bopomofo, kanbun, kana extensions
           (c >= 0x3200 && c <= 0x33FF) || // enclosed and compatibility forms
           (c >= 0x3400 && c <= 0x4DBF) || // Han extension A
           (c >= 0x4E00 && c <= 0x9FFF) || // Han
           (c >= 0xF900 && c <= 0xFAFF) || // Han compatibility
           (c >= 0xFE30 && c <= 0xFE4F) || // CJK compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) || // full-width and half-width forms
           (c >= 0x20000 && c <= 0x3FFFF); // Han extensions B and later
}

bool TextLayout::mayNotStartLine(char32_t c) {
    return kNoStart.find(c) != std::u32string_view::npos;
}

bool TextLayout::mayNotEndLine(char32_t c) {
    return kNoEnd.find(c) != std::u32string_view::npos;
}

std::vector<TextLayout::Line> TextLayout::breakLines(std::string_view text, int maxWidth,
                                                     const Measure& measure) {
    std::vector<Line> lines;
    if (text.empty()) return lines;

    std::vector<Char> chars;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t at = pos;
        chars.push_back({decode(text, pos), at});
    }
    auto byteAt = [&](size_t i) { return i < chars.size() ? chars[i].byte : text.size(); };
    // Drops spaces at the end of [from, to) and measures what is left.
    auto makeLine = [&](size_t from, size_t to) {
        while (to > from && isSpace(chars[to - 1].cp))
            --to;
        Line line{byteAt(from), byteAt(to), 0};
        if (to > from) line.width = measure(text.substr(line.begin, line.end - line.begin));
        return line;
    };
    // Whether a wrapped line may start at character i (0 < i) of the paragraph that starts at p0.
    auto canBreakBefore = [&](size_t p0, size_t i) {
        char32_t cur = chars[i].cp;
        if (isSpace(cur)) return false;
        size_t prev = i;
        while (prev > p0 && isSpace(chars[prev - 1].cp))
            --prev;
        if (prev == p0) return false; // only spaces before it: nothing would be on the line
        bool afterSpace = prev != i;
        char32_t before = chars[prev - 1].cp;
        if (!afterSpace && !breaksFreely(before) && !breaksFreely(cur)) return false;
        return !mayNotStartLine(cur) && !mayNotEndLine(before);
    };

    size_t p0 = 0;
    while (p0 <= chars.size()) {
        size_t p1 = p0;
        while (p1 < chars.size() && chars[p1].cp != U'\n')
            ++p1;
        // "\r\n": the carriage return belongs to the newline, and isSpace already trims it.

        size_t start = p0;
        while (true) {
            Line whole = makeLine(start, p1);
            if (maxWidth <= 0 || whole.width <= maxWidth) {
                lines.push_back(whole);
                break;
            }
            // The longest run up to a break opportunity that still fits.
            size_t best = 0;
            for (size_t i = start + 1; i < p1; ++i) {
                if (!canBreakBefore(start, i)) continue;
                if (makeLine(start, i).width > maxWidth) break;
                best = i;
            }
            if (best == 0) {
                // Nowhere to break: cut the word at the last character that fits, keeping at least one.
                best = start + 1;
                for (size_t i = start + 2; i < p1; ++i) {
                    if (makeLine(start, i).width > maxWidth) break;
                    best = i;
                }
            }
            lines.push_back(makeLine(start, best));
            start = best;
            while (start < p1 && isSpace(chars[start].cp))
                ++start;
            if (start >= p1) break;
        }
        if (p1 >= chars.size()) break;
        p0 = p1 + 1;
        if (p0 == chars.size()) {
            lines.push_back({text.size(), text.size(), 0}); // a final newline leaves an empty last line
            break;
        }
    }
    return lines;
}

} // namespace engine
