#include "platform/render/ScreenLayerCompositor.h"

#include "platform/render/DrawTransform.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Tessellator.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// out = src + dst * (1 - srcAlpha): the layer's colour is already multiplied by its alpha.
SDL_BlendMode premultipliedBlendMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

constexpr uint32_t kLanes = 0x00FF00FFu; // two 8-bit channels in 16-bit lanes

// (a * (256 - f) + b * f) / 256 on both lanes; f in 0..256.
inline uint32_t lerpLanes(uint32_t a, uint32_t b, uint32_t f) {
    return ((a * (256 - f) + b * f) >> 8) & kLanes;
}

// Per target pixel along one axis, as GL's linear filter samples: the lower layer texel, the upper one and
// the upper one's weight (0..256), clamped to the edge.
void filterTaps(int target, int layer, std::vector<int>& taps) {
    taps.resize(static_cast<size_t>(target) * 3);
    const double scale = static_cast<double>(layer) / target;
    for (int i = 0; i < target; ++i) {
        double c = (i + 0.5) * scale - 0.5;
        int lo = static_cast<int>(std::floor(c));
        int w = static_cast<int>(std::lround((c - lo) * 256));
        int hi = lo + 1;
        if (lo < 0) lo = hi = 0, w = 0;
        if (hi > layer - 1) hi = layer - 1;
        if (lo > layer - 1) lo = layer - 1;
        taps[static_cast<size_t>(i) * 3] = lo;
        taps[static_cast<size_t>(i) * 3 + 1] = hi;
        taps[static_cast<size_t>(i) * 3 + 2] = w;
    }
}

} // namespace

ScreenLayerCompositor::ScreenLayerCompositor(RenderDevice& device) : device_(device) {}

ScreenLayerCompositor::~ScreenLayerCompositor() = default;

void ScreenLayerCompositor::layerSize(int targetWidth, int targetHeight, int& w, int& h) {
    w = std::max(1, (targetWidth + 3) / 4);
    h = std::max(1, (targetHeight + 3) / 4);
}

bool ScreenLayerCompositor::canCompose(const std::vector<Layer>& layers) const {
    if (layers.empty()) return false;
    const bool onSurface = device_.surface() && !device_.target();
    if (!device_.supportsCustomBlend() && !onSurface) return false;
    // One layer alone gains nothing on GL, which stretches it bilinear in its own pass. SDL's software
    // stretch of it costs over three times the layer's own bilinear blend, and is filtered only from
    // SDL 2.0.16 on, so there a lone texture goes through the layer too; a lone colour has nothing to
    // stretch.
    if (layers.size() == 1 && (device_.supportsCustomBlend() || !layers[0].texture)) return false;
    int lw = 0, lh = 0;
    layerSize(device_.targetWidth(), device_.targetHeight(), lw, lh);
    // A region with more texels than the layer would lose detail on the way through it.
    for (const Layer& l : layers) {
        if (!l.texture) continue;
        float w = std::abs(l.u1 - l.u0) * static_cast<float>(l.texture->width());
        float h = std::abs(l.v1 - l.v0) * static_cast<float>(l.texture->height());
        if (w > static_cast<float>(lw) + 0.5f || h > static_cast<float>(lh) + 0.5f) return false;
    }
    return true;
}

bool ScreenLayerCompositor::compose(const std::vector<Layer>& layers) {
    SDL_Renderer* r = device_.renderer();
    if (!r) return false;
    const Texture* out = device_.target();
    const int tw = device_.targetWidth(), th = device_.targetHeight();
    int lw = 0, lh = 0;
    layerSize(tw, th, lw, lh);
    if (!layer_.valid() || layer_.width() != lw || layer_.height() != lh) {
        layer_ = device_.createTarget(lw, lh);
        if (!layer_.valid()) return false;
    }
    Tessellator tess;
    auto quad = [&](const Texture* tex, float w, float h, float u0, float v0, float u1, float v1,
                    Color tint) {
        mesh_.clear();
        tess.appendQuad(DrawTransform::at({w * 0.5f, h * 0.5f}), {w, h}, u0, v0, u1, v1, tint, mesh_);
        SDL_RenderGeometry(r, tex ? tex->sdl() : nullptr,
                           reinterpret_cast<const SDL_Vertex*>(mesh_.vertices.data()),
                           static_cast<int>(mesh_.vertices.size()), mesh_.indices.data(),
                           static_cast<int>(mesh_.indices.size()));
    };

    // Straight-alpha blending onto transparent black leaves premultiplied colour and the combined coverage.
    device_.setTarget(layer_);
    device_.clear(Color::clear());
    for (const Layer& l : layers)
        quad(l.texture, static_cast<float>(lw), static_cast<float>(lh), l.u0, l.v0, l.u1, l.v1, l.tint);

    if (!device_.supportsCustomBlend()) {
        pixels_.resize(static_cast<size_t>(lw) * lh);
        SDL_Rect all{0, 0, lw, lh};
        bool read = SDL_RenderReadPixels(r, &all, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), lw * 4) == 0;
        device_.resetTarget();
        if (!read) return false;
        SDL_RenderFlush(r); // what was drawn before is in the surface's pixels now
        blendIntoSurface(lw, lh);
        return true;
    }
    if (out)
        device_.setTarget(*out);
    else
        device_.resetTarget();
    SDL_SetTextureBlendMode(layer_.sdl(), premultipliedBlendMode());
    quad(&layer_, static_cast<float>(tw), static_cast<float>(th), 0, 0, 1, 1, Color::white());
    SDL_SetTextureBlendMode(layer_.sdl(), SDL_BLENDMODE_BLEND);
    return true;
}

void ScreenLayerCompositor::stretchRow(int layerRow, int lw, int w, uint32_t* out) const {
    const uint32_t* src = pixels_.data() + static_cast<size_t>(layerRow) * lw;
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time: their texels gathered, each pixel's weight in its four channel lanes.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
    for (; x + 4 <= w; x += 4) {
        const int* t = &columns_[static_cast<size_t>(x) * 3];
        __m128i a = _mm_set_epi32(static_cast<int>(src[t[9]]), static_cast<int>(src[t[6]]),
                                  static_cast<int>(src[t[3]]), static_cast<int>(src[t[0]]));
        __m128i b = _mm_set_epi32(static_cast<int>(src[t[10]]), static_cast<int>(src[t[7]]),
                                  static_cast<int>(src[t[4]]), static_cast<int>(src[t[1]]));
        __m128i wlo =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(&weights_[static_cast<size_t>(x) * 4]));
        __m128i whi =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(&weights_[static_cast<size_t>(x) * 4 + 8]));
        auto lerp = [&](__m128i p, __m128i q, __m128i wq) {
            return _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(p, _mm_sub_epi16(full, wq)), _mm_mullo_epi16(q, wq)), 8);
        };
        __m128i lo = lerp(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wlo);
        __m128i hi = lerp(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), whi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < w; ++x) {
        const int* tap = &columns_[static_cast<size_t>(x) * 3];
        const uint32_t a = src[tap[0]], b = src[tap[1]], f = static_cast<uint32_t>(tap[2]);
        out[x] =
            lerpLanes(a & kLanes, b & kLanes, f) | (lerpLanes((a >> 8) & kLanes, (b >> 8) & kLanes, f) << 8);
    }
}

// The layer between two stretched rows, laid over dst: out = layer + dst * (255 - layerAlpha) / 255, each
// channel rounded and saturated. Four pixels at a time on SSE2, the same arithmetic in lanes otherwise.
void ScreenLayerCompositor::blendRow(const uint32_t* top, const uint32_t* bottom, uint32_t fy, uint32_t* dst,
                                     int w) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wb = _mm_set1_epi16(static_cast<short>(fy)),
                  wt = _mm_set1_epi16(static_cast<short>(256 - fy));
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    auto half4 = [&](__m128i a, __m128i b, __m128i d) {
        __m128i l = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wt), _mm_mullo_epi16(b, wb)), 8);
        __m128i alpha =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(l, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, alpha)), half);
        t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        return _mm_add_epi16(l, t);
    };
    for (; x + 4 <= w; x += 4) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + x));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        __m128i lo =
            half4(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi =
            half4(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < w; ++x) {
        const uint32_t a = top[x], b = bottom[x], d = dst[x];
        uint32_t rb = lerpLanes(a & kLanes, b & kLanes, fy);
        uint32_t ag = lerpLanes((a >> 8) & kLanes, (b >> 8) & kLanes, fy);
        const uint32_t inv = 255 - (ag >> 16);
        uint32_t drb = (d & kLanes) * inv + 0x00800080u;
        drb = ((drb + ((drb >> 8) & kLanes)) >> 8) & kLanes;
        uint32_t dag = ((d >> 8) & kLanes) * inv + 0x00800080u;
        dag = ((dag + ((dag >> 8) & kLanes)) >> 8) & kLanes;
        rb += drb;
        ag += dag;
        uint32_t over = rb & 0x01000100u;
        rb = (rb | (over - (over >> 8))) & kLanes;
        over = ag & 0x01000100u;
        ag = (ag | (over - (over >> 8))) & kLanes;
        dst[x] = rb | (ag << 8);
    }
}

void ScreenLayerCompositor::blendIntoSurface(int lw, int lh) {
    SDL_Surface* s = device_.surface();
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    const int w = s->w, h = s->h;
    // The taps depend on the sizes alone: built again only when the surface or the layer changes size.
    if (w != tapsW_ || h != tapsH_ || lw != tapsLayerW_ || lh != tapsLayerH_) {
        filterTaps(w, lw, columns_);
        filterTaps(h, lh, rows_);
        weights_.resize(static_cast<size_t>(w) * 4);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                weights_[static_cast<size_t>(x) * 4 + c] =
                    static_cast<int16_t>(columns_[static_cast<size_t>(x) * 3 + 2]);
        tapsW_ = w, tapsH_ = h, tapsLayerW_ = lw, tapsLayerH_ = lh;
    }
    // Layer rows stretched to the target's width, two at a time: consecutive target rows share them.
    stretched_.resize(static_cast<size_t>(w) * 2);
    uint32_t* upper = stretched_.data();
    uint32_t* lower = upper + w;
    int upperRow = -1, lowerRow = -1;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    for (int y = 0; y < h; ++y) {
        const int top = rows_[y * 3], bottom = rows_[y * 3 + 1];
        if (top != upperRow) {
            if (top == lowerRow) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                stretchRow(top, lw, w, upper);
                upperRow = top;
            }
        }
        if (bottom != lowerRow) {
            stretchRow(bottom, lw, w, lower);
            lowerRow = bottom;
        }
        auto* dst =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        blendRow(upper, lower, static_cast<uint32_t>(rows_[y * 3 + 2]), dst, w);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

} // namespace engine
