#include "platform/render/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Every character is 10 px wide, so widths read as character counts.
int tenPerChar(std::string_view s) {
    int n = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        TextLayout::decode(s, pos);
        ++n;
    }
    return n * 10;
}

std::vector<std::string> wrap(std::string_view text, int width) {
    std::vector<std::string> out;
    for (const auto& l : TextLayout::breakLines(text, width, tenPerChar))
        out.emplace_back(text.substr(l.begin, l.end - l.begin));
    return out;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(TextLayout, BreaksAtSpacesForAlphabeticScriptsAndHangul) {
    EXPECT_EQ(wrap("the lighthouse waits", 100), (Lines{"the", "lighthouse", "waits"}));
    EXPECT_EQ(wrap("the lighthouse waits", 140), (Lines{"the lighthouse", "waits"}));
    EXPECT_EQ(wrap("Маяк ждёт тебя", 100), (Lines{"Маяк ждёт", "тебя"}));
    EXPECT_EQ(wrap("등대가 너를 기다리고 있어", 70), (Lines{"등대가 너를", "기다리고 있어"}));
    // Spaces at a break vanish; a word longer than the width is cut rather than overflowing.
    EXPECT_EQ(wrap("a     b", 30), (Lines{"a", "b"}));
    EXPECT_EQ(wrap("lighthouse", 40), (Lines{"ligh", "thou", "se"}));
    // French puts a space before "?" and "!": the mark stays with its word.
    EXPECT_EQ(wrap("Tu viens ?", 80), (Lines{"Tu", "viens ?"}));
}

TEST(TextLayout, BreaksBetweenHanAndKanaButKeepsPunctuationRules) {
    EXPECT_EQ(wrap("灯塔在等着你", 30), (Lines{"灯塔在", "等着你"}));
    // "。" and small kana may not start a line: the character before them moves down too.
    EXPECT_EQ(wrap("灯台で待つ。", 50), (Lines{"灯台で待", "つ。"}));
    EXPECT_EQ(wrap("あなたをまっています", 40), (Lines{"あなたを", "まってい", "ます"}));
    // An opening bracket may not end a line.
    EXPECT_EQ(wrap("灯台「海」", 30), (Lines{"灯台", "「海」"}));
    // Latin words inside Japanese break at their edges, never inside.
    EXPECT_EQ(wrap("灯台Velunの海", 60), (Lines{"灯台", "Velunの", "海"}));
}

TEST(TextLayout, NewlinesAndEdgeCases) {
    EXPECT_TRUE(TextLayout::breakLines("", 100, tenPerChar).empty());
    EXPECT_EQ(wrap("a\n\nb", 0), (Lines{"a", "", "b"}));
    EXPECT_EQ(wrap("a\r\nb\n", 0), (Lines{"a", "b", ""}));
    EXPECT_EQ(wrap("no wrap at all here", 0), (Lines{"no wrap at all here"}));
    auto lines = TextLayout::breakLines("ab cd", 1000, tenPerChar);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].width, 50);
    // Malformed UTF-8 is read byte by byte and never loops or reads past the end.
    std::string bad = "a\xE3\x81";
    EXPECT_EQ(wrap(bad, 0).size(), 1u);
    size_t pos = 1;
    EXPECT_EQ(TextLayout::decode(bad, pos), U'\uFFFD');
    EXPECT_EQ(pos, 2u);
}
