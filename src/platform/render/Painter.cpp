/*
 * Turns shapes, images and full-screen passes into triangles and sends them to SDL through submit,
 * which also counts draw calls and grows the drawn bounds. Full-screen layers can be held between
 * beginScreenLayers and flushScreenLayers; they are laid early when a draw would land on their
 * target or sample it. Negation puts its strength into the vertex colours, then either uses a
 * custom blend or reads the pixels back and inverts them on the CPU. Scratch meshes are shared
 * between calls, so one has to be submitted before the next is built.
 */
#include "platform/render/Painter.h"

#include "platform/math/Mathf.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace engine {

// submit passes Vertex arrays to SDL by a pointer cast, so size and member offsets have to match
// exactly.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

// dst' = s * (1 - dst) + dst * (1 - s) for a source grey s: s = 1 is the plain inversion (1 - dst), s = 0
// keeps dst, and coverage below 1 mixes the two. Alpha stays as it was.
SDL_BlendMode negateBlendMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

uint8_t grey(float strength) {
    // Adding 0.5 rounds to the nearest byte: strength 0.5 becomes 128, not 127.
    return static_cast<uint8_t>(Mathf::Clamp01(strength) * 255.0f + 0.5f);
}

} // namespace

// Scratch for the read-back negation; textures only grow, so repeated masks do not allocate.
struct Painter::ReadBack {
    Texture coverage; // the mask drawn alone, to learn which pixels it covers
    Texture upload;   // the inverted pixels on their way back
    Mesh shifted;
    std::vector<uint8_t> cover, pixels;
};

Painter::Painter(RenderDevice& device) : device_(device), compositor_(device) {}

Painter::~Painter() = default;

void Painter::submit(const Mesh& mesh, const Texture* texture) {
    SDL_Renderer* r = device_.renderer();
    if (!r || mesh.empty()) return;
    // Held layers were asked for earlier, so they have to reach the target before this draw or
    // they would cover it.
    if (layersHeldFor(texture)) layHeldLayers();
    // Points at the caller's mesh unless the software path swaps in a shifted copy; the caller's
    // vertices are not changed.
    const std::vector<Vertex>* verts = &mesh.vertices;
    if (device_.isSoftware()) {
        // The software rasteriser drops the fraction of each coordinate, where GL covers the pixels whose
        // centres lie inside. Half a pixel more makes the two cover the same pixels.
        centred_.assign(mesh.vertices.begin(), mesh.vertices.end());
        for (Vertex& v : centred_) {
            v.x += 0.5f;
            v.y += 0.5f;
        }
        verts = &centred_;
    }
    // Bounds use the unshifted vertices, so both kinds of renderer report the same area. A maximum
    // below the minimum marks empty bounds, and the first vertex then sets both ends.
    for (const Vertex& v : mesh.vertices) {
        if (boundsX1_ < boundsX0_) {
            boundsX0_ = boundsX1_ = v.x;
            boundsY0_ = boundsY1_ = v.y;
            continue;
        }
        boundsX0_ = std::min(boundsX0_, v.x);
        boundsX1_ = std::max(boundsX1_, v.x);
        boundsY0_ = std::min(boundsY0_, v.y);
        boundsY1_ = std::max(boundsY1_, v.y);
    }
    SDL_RenderGeometry(r, texture ? texture->sdl() : nullptr,
                       reinterpret_cast<const SDL_Vertex*>(verts->data()), static_cast<int>(verts->size()),
                       mesh.indices.data(), static_cast<int>(mesh.indices.size()));
    ++drawCalls_;
}

void Painter::draw(const Shape& shape, const DrawTransform& xf) {
    mesh_.clear();
    tess_.append(shape, xf, mesh_);
    submit(mesh_, nullptr);
}

void Painter::drawMesh(const Mesh& mesh, const Texture* texture) {
    submit(mesh, texture);
}

void Painter::drawImage(const Texture& texture, const ImageDraw& d) {
    if (!texture.valid()) return;
    float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    // A source width or height of zero or less means the whole texture on that axis, and the
    // offset on that axis is then ignored. A missing draw size falls back to the source size, one
    // texel to a pixel before the transform.
    float sw = d.srcW > 0 ? d.srcW : tw, sh = d.srcH > 0 ? d.srcH : th;
    float sx = d.srcW > 0 ? d.srcX : 0, sy = d.srcH > 0 ? d.srcY : 0;
    Vector2 size{d.size.x > 0 ? d.size.x : sw, d.size.y > 0 ? d.size.y : sh};
    mesh_.clear();
    // Source pixels become fractions of the texture: srcX 64 and srcW 64 in a texture 256 wide
    // give u from 0.25 to 0.5.
    tess_.appendQuad(d.transform, size, sx / tw, sy / th, (sx + sw) / tw, (sy + sh) / th, d.tint, mesh_);
    submit(mesh_, &texture);
}

void Painter::screenQuad(const Texture* texture, Color tint, float u0, float v0, float u1, float v1) {
    float w = static_cast<float>(device_.targetWidth()), h = static_cast<float>(device_.targetHeight());
    // Its own mesh: held layers are laid from inside other draws, whose mesh is built already.
    ++screenPasses_;
    Mesh& m = layingLayers_ ? layerMesh_ : mesh_;
    m.clear();
    tess_.appendQuad(DrawTransform::at({w * 0.5f, h * 0.5f}), {w, h}, u0, v0, u1, v1, tint, m);
    submit(m, texture);
}

void Painter::fillScreen(Color c) {
    if (c.a <= 0) return;
    layScreen(nullptr, c, 0, 0, 1, 1);
}

void Painter::drawScreenTexture(const Texture& texture, float alpha, Color tint) {
    if (!texture.valid() || alpha <= 0) return;
    layScreen(&texture, tint.withAlpha(tint.a * Mathf::Clamp01(alpha)), 0, 0, 1, 1);
}

void Painter::drawScreenRegion(const Texture& texture, float u0, float v0, float u1, float v1, Color tint) {
    if (!texture.valid() || tint.a <= 0) return;
    layScreen(&texture, tint, u0, v0, u1, v1);
}

void Painter::layScreen(const Texture* texture, Color tint, float u0, float v0, float u1, float v1) {
    // Outside a begin/flush pair the layer is drawn at once; inside one it is only queued, and
    // later draws decide when it has to be laid.
    if (!holdLayers_) {
        screenQuad(texture, tint, u0, v0, u1, v1);
        return;
    }
    // Held layers belong to one target; a texture held for a layer must be drawn before it is sampled.
    if (!layers_.empty() && (device_.target() != layerTarget_ || (texture && texture == layerTarget_)))
        layHeldLayers();
    // An opaque colour hides whatever lies under it.
    if (!texture && tint.a >= 1) layers_.clear();
    layerTarget_ = device_.target();
    // Only the pointer to the texture is kept, so the texture has to stay alive and keep its
    // contents until the layers are laid.
    layers_.push_back({texture, u0, v0, u1, v1, tint});
}

// Tells whether the held layers must be laid before a draw: either the draw goes to their target,
// or it samples the texture they belong to. Draws between unrelated targets leave them waiting.
// While layers are being laid the answer is false, so their own submits don't start the process
// again.
bool Painter::layersHeldFor(const Texture* drawnTexture) const {
    if (layers_.empty() || layingLayers_) return false;
    if (device_.target() == layerTarget_) return true;
    return drawnTexture && drawnTexture == layerTarget_;
}

void Painter::beginScreenLayers() {
    holdLayers_ = true;
}

// Has to follow beginScreenLayers before the frame is used; layers that no later draw forced out
// are laid here, and further ones are drawn directly.
void Painter::flushScreenLayers() {
    layHeldLayers();
    holdLayers_ = false;
}

void Painter::layHeldLayers() {
    if (layers_.empty() || layingLayers_) return;
    layingLayers_ = true;
    // The layers may belong to another target than the current one, so the device is moved there
    // and moved back afterwards; a null target is the screen.
    const Texture* current = device_.target();
    if (current != layerTarget_) {
        if (layerTarget_)
            device_.setTarget(*layerTarget_);
        else
            device_.resetTarget();
    }
    // Composing lays the whole stack as one screen pass; when it is turned off, not possible or
    // fails, the layers are drawn one by one in the order they were held. Three composed layers
    // count as one screen pass and four draw calls, against three passes drawn singly.
    if (composeLayers_ && compositor_.canCompose(layers_) && compositor_.compose(layers_)) {
        ++screenPasses_;
        drawCalls_ += static_cast<int>(layers_.size()) + 1;
    } else {
        for (const ScreenLayerCompositor::Layer& l : layers_)
            screenQuad(l.texture, l.tint, l.u0, l.v0, l.u1, l.v1);
    }
    // The draw that triggered this is still under way and expects the target it started with.
    if (current != layerTarget_) {
        if (current)
            device_.setTarget(*current);
        else
            device_.resetTarget();
    }
    // Cleared only after laying, since the loop above reads the list.
    layers_.clear();
    layingLayers_ = false;
}

Painter::NegateMethod Painter::negateMethod() const {
    // A method chosen explicitly wins; Auto picks the blend where the device supports custom
    // blending.
    if (negateMethod_ != NegateMethod::Auto) return negateMethod_;
    return device_.supportsCustomBlend() ? NegateMethod::Blend : NegateMethod::ReadBack;
}

void Painter::negate(const Shape& mask, const DrawTransform& xf, float strength) {
    if (strength <= 0) return;
    // The shape's own colours don't matter here, because negateMesh overwrites them with the
    // strength.
    mesh_.clear();
    tess_.append(mask, xf, mesh_, false);
    negateMesh(mesh_, nullptr, strength);
}

void Painter::negateMask(const Texture& mask, float strength) {
    if (!mask.valid() || strength <= 0) return;
    float w = static_cast<float>(device_.targetWidth()), h = static_cast<float>(device_.targetHeight());
    mesh_.clear();
    tess_.appendQuad(DrawTransform::at({w * 0.5f, h * 0.5f}), {w, h}, 0, 0, 1, 1, Color::white(), mesh_);
    negateMesh(mesh_, &mask, strength);
}

// Negates only a part of the mask, placed over the same part of the target, so the pixels inside
// match what the full-screen version would give.
void Painter::negateMask(const Texture& mask, float strength, float u0, float v0, float u1, float v1) {
    u0 = Mathf::Clamp01(u0);
    v0 = Mathf::Clamp01(v0);
    u1 = Mathf::Clamp01(u1);
    v1 = Mathf::Clamp01(v1);
    // Checked after clamping: u from 1.2 to 1.5 collapses to 1..1 and draws nothing, as does an
    // inverted rectangle.
    if (!mask.valid() || strength <= 0 || u1 <= u0 || v1 <= v0) return;
    float w = static_cast<float>(device_.targetWidth()), h = static_cast<float>(device_.targetHeight());
    // On a 1000 x 500 target, u 0.25..0.75 and v 0..0.5 make a 500 x 250 quad centred at (500,
    // 125).
    Vector2 size{(u1 - u0) * w, (v1 - v0) * h};
    mesh_.clear();
    tess_.appendQuad(DrawTransform::at({(u0 + u1) * 0.5f * w, (v0 + v1) * 0.5f * h}), size, u0, v0, u1, v1,
                     Color::white(), mesh_);
    negateMesh(mesh_, &mask, strength);
}

void Painter::resetDrawnBounds() {
    // A maximum of -1 under a minimum of 0 is the empty state that submit and drawnBounds test
    // for.
    boundsX0_ = boundsY0_ = 0;
    boundsX1_ = boundsY1_ = -1;
}

bool Painter::drawnBounds(float& x0, float& y0, float& x1, float& y1) const {
    // With nothing drawn since the reset the output arguments are left as they were.
    if (boundsX1_ < boundsX0_) return false;
    x0 = boundsX0_;
    y0 = boundsY0_;
    x1 = boundsX1_;
    y1 = boundsY1_;
    return true;
}

// Overwrites the colours of the mesh it is given, so callers pass the scratch mesh. That mesh
// survives the laying of held layers because those are built in a mesh of their own.
void Painter::negateMesh(Mesh& mesh, const Texture* texture, float strength) {
    SDL_Renderer* r = device_.renderer();
    if (!r || mesh.empty()) return;
    if (layersHeldFor(texture)) layHeldLayers(); // the read-back must see them
    // The strength rides in the vertex colour, so the masked source colour is coverage x strength either way.
    uint8_t s = grey(strength);
    for (Vertex& v : mesh.vertices) {
        v.r = v.g = v.b = s;
        v.a = 255;
    }
    if (negateMethod() == NegateMethod::ReadBack) {
        negateByReadBack(mesh, texture);
        return;
    }
    // SDL takes the blend mode from the texture when there is one and from the renderer otherwise.
    // Either is put back to normal blending, or later draws would go on inverting.
    if (texture) {
        SDL_SetTextureBlendMode(texture->sdl(), negateBlendMode());
        submit(mesh, texture);
        SDL_SetTextureBlendMode(texture->sdl(), SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(r, negateBlendMode());
        submit(mesh, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }
}

// Inverts without custom blending: draws the mask into its own target, reads back both the mask
// and the image beneath it, combines them on the CPU and copies the result over the image. Only
// the mesh's bounding box is processed, to limit the slow reads.
void Painter::negateByReadBack(const Mesh& mesh, const Texture* texture) {
    SDL_Renderer* r = device_.renderer();
    int tw = device_.targetWidth(), th = device_.targetHeight();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vertex& v : mesh.vertices) {
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
    }
    // Rounded outwards so partly covered edge pixels are included, then clipped to the target:
    // 10.3..20.6 becomes 10..21, a box 11 wide.
    int x0 = std::max(0, static_cast<int>(std::floor(minX))),
        y0 = std::max(0, static_cast<int>(std::floor(minY)));
    int x1 = std::min(tw, static_cast<int>(std::ceil(maxX))),
        y1 = std::min(th, static_cast<int>(std::ceil(maxY)));
    int bw = x1 - x0, bh = y1 - y0;
    if (bw <= 0 || bh <= 0) return;

    if (!readBack_) readBack_ = std::make_unique<ReadBack>();
    ReadBack& rb = *readBack_;
    // Each side grows on its own: after a 100 x 40 box, one of 60 x 80 makes the textures 100 x
    // 80, and both boxes then fit.
    if (!rb.coverage.valid() || rb.coverage.width() < bw || rb.coverage.height() < bh) {
        rb.coverage =
            device_.createTarget(std::max(bw, rb.coverage.width()), std::max(bh, rb.coverage.height()));
        rb.upload = device_.createStreamingTexture(rb.coverage.width(), rb.coverage.height());
        rb.upload.setSmooth(false);
        if (!rb.coverage.valid() || !rb.upload.valid()) return;
    }

    // Draw the mask alone, unblended, so each covered pixel holds exactly the source colour the blend would
    // see.
    rb.shifted.vertices.assign(mesh.vertices.begin(), mesh.vertices.end());
    rb.shifted.indices.assign(mesh.indices.begin(), mesh.indices.end());
    for (Vertex& v : rb.shifted.vertices) {
        // Moves the box to the origin, as the coverage target may be no larger than the box
        // itself.
        v.x -= static_cast<float>(x0);
        v.y -= static_cast<float>(y0);
    }
    const Texture* previous = device_.target();
    device_.setTarget(rb.coverage);
    // Pixels the mask misses have to read as zero, which the arithmetic below turns into no
    // change.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    if (texture) {
        SDL_SetTextureBlendMode(texture->sdl(), SDL_BLENDMODE_NONE);
        submit(rb.shifted, texture);
        SDL_SetTextureBlendMode(texture->sdl(), SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        submit(rb.shifted, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }
    size_t bytes = static_cast<size_t>(bw) * bh * 4;
    rb.cover.resize(bytes);
    rb.pixels.resize(bytes);
    bool ok = device_.readPixels(0, 0, bw, bh, rb.cover.data());
    // Restored before the result is checked, so a failed read still leaves the caller's target in
    // place, and the second read takes its pixels from the image rather than the mask.
    if (previous)
        device_.setTarget(*previous);
    else
        device_.resetTarget();
    if (!ok || !device_.readPixels(x0, y0, bw, bh, rb.pixels.data())) return;

    // Same arithmetic as the blend unit: 8-bit source and destination, rounded.
    for (size_t i = 0; i < bytes; i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            // With full coverage, 255, a value of 200 becomes 55; with coverage 128 it becomes
            // 127; with 0 it stays 200. Adding 127 before the division rounds to nearest, and
            // alpha is left as read.
            int sc = rb.cover[i + c], d = rb.pixels[i + c];
            rb.pixels[i + c] = static_cast<uint8_t>((sc * (255 - d) + d * (255 - sc) + 127) / 255);
        }
    }
    SDL_Rect area{0, 0, bw, bh}, dst{x0, y0, bw, bh};
    SDL_UpdateTexture(rb.upload.sdl(), &area, rb.pixels.data(), bw * 4);
    // The result already contains the old image, so it replaces the pixels instead of being
    // blended with them. Only the corner of the texture that was just filled is copied, since the
    // rest may hold an earlier, larger mask.
    SDL_SetTextureBlendMode(rb.upload.sdl(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, rb.upload.sdl(), &area, &dst);
}

} // namespace engine
