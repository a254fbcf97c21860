#pragma once
// Draws shapes, images and full-screen passes in screen pixels (y down) on a RenderDevice, in call order:
// what is drawn later lies on top. The caller maps world to screen. Everything goes through
// SDL_RenderGeometry with reused buffers, so steady-state drawing does not allocate.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/DrawTransform.h"
#include "platform/render/Mesh.h"
#include "platform/render/ScreenLayerCompositor.h"
#include "platform/render/Shape.h"
#include "platform/render/Tessellator.h"

#include <memory>
#include <vector>

namespace engine {

class RenderDevice;
class Texture;

// How an image is drawn: a quad of `size` centred on its local origin, placed by `transform`.
struct ImageDraw {
    DrawTransform transform;
    // Local size before the transform's scale; zero takes the size of the source rectangle.
    Vector2 size{};
    // Source rectangle in texture pixels; a zero width or height means the whole texture.
    float srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    // Multiplies the texels; its alpha is the image's opacity.
    Color tint = Color::white();
};

class Painter {
public:
    // Blend: the renderer inverts with a composed blend mode. ReadBack: the pixels under the mask are read,
    // inverted and written back, for renderers without composed blend modes. Auto picks per renderer.
    enum class NegateMethod { Auto, Blend, ReadBack };

    explicit Painter(RenderDevice& device);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void draw(const Shape& shape, const DrawTransform& xf = {});
    void drawImage(const Texture& texture, const ImageDraw& d);
    // Submits prepared triangles as they are, with a texture or none.
    void drawMesh(const Mesh& mesh, const Texture* texture = nullptr);

    // Lays a colour over the whole current target; its alpha is the strength (a fade to black at 50 % is
    // fillScreen({0, 0, 0, 0.5f})).
    void fillScreen(Color c);
    // Lays a texture stretched over the whole current target with the given opacity: a cross-fade from what
    // is drawn to the texture as alpha runs from 0 to 1.
    void drawScreenTexture(const Texture& texture, float alpha, Color tint = Color::white());
    // A region of a texture, [u0, u1] x [v0, v1] in its 0..1 coordinates, stretched over the whole target;
    // the tint's alpha is the opacity (a frame of a sheet laid over the image).
    void drawScreenRegion(const Texture& texture, float u0, float v0, float u1, float v1, Color tint);

    // Between beginScreenLayers() and flushScreenLayers(), what fillScreen, drawScreenTexture and
    // drawScreenRegion lay over one target is held, then laid down together: through one quarter-size layer
    // and a single full-size pass when every texture fits it (ScreenLayerCompositor), else one pass each.
    // Drawing anything else on that target, or sampling it, lays the held ones first, so the picture is the
    // same as drawing each at once. A fully opaque colour drops those held beneath it. Outside, each is
    // drawn at once.
    void beginScreenLayers();
    void flushScreenLayers();
    // Lays what is held now and goes on holding (before a target that layers may be held for goes away).
    void layHeldLayers();
    // Off: held layers are laid one full-size pass each (to compare the two).
    void setComposeScreenLayers(bool on) { composeLayers_ = on; }

    // Inverts the colours already drawn under the shape (its outline is ignored). Strength 0 leaves them,
    // 1 inverts fully, between mixes the two. Alpha is kept.
    void negate(const Shape& mask, const DrawTransform& xf, float strength = 1.0f);
    // The same, with a mask texture stretched over the whole target: white where the image is to invert,
    // black (or transparent black) where not; grey inverts partly.
    void negateMask(const Texture& mask, float strength = 1.0f);
    // The same over part of the mask only, [u0, u1] x [v0, v1] in the mask's 0..1 coordinates (v down) and
    // the matching part of the target: a mask that is mostly empty costs only the area it covers.
    void negateMask(const Texture& mask, float strength, float u0, float v0, float u1, float v1);
    void setNegateMethod(NegateMethod m) { negateMethod_ = m; }
    // The method in use: Blend or ReadBack.
    NegateMethod negateMethod() const;

    // SDL geometry submissions since the last reset, and full-size layers laid over a target (fillScreen,
    // drawScreenTexture, drawScreenRegion, and each composed layer: one for all it holds).
    int drawCalls() const { return drawCalls_; }
    int screenPasses() const { return screenPasses_; }
    void resetStats() { drawCalls_ = screenPasses_ = 0; }
    Tessellator& tessellator() { return tess_; }

    // The bounding box, in target pixels, of everything submitted since resetDrawnBounds(); false when
    // nothing was (a pass that builds a mask learns where the mask has content).
    void resetDrawnBounds();
    bool drawnBounds(float& x0, float& y0, float& x1, float& y1) const;

private:
    struct ReadBack;
    void submit(const Mesh& mesh, const Texture* texture);
    void negateMesh(Mesh& mesh, const Texture* texture, float strength);
    void negateByReadBack(const Mesh& mesh, const Texture* texture);
    void screenQuad(const Texture* texture, Color tint, float u0 = 0, float v0 = 0, float u1 = 1,
                    float v1 = 1);
    void layScreen(const Texture* texture, Color tint, float u0, float v0, float u1, float v1);
    bool layersHeldFor(const Texture* drawnTexture) const;

    RenderDevice& device_;
    Tessellator tess_;
    Mesh mesh_;
    Mesh layerMesh_;
    std::vector<Vertex> centred_;
    NegateMethod negateMethod_ = NegateMethod::Auto;
    int drawCalls_ = 0;
    int screenPasses_ = 0;
    float boundsX0_ = 0, boundsY0_ = 0, boundsX1_ = -1, boundsY1_ = -1;
    std::unique_ptr<ReadBack> readBack_;
    ScreenLayerCompositor compositor_;
    std::vector<ScreenLayerCompositor::Layer> layers_; // held for layerTarget_
    const Texture* layerTarget_ = nullptr;             // null: the screen
    bool holdLayers_ = false;
    bool layingLayers_ = false;
    bool composeLayers_ = true;
};

} // namespace engine
