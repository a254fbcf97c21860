/*
 * Lays out, rasterises and caches UTF-8 text through SDL_ttf, then copies it to the screen as a
 * tinted texture. A draw resolves the language to a font entry, builds a key from the request and
 * looks for a finished block; on a miss it picks font and size, breaks the lines, renders them
 * into one white surface and uploads that. Measuring takes the same layout path but stops before
 * rendering. Blocks and open fonts sit in separate least-recently-used lists, so the textures and
 * font handles passed around are borrowed and may end when a later call evicts them.
 */
#include "platform/render/TextRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/FontTable.h"
#include "platform/render/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <set>
#include <unordered_map>

namespace engine {

namespace {

// Open fonts are cheap to keep but not free (a CJK face holds large tables); best fit and the size
// pulse touch a handful of sizes per text, so this holds every size a scene uses.
constexpr size_t kFontCapacity = 48;
constexpr size_t kFitCapacity = 1024;

// Rounds to whole points and keeps at least one: 23.5 becomes 24 and 0.2 becomes 1.
int pointsOf(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

// The share of the spare space that goes before the text: none for Left, half for Center, all of
// it for Right.
float alignFactor(TextRenderer::HAlign a) {
    return a == TextRenderer::HAlign::Left ? 0.f : a == TextRenderer::HAlign::Center ? 0.5f : 1.f;
}

float alignFactor(TextRenderer::VAlign a) {
    return a == TextRenderer::VAlign::Top ? 0.f : a == TextRenderer::VAlign::Middle ? 0.5f : 1.f;
}

TTF_Direction ttfDirection(FontTable::Direction d) {
    switch (d) {
    case FontTable::Direction::RightToLeft:
        return TTF_DIRECTION_RTL;
    case FontTable::Direction::TopToBottom:
        return TTF_DIRECTION_TTB;
    case FontTable::Direction::BottomToTop:
        return TTF_DIRECTION_BTT;
    default:
        return TTF_DIRECTION_LTR;
    }
}

// Lays a white line over the block: alpha adds up as "over", so lines that overlap under tight line
// spacing keep both their glyphs. Colour comes later from the texture's colour and alpha modulation.
void compositeWhite(SDL_Surface* dst, SDL_Surface* src, int x0, int y0) {
    for (int y = 0; y < src->h; ++y) {
        int dy = y0 + y;
        // Rows and columns that fall outside the destination are skipped, so a caller may pass an
        // offset that hangs over an edge.
        if (dy < 0 || dy >= dst->h) continue;
        auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            int dx = x0 + x;
            if (dx < 0 || dx >= dst->w) continue;
            Uint32 sa = s[x] >> 24;
            if (sa == 0) continue;
            Uint32 da = d[dx] >> 24;
            // Adding 127 before the division rounds to nearest. Two half-covered pixels of 128
            // give 128 + (128 * 127 + 127) / 255 = 192, and the result cannot exceed 255.
            Uint32 a = sa + (da * (255 - sa) + 127) / 255;
            d[dx] = (a << 24) | 0x00FFFFFFu;
        }
    }
}

} // namespace

// Holds both caches and the work behind the public methods. The log, renderer and font table are
// borrowed, so they must outlive this object; its destructor still destroys textures that belong
// to the renderer.
struct TextRenderer::Impl {
    Log& log;
    SDL_Renderer* renderer;
    const FontTable& fonts;
    size_t capacity;
    bool ttfUp = false;

    struct OpenFont {
        // The key is repeated in the list node so that evicting the last node can also find its
        // index entry.
        std::string key;
        TTF_Font* font;
    };
    std::list<OpenFont> fontLru; // most recently used first
    std::unordered_map<std::string, std::list<OpenFont>::iterator> fontIndex;
    // Keys that failed to open are remembered for the life of the object, so a missing file is
    // tried and logged once per key instead of on each frame.
    std::set<std::string> failedFonts;

    struct Cached {
        std::string key;
        Block block;
    };
    std::list<Cached> lru; // most recently used first
    std::unordered_map<std::string, std::list<Cached>::iterator> index;
    CacheStats stats;

    // Best-fit results by text, box and limits. They hold no textures, so clear() leaves them in
    // place.
    std::unordered_map<std::string, int> fitSizes;
    std::set<std::string, std::less<>> warnedLanguages;
    bool warnedNoTable = false;

    // Everything a text's layout depends on, resolved once per call.
    struct Laid {
        // Borrowed from the font list: a later font() call can evict and close it, so use it
        // before asking for other fonts.
        TTF_Font* font = nullptr;
        int size = 0;
        int advance = 0;
        int fontHeight = 0;
        int wrapWidth = 0;
        std::vector<TextLayout::Line> lines;
        int width = 0;
        int height = 0;
    };

    // A capacity of at least one keeps the block that render() has just inserted from being
    // evicted before it is returned.
    Impl(Log& l, SDL_Renderer* r, const FontTable& f, size_t cap)
        : log(l), renderer(r), fonts(f), capacity(std::max<size_t>(1, cap)) {
        ttfUp = TTF_Init() == 0;
        if (!ttfUp) log.error(std::string("text: the font library failed to start: ") + TTF_GetError());
    }

    ~Impl() {
        // Fonts must be closed while the library is still running, so TTF_Quit comes last, and
        // only if the start succeeded.
        clear();
        for (auto& f : fontLru)
            TTF_CloseFont(f.font);
        if (ttfUp) TTF_Quit();
    }

    // Drops the rendered blocks and their textures but keeps open fonts, fit results and the hit,
    // miss and eviction counts. Blocks handed out earlier hold dangling texture pointers
    // afterwards.
    void clear() {
        for (auto& c : lru)
            if (c.block.texture) SDL_DestroyTexture(c.block.texture);
        lru.clear();
        index.clear();
        stats.entries = 0;
    }

    const FontTable::Entry* entryFor(std::string_view language) {
        // An exact match returns silently. Otherwise the table's fallback is used with one warning
        // per language, and a null result means that there is no font to draw with.
        if (const auto* e = fonts.find(language)) return e;
        const auto* fallback = fonts.resolve(language);
        if (!fallback) {
            if (!warnedNoTable) log.error("text: the font table is empty; no text is drawn");
            warnedNoTable = true;
            return nullptr;
        }
        if (warnedLanguages.insert(std::string(language)).second)
            log.warn("text: no font for language \"" + std::string(language) + "\", using \"" +
                     fonts.fallbackLanguage() + "\"");
        return fallback;
    }

    // The open font for an entry at a size; opened on first use and kept in a small LRU.
    TTF_Font* font(const FontTable::Entry& entry, bool bold, int size) {
        const FontTable::Face& face = bold ? entry.bold : entry.regular;
        // With no bold face in the entry, SDL_ttf thickens the glyphs itself. Style, script and
        // direction are set on the open handle, so they belong in the key: sharing one handle
        // would let one text change how another is drawn.
        bool emboldened = bold && !entry.hasBold;
        std::string key = face.file + '#' + std::to_string(face.face) + '@' + std::to_string(size) +
                          (emboldened ? "+b" : "") + '/' + entry.script + '/' +
                          std::to_string(static_cast<int>(entry.direction));
        if (auto it = fontIndex.find(key); it != fontIndex.end()) {
            // Splicing moves the node without invalidating iterators, so the one stored in
            // fontIndex stays good.
            fontLru.splice(fontLru.begin(), fontLru, it->second);
            return it->second->font;
        }
        if (!ttfUp || failedFonts.count(key)) return nullptr;
        TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), size, face.face);
        if (!f) {
            failedFonts.insert(key);
            log.error("text: cannot open face " + std::to_string(face.face) + " of " + face.file +
                      " at size " + std::to_string(size) + ": " + TTF_GetError());
            return nullptr;
        }
        if (emboldened) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        // Without HarfBuzz these fail; the text still draws, unshaped, which is right for most of our
        // scripts.
        if (!entry.script.empty()) TTF_SetFontScriptName(f, entry.script.c_str());
        if (entry.direction != FontTable::Direction::LeftToRight)
            TTF_SetFontDirection(f, ttfDirection(entry.direction));
        fontLru.push_front({key, f});
        fontIndex[key] = fontLru.begin();
        // The new font is at the front and eviction takes from the back, so the handle returned
        // here stays open. The index entry goes before the node, because the key being erased
        // lives in that node.
        while (fontLru.size() > kFontCapacity) {
            TTF_CloseFont(fontLru.back().font);
            fontIndex.erase(fontLru.back().key);
            fontLru.pop_back();
        }
        return f;
    }

    static int textWidth(TTF_Font* f, std::string_view piece) {
        if (piece.empty()) return 0;
        // SDL_ttf needs a terminated string, which a view into the middle of a text is not. A
        // failed measurement counts as width 0.
        std::string s(piece);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    // Fills `out` for one fixed size; a wrapWidth of 0 breaks only at newlines. Returns false when
    // the font cannot be opened.
    bool layoutAt(std::string_view text, const FontTable::Entry& entry, const Style& style, int size,
                  int wrapWidth, Laid& out) {
        out.font = font(entry, style.bold, size);
        if (!out.font) return false;
        out.size = size;
        out.wrapWidth = wrapWidth;
        out.fontHeight = TTF_FontHeight(out.font);
        out.advance =
            std::max(0, static_cast<int>(std::lround(TTF_FontLineSkip(out.font) * style.lineSpacing)));
        TTF_Font* f = out.font;
        out.lines =
            TextLayout::breakLines(text, wrapWidth, [f](std::string_view p) { return textWidth(f, p); });
        out.width = 0;
        for (auto& l : out.lines)
            out.width = std::max(out.width, l.width);
        int n = static_cast<int>(out.lines.size());
        // The last line counts with its full font height rather than the advance: three lines with
        // advance 20 and font height 24 make 2 * 20 + 24 = 64.
        out.height = n == 0 ? 0 : (n - 1) * out.advance + out.fontHeight;
        return true;
    }

    // The box is rounded down to whole pixels, so a text 101 wide does not fit a box of 100.7.
    static bool fits(const Laid& l, SDL_FRect box) {
        return l.width <= static_cast<int>(std::floor(box.w)) &&
               l.height <= static_cast<int>(std::floor(box.h));
    }

    // Resolves font, size and lines. Best fit searches whole sizes; a text's fit only shrinks as the size
    // grows, so a binary search finds the largest size that fits, or the smallest allowed when none does.
    bool layout(std::string_view text, const Style& style, SDL_FRect box, Laid& out) {
        const FontTable::Entry* entry = entryFor(style.language);
        if (!entry) return false;
        // A wrapping box narrower than a pixel becomes 1, because 0 would turn wrapping off.
        int wrapWidth = style.wrap ? std::max(1, static_cast<int>(std::floor(box.w))) : 0;
        if (!style.bestFit || box.w <= 0 || box.h <= 0)
            return layoutAt(text, *entry, style, pointsOf(style.size), wrapWidth, out);

        // Limits given in the wrong order are swapped by the min and max.
        int lo = pointsOf(std::min(style.minSize, style.maxSize));
        int hi = pointsOf(std::max(style.minSize, style.maxSize));
        // Holds what can change the fit, including line spacing, which alters the height.
        // Alignment and colour are left out because they do not affect it.
        std::string fitKey = std::string(text) + '\x1f' + entry->language + (style.bold ? "b" : "") +
                             std::to_string(wrapWidth) + 'x' + std::to_string(box.w) + 'x' +
                             std::to_string(box.h) + ':' + std::to_string(lo) + '-' + std::to_string(hi) +
                             '~' + std::to_string(style.lineSpacing);
        if (auto it = fitSizes.find(fitKey); it != fitSizes.end())
            return layoutAt(text, *entry, style, it->second, wrapWidth, out);

        int best = lo;
        // With limits 10 to 60 and 40 as the largest fitting size, the trials are 35 (fits), 48
        // (no), 41 (no), 38, 39 and 40 (all fit), and best ends at 40. If nothing fits, best keeps
        // its starting value, the lower limit.
        while (lo <= hi) {
            int mid = lo + (hi - lo) / 2;
            Laid trial;
            if (!layoutAt(text, *entry, style, mid, wrapWidth, trial)) return false;
            if (fits(trial, box)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // The map is emptied whole when full, which bounds its memory; the cost is searching again
        // for texts still in use.
        if (fitSizes.size() >= kFitCapacity) fitSizes.clear();
        fitSizes[fitKey] = best;
        // The trials may have opened several fonts, so the chosen size is laid out again, which
        // fetches its font afresh and makes it the most recently used.
        return layoutAt(text, *entry, style, best, wrapWidth, out);
    }

    // Returns one surface holding all lines, owned by the caller, or null when no line produced
    // pixels. Lines are rendered first because the block's size depends on the surfaces they
    // yield.
    SDL_Surface* renderSurface(std::string_view text, const Laid& l, HAlign halign) {
        std::vector<SDL_Surface*> rendered(l.lines.size(), nullptr);
        int width = 0, height = 0;
        for (size_t i = 0; i < l.lines.size(); ++i) {
            const auto& line = l.lines[i];
            // SDL_ttf reports an error for empty text. A blank line stays null here, yet still
            // takes up its advance because positions come from the line index.
            if (line.end == line.begin) continue;
            std::string s(text.substr(line.begin, line.end - line.begin));
            rendered[i] = TTF_RenderUTF8_Blended(l.font, s.c_str(), SDL_Color{255, 255, 255, 255});
            if (!rendered[i]) {
                log.error(std::string("text: rendering failed: ") + TTF_GetError());
                continue;
            }
            width = std::max(width, rendered[i]->w);
            height = std::max(height, static_cast<int>(i) * l.advance + rendered[i]->h);
        }
        SDL_Surface* block = nullptr;
        if (width > 0 && height > 0) {
            size_t drawn = std::count_if(rendered.begin(), rendered.end(), [](SDL_Surface* s) { return s; });
            if (drawn == 1 && l.lines.size() == 1) {
                block = rendered[0]; // one line: the glyph surface is the block
                // Ownership passes to `block`; clearing the slot keeps the cleanup loop below from
                // freeing it.
                rendered[0] = nullptr;
            } else {
                block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
                if (block) {
                    // Transparent white rather than transparent black, so linear filtering does
                    // not darken the glyph edges.
                    SDL_FillRect(block, nullptr, 0x00FFFFFFu);
                    for (size_t i = 0; i < rendered.size(); ++i) {
                        SDL_Surface* s = rendered[i];
                        if (!s) continue;
                        // compositeWhite reads alpha from the top byte of each 32-bit pixel, so
                        // other formats are converted first. A converted copy is freed in this
                        // loop, the original in the one after it.
                        SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                                ? s
                                                : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                        if (!argb) continue;
                        // In a block 100 wide, a centred line of 60 starts at 20.
                        int x = static_cast<int>(std::lround((width - argb->w) * alignFactor(halign)));
                        SDL_LockSurface(argb);
                        compositeWhite(block, argb, x, static_cast<int>(i) * l.advance);
                        SDL_UnlockSurface(argb);
                        if (argb != s) SDL_FreeSurface(argb);
                    }
                }
            }
        }
        for (SDL_Surface* s : rendered)
            if (s) SDL_FreeSurface(s);
        return block;
    }

    // The cache is keyed by the request, not by the resolved layout, so a hit costs no shaping or measuring:
    // a text drawn every frame only builds this key.
    std::string requestKey(std::string_view text, const FontTable::Entry& entry, const Style& style,
                           SDL_FRect box) {
        std::string key(text);
        key += '\x1f';
        key += entry.language;
        key += style.bold ? "|b|" : "|r|";
        // Must give the same wrap width as layout(), or texts broken differently would share a
        // block. Colour and vertical alignment are absent from the key because draw() applies them
        // to the finished texture.
        key += std::to_string(style.wrap ? std::max(1, static_cast<int>(std::floor(box.w))) : 0);
        if (style.bestFit && box.w > 0 && box.h > 0)
            key += "|fit" + std::to_string(pointsOf(style.minSize)) + '-' +
                   std::to_string(pointsOf(style.maxSize)) + '@' +
                   std::to_string(static_cast<int>(std::floor(box.w))) + 'x' +
                   std::to_string(static_cast<int>(std::floor(box.h)));
        else
            key += '|' + std::to_string(pointsOf(style.size));
        key += '|' + std::to_string(style.lineSpacing) + '|' + std::to_string(static_cast<int>(style.halign));
        return key;
    }

    // Returns the cached block or makes one. The result is a copy, but its texture still belongs
    // to the cache.
    Block render(std::string_view text, const Style& style, SDL_FRect box) {
        if (text.empty()) return {};
        const FontTable::Entry* entry = entryFor(style.language);
        if (!entry) return {};
        std::string key = requestKey(text, *entry, style, box);
        if (auto it = index.find(key); it != index.end()) {
            ++stats.hits;
            lru.splice(lru.begin(), lru, it->second);
            return it->second->block;
        }
        Laid l;
        // A failed layout is neither cached nor counted as a miss.
        if (!layout(text, style, box, l)) return {};
        ++stats.misses;
        Block block;
        block.pointSize = l.size;
        block.lineCount = static_cast<int>(l.lines.size());
        block.width = l.width;
        block.height = l.height;
        if (renderer) {
            if (SDL_Surface* surf = renderSurface(text, l, style.halign)) {
                // The surface's size replaces the measured one, so that draw() copies the texture
                // at its own size without stretching.
                block.width = surf->w;
                block.height = surf->h;
                block.texture = SDL_CreateTextureFromSurface(renderer, surf);
                SDL_FreeSurface(surf);
                if (!block.texture) {
                    log.error(std::string("text: cannot make a texture: ") + SDL_GetError());
                } else {
                    SDL_SetTextureBlendMode(block.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(block.texture, SDL_ScaleModeLinear);
                }
            }
        }
        // Blocks without a texture are stored too, which lets a null renderer still profit from
        // the cached sizes.
        lru.push_front({key, block});
        index[key] = lru.begin();
        while (lru.size() > capacity) {
            if (lru.back().block.texture) SDL_DestroyTexture(lru.back().block.texture);
            // Erase from the index first, since the key is stored in the node that pop_back
            // destroys.
            index.erase(lru.back().key);
            lru.pop_back();
            ++stats.evictions;
        }
        stats.entries = lru.size();
        return block;
    }
};

TextRenderer::TextRenderer(Log& log, SDL_Renderer* renderer, const FontTable& fonts, size_t cacheCapacity)
    : impl_(std::make_unique<Impl>(log, renderer, fonts, cacheCapacity)) {}

TextRenderer::~TextRenderer() = default;

void TextRenderer::draw(std::string_view utf8, const Style& style, SDL_FRect box) {
    if (utf8.empty() || !impl_->renderer) return;
    uint8_t alpha = style.color.a8();
    if (alpha == 0) return; // texts wait fully transparent before they fade in; nothing to draw or render
    Block b = impl_->render(utf8, style, box);
    if (!b.texture) return;
    // Texts that differ only in colour share a texture, so colour and alpha must be set before
    // each copy; otherwise the previous draw's tint would remain.
    SDL_SetTextureColorMod(b.texture, style.color.r8(), style.color.g8(), style.color.b8());
    SDL_SetTextureAlphaMod(b.texture, alpha);
    // Whole pixels keep the glyphs as crisp as they were rasterised.
    SDL_FRect dst{std::round(box.x + (box.w - b.width) * alignFactor(style.halign)),
                  std::round(box.y + (box.h - b.height) * alignFactor(style.valign)),
                  static_cast<float>(b.width), static_cast<float>(b.height)};
    SDL_RenderCopyF(impl_->renderer, b.texture, nullptr, &dst);
}

TextRenderer::Block TextRenderer::render(std::string_view utf8, const Style& style, SDL_FRect box) {
    return impl_->render(utf8, style, box);
}

// Reads sizes from the layout and leaves the block cache alone. A best-fit search done here is
// remembered, so a later render of the same request skips it.
TextRenderer::Metrics TextRenderer::measure(std::string_view utf8, const Style& style, SDL_FRect box) {
    if (utf8.empty()) return {};
    Impl::Laid l;
    if (!impl_->layout(utf8, style, box, l)) return {};
    return {l.width, l.height, l.size, static_cast<int>(l.lines.size())};
}

// Lists missing code points in text order, repeated as often as they occur. Without a usable font,
// everything but control characters is reported missing.
std::vector<char32_t> TextRenderer::missingGlyphs(std::string_view utf8, const std::string& language,
                                                  bool bold) {
    std::vector<char32_t> missing;
    const FontTable::Entry* entry = impl_->entryFor(language);
    // Glyph coverage belongs to the face rather than the size, so one fixed size answers every
    // query and opens at most one extra font per face and style.
    TTF_Font* f = entry ? impl_->font(*entry, bold, 24) : nullptr;
    size_t pos = 0;
    while (pos < utf8.size()) {
        // decode() advances `pos`, also past a malformed byte, which is then looked up as U+FFFD.
        char32_t c = TextLayout::decode(utf8, pos);
        if (c < 0x20 || c == 0x7F) continue;
        if (!f || !TTF_GlyphIsProvided32(f, c)) missing.push_back(c);
    }
    return missing;
}

bool TextRenderer::glyphsProvided(std::string_view utf8, const std::string& language, bool bold) {
    return missingGlyphs(utf8, language, bold).empty();
}

void TextRenderer::clearCache() {
    impl_->clear();
}

TextRenderer::CacheStats TextRenderer::cacheStats() const {
    return impl_->stats;
}

size_t TextRenderer::openFontCount() const {
    return impl_->fontLru.size();
}

} // namespace engine
