#pragma once
// Draws UTF-8 text with the font of a language from the font table: shaped, wrapped, aligned in a box,
// optionally shrunk to fit, tinted with a colour and alpha. Rendered text is kept as textures so a fading
// or pulsing text costs a texture copy per frame, not a new rendering.
#include "platform/math/Color.h"

#include <SDL_rect.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class FontTable;
class Log;

class TextRenderer {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    struct Style {
        std::string language = "EN";
        float size = 24; // points (pixels at 72 dpi), rounded to whole points
        bool bold = false;
        Color color = Color::white();
        HAlign halign = HAlign::Left;
        VAlign valign = VAlign::Top;
        bool wrap = false;     // break lines to the box width
        float lineSpacing = 1; // multiple of the font's line height between line tops
        bool bestFit = false;  // use the largest whole size in [minSize, maxSize] that fits the box
        float minSize = 10;
        float maxSize = 60;
    };

    // A rendered text: white glyphs on a transparent texture; the colour is applied when it is drawn.
    struct Block {
        SDL_Texture* texture = nullptr; // owned by the cache; valid until evicted or the cache is cleared
        int width = 0;
        int height = 0;
        int pointSize = 0;
        int lineCount = 0;
    };

    struct Metrics {
        int width = 0;
        int height = 0;
        int pointSize = 0;
        int lineCount = 0;
    };

    struct CacheStats {
        size_t entries = 0;
        size_t hits = 0;
        size_t misses = 0;
        size_t evictions = 0;
    };

    // The renderer may be null: measuring and glyph checks still work, drawing does nothing.
    TextRenderer(Log& log, SDL_Renderer* renderer, const FontTable& fonts, size_t cacheCapacity = 256);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Draws the text aligned in the box. An empty text draws nothing.
    void draw(std::string_view utf8, const Style& style, SDL_FRect box);
    // The cached rendering draw() would use (texture null for an empty text or a failure).
    Block render(std::string_view utf8, const Style& style, SDL_FRect box);
    // Size of the laid-out text without rendering it; the box matters only for wrapping and best fit.
    Metrics measure(std::string_view utf8, const Style& style, SDL_FRect box = {0, 0, 0, 0});

    // Whether the language's font has a glyph for every code point of the text (controls are skipped).
    bool glyphsProvided(std::string_view utf8, const std::string& language, bool bold = false);
    std::vector<char32_t> missingGlyphs(std::string_view utf8, const std::string& language,
                                        bool bold = false);

    // Textures die with their renderer's device; call after a render-target or device reset.
    void clearCache();
    CacheStats cacheStats() const;
    // Fonts stay open between frames; this many (file, face, size) are kept.
    size_t openFontCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
