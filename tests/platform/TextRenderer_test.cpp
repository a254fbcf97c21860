/*
 * Checks text layout, glyph coverage, caching and drawing by rendering through SDL's software
 * renderer into a 640x360 memory surface. The fixture loads a font table, then builds the surface,
 * the renderer on it and the text renderer on both, and TearDown releases them in reverse. Tests
 * that draw call ink() afterwards to get the bounds and peak colour of what landed on the black
 * background. Tests of layout compare the numbers that measure() returns, and cache and fallback
 * tests read the statistics and the log.
 */
#include "platform/core/Log.h"
#include "platform/render/FontTable.h"
#include "platform/render/TextRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <memory>

using namespace engine;

namespace {

// This is the table in the source tree's assets, not one from the test data, so changing those
// fonts can move the sizes asserted below.
const std::string kGameTable = std::string(VELUN_SOURCE_DIR) + "/assets/fonts/fonts.json";

std::vector<std::pair<std::string, std::string>> sampleLines() {
    std::ifstream in(std::string(VELUN_TEST_DATA) + "/fixtures/text/lines.json");
    // The ordered variant keeps the entries in file order, where plain json would sort them by
    // key. A missing or malformed file makes parse throw, which fails the calling test.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(in);
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& [code, text] : doc.items())
        out.emplace_back(code, text.get<std::string>());
    return out;
}

// A software renderer drawing straight into a surface we can read back.
class TextRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT here ends SetUp and gtest skips the test body, but TearDown still runs
        // with whatever was built so far.
        ASSERT_TRUE(table.loadFile(kGameTable, log)) << table.lastError();
        // pixel() and ink() depend on this format: four bytes per pixel, with red in bits 16 to 23
        // and green in bits 8 to 15.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        clear();
        text = std::make_unique<TextRenderer>(log, renderer, table);
    }
    void TearDown() override {
        text.reset(); // textures before their renderer
        // Both pointers are still null if SetUp stopped early, hence the checks. The renderer
        // draws into the surface, so it goes first.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    void clear() {
        // The background has to be pure black, because ink() counts every pixel with a non-zero
        // colour.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderFlush(renderer);
    }
    Uint32 pixel(int x, int y) const {
        // The pitch is in bytes and may include padding, so the row step is pitch / 4 pixels and
        // not the width. The coordinates must lie inside the surface.
        return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
    }
    // Bounds of every pixel brighter than black; w == 0 when nothing was drawn.
    SDL_Rect ink(Uint8* maxRed = nullptr, Uint8* maxGreen = nullptr) {
        // SDL may hold draw calls in a queue; without the flush the surface could still show the
        // state before the last draw.
        SDL_RenderFlush(renderer);
        // The bounds start inverted, so the first lit pixel sets all four of them, and x1 staying
        // at -1 means that nothing was found.
        int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
        Uint8 r = 0, g = 0;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                // The alpha byte is masked off because the cleared background is opaque and would
                // otherwise read as non-zero.
                Uint32 p = pixel(x, y) & 0xFFFFFF;
                if (!p) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                r = std::max<Uint8>(r, (p >> 16) & 0xFF);
                g = std::max<Uint8>(g, (p >> 8) & 0xFF);
            }
        // The two peaks are taken separately and may come from different pixels.
        if (maxRed) *maxRed = r;
        if (maxGreen) *maxGreen = g;
        // Both ends are inclusive, hence the + 1: ink from x 10 to x 12 is 3 wide.
        return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }

    Log log;
    FontTable table;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Held by pointer so that TearDown can end it before the renderer; a plain member would
    // outlive SDL_DestroyRenderer.
    std::unique_ptr<TextRenderer> text;
};

// Turns code points into text such as " U+706F", so a failed comparison prints the missing
// characters. An empty list gives an empty string, which is what the coverage test expects.
std::string hex(const std::vector<char32_t>& cps) {
    std::string s;
    for (char32_t c : cps) {
        char buf[16];
        std::snprintf(buf, sizeof buf, " U+%04X", static_cast<unsigned>(c));
        s += buf;
    }
    return s;
}

} // namespace

TEST_F(TextRendererTest, EveryLanguageSampleHasAllItsGlyphsInRegularAndBold) {
    auto lines = sampleLines();
    // Without this count an empty sample file would let the loop below pass without checking
    // anything.
    ASSERT_EQ(lines.size(), 11u);
    for (const auto& [code, line] : lines) {
        // Looked up first because an unknown code falls back to English, which would hide a
        // missing table entry behind the wrong font.
        ASSERT_NE(table.find(code), nullptr) << code;
        EXPECT_EQ(hex(text->missingGlyphs(line, code)), "") << code << ": " << line;
        EXPECT_EQ(hex(text->missingGlyphs(line, code, true)), "") << code << " bold";
        TextRenderer::Style style;
        style.language = code;
        EXPECT_GT(text->measure(line, style).width, 100) << code;
    }
    // The check is real: the Latin font has no Han or Hangul.
    EXPECT_EQ(hex(text->missingGlyphs("a灯등", "EN")), " U+706F U+B4F1");
    EXPECT_FALSE(log.contains("no font for language"));
}

TEST_F(TextRendererTest, UnknownLanguageFallsBackToEnglishWithOneLogLine) {
    TextRenderer::Style en, unknown;
    unknown.language = "XX";
    // Drawing three times shows that the warning is given once per language and not once per draw.
    for (int i = 0; i < 3; ++i)
        text->draw("Hello", unknown, {10, 10, 300, 100});
    EXPECT_EQ(log.count("no font for language \"XX\", using \"EN\""), 1u);
    EXPECT_GT(ink().w, 0);
    // Equal sizes show that the unknown code ends up with the same font as the default style.
    auto a = text->measure("Hello", en), b = text->measure("Hello", unknown);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
}

TEST_F(TextRendererTest, EmptyOrInvisibleTextDrawsNothing) {
    TextRenderer::Style style;
    text->draw("", style, {0, 0, 640, 360});
    style.color = Color(1, 1, 1, 0);
    // With alpha 0 the draw has to stop before it makes a texture, which the zero cache entries
    // below confirm.
    text->draw("hidden until it fades in", style, {0, 0, 640, 360});
    EXPECT_EQ(ink().w, 0);
    EXPECT_EQ(text->cacheStats().entries, 0u);
    // An empty text yields a null texture, so callers of render() have to expect one.
    EXPECT_EQ(text->render("", style, {0, 0, 100, 100}).texture, nullptr);
    EXPECT_EQ(text->measure("", style).width, 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TextRendererTest, CacheReusesTexturesAcrossColoursAndEvictsTheLeastRecent) {
    TextRenderer::Style style;
    SDL_FRect box{0, 0, 400, 100};
    auto first = text->render("lighthouse", style, box);
    ASSERT_NE(first.texture, nullptr);
    // A fade only changes the colour: the same texture serves every step.
    style.color = Color(1, 0.5f, 0.2f, 0.4f);
    text->draw("lighthouse", style, box);
    EXPECT_EQ(text->render("lighthouse", style, box).texture, first.texture);
    // The first render is the one miss; the draw and the repeated render are the two hits.
    EXPECT_EQ(text->cacheStats().misses, 1u);
    EXPECT_EQ(text->cacheStats().hits, 2u);
    // A different size, language font or boldness is a different texture.
    style.size = 30;
    EXPECT_NE(text->render("lighthouse", style, box).texture, first.texture);
    style.bold = true;
    text->render("lighthouse", style, box);
    style.language = "JP";
    text->render("lighthouse", style, box);
    // The four entries are the first texture, size 30, size 30 bold, and size 30 bold with the JP
    // font. The recoloured draws added none.
    EXPECT_EQ(text->cacheStats().entries, 4u);

    // The last argument caps this cache at two entries, so the third distinct text forces an
    // eviction.
    TextRenderer small(log, renderer, table, 2);
    TextRenderer::Style s;
    small.render("one", s, box);
    small.render("two", s, box);
    small.render("one", s, box);   // "one" is now the most recent
    small.render("three", s, box); // evicts "two"
    EXPECT_EQ(small.cacheStats().entries, 2u);
    EXPECT_EQ(small.cacheStats().evictions, 1u);
    // The order of the probes matters: "one" is still cached and adds no miss, while rendering
    // "two" again adds one and pushes out another entry. Probing "two" first would evict "one" and
    // spoil its check.
    auto before = small.cacheStats().misses;
    small.render("one", s, box);
    EXPECT_EQ(small.cacheStats().misses, before);
    small.render("two", s, box);
    EXPECT_EQ(small.cacheStats().misses, before + 1);
    small.clearCache();
    EXPECT_EQ(small.cacheStats().entries, 0u);
}

TEST_F(TextRendererTest, BestFitShrinksLongTextsToTheirBox) {
    TextRenderer::Style style;
    style.bestFit = true;
    style.minSize = 8;
    style.maxSize = 60;
    style.wrap = true;
    SDL_FRect box{0, 0, 200, 60};
    auto shortText = text->measure("Play", style, box);
    EXPECT_GT(shortText.pointSize, 30);
    auto longText = text->measure("The lighthouse is waiting for you, beyond the dark sea.", style, box);
    EXPECT_LT(longText.pointSize, shortText.pointSize);
    // Staying above the minimum proves that the search stopped because the text fitted and not
    // because it hit the floor, which the one-point-larger probe below relies on.
    EXPECT_GT(longText.pointSize, 8);
    EXPECT_LE(longText.width, 200);
    EXPECT_LE(longText.height, 60);
    // One point larger would not fit: the search found the largest size.
    TextRenderer::Style bigger = style;
    bigger.bestFit = false;
    bigger.size = static_cast<float>(longText.pointSize + 1);
    auto over = text->measure("The lighthouse is waiting for you, beyond the dark sea.", bigger, box);
    // Wrapping keeps every line inside the width, so the larger size shows in the height.
    EXPECT_LE(over.width, 200);
    EXPECT_GT(over.height, 60);
    // Japanese has no spaces and still fits by breaking between characters.
    style.language = "JP";
    auto jp = text->measure("灯台が、暗い海の向こうであなたを待っています。", style, box);
    EXPECT_LE(jp.width, 200);
    EXPECT_LE(jp.height, 60);
    // More than one line shows that the text was broken and not merely shrunk until it fitted on a
    // single line.
    EXPECT_GT(jp.lineCount, 1);
    // A text that cannot fit even at the smallest size stays at the smallest size.
    style.language = "EN";
    // At the floor the text is allowed to overflow its box, so the result reports minSize even
    // though 20x5 cannot hold it.
    auto tiny = text->measure("far too long for this box", style, {0, 0, 20, 5});
    EXPECT_EQ(tiny.pointSize, 8);
}

TEST_F(TextRendererTest, NarrowerBoxesWrapIntoMoreLines) {
    TextRenderer::Style style;
    style.wrap = true;
    for (auto code : {"EN", "RUSS", "KO", "CH", "JP"}) {
        style.language = code;
        for (const auto& [c, line] : sampleLines()) {
            if (c != code) continue;
            auto wide = text->measure(line, style, {0, 0, 2000, 400});
            auto mid = text->measure(line, style, {0, 0, 300, 400});
            auto narrow = text->measure(line, style, {0, 0, 150, 400});
            // A 2000 pixel box holds each sample on one line, which gives the narrower boxes a
            // baseline to exceed.
            EXPECT_EQ(wide.lineCount, 1) << code;
            EXPECT_LT(wide.lineCount, mid.lineCount) << code;
            EXPECT_LT(mid.lineCount, narrow.lineCount) << code;
            EXPECT_LE(narrow.width, 150) << code;
        }
    }
    // Without wrap only newlines break.
    style.wrap = false;
    style.language = "EN";
    // The box is far narrower than the text, yet the line count stays at one because the width
    // does not matter with wrapping off.
    EXPECT_EQ(text->measure("one two three four five six", style, {0, 0, 50, 400}).lineCount, 1);
    EXPECT_EQ(text->measure("one\ntwo", style, {0, 0, 50, 400}).lineCount, 2);
}

TEST_F(TextRendererTest, LineSpacingScalesTheGapBetweenLines) {
    TextRenderer::Style style;
    auto single = text->measure("A\nB\nC", style);
    style.lineSpacing = 2;
    auto doubled = text->measure("A\nB\nC", style);
    style.lineSpacing = 0.5f;
    auto halved = text->measure("A\nB\nC", style);
    // Going from spacing 1 to 2 adds one line skip per gap, and three lines have two gaps. Going
    // from 1 to 0.5 takes half a skip from each gap, one skip in total, which is why the next
    // check compares against skip itself, with 2 pixels for rounding.
    int skip = (doubled.height - single.height) / 2; // two gaps
    EXPECT_GT(skip, 20);
    EXPECT_NEAR(single.height - halved.height, skip, 2);
    // Tight spacing overlaps lines; the rendering keeps both lines' glyphs.
    style.lineSpacing = 0.5f;
    text->draw("A\nB\nC", style, {0, 0, 640, 360});
    // At half spacing the first and last lines lie one skip apart, so ink taller than that needs
    // glyphs from both.
    EXPECT_GT(ink().h, skip);
}

TEST_F(TextRendererTest, AlignsInItsBoxAndTintsWithColourAndAlpha) {
    TextRenderer::Style style;
    style.size = 48;
    style.color = Color(1, 0, 0, 0.5f);
    SDL_FRect box{100, 50, 400, 200};
    struct Case {
        TextRenderer::HAlign h;
        TextRenderer::VAlign v;
        // For the 400x200 box at (100, 50), Left and Top expect the centre near x 100 + 400 * 0.05
        // = 120 and y 50 + 200 * 0.12 = 74; Right and Bottom expect 480 and 226. The 25 pixel
        // tolerance absorbs differences in glyph shape.
        float fx, fy; // where the ink's centre lies in the box, as fractions
    } cases[] = {{TextRenderer::HAlign::Left, TextRenderer::VAlign::Top, 0.05f, 0.12f},
                 {TextRenderer::HAlign::Center, TextRenderer::VAlign::Middle, 0.5f, 0.5f},
                 {TextRenderer::HAlign::Right, TextRenderer::VAlign::Bottom, 0.95f, 0.88f}};
    for (const auto& c : cases) {
        // Without clearing, ink() would return bounds that join this case with the previous ones.
        clear();
        style.halign = c.h;
        style.valign = c.v;
        text->draw("HI", style, box);
        Uint8 red = 0, green = 0;
        SDL_Rect r = ink(&red, &green);
        ASSERT_GT(r.w, 0);
        EXPECT_GE(r.x, 100);
        EXPECT_LE(r.x + r.w, 500);
        EXPECT_GE(r.y, 50);
        EXPECT_LE(r.y + r.h, 250);
        EXPECT_NEAR(r.x + r.w / 2.0f, box.x + box.w * c.fx, 25) << int(c.h);
        EXPECT_NEAR(r.y + r.h / 2.0f, box.y + box.h * c.fy, 25) << int(c.v);
        // Full red at half alpha over black gives 127.5. The peak is compared because the smoothed
        // glyph edges are darker than their middles.
        EXPECT_NEAR(red, 128, 2) << "half alpha over black";
        EXPECT_EQ(green, 0);
    }
}
