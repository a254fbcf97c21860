#pragma once
// Turns shapes and image quads into triangles in screen space. Pure arithmetic, no renderer, so meshes can be
// checked in tests and built ahead of time in benchmarks. Keeps its scratch buffers and circle tables, so
// a long-lived tessellator stops allocating once it has seen its largest shape.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/DrawTransform.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shape.h"

#include <vector>

namespace engine {

class Tessellator {
public:
    // Curves stay within this many pixels of the true outline.
    static constexpr float kTolerance = 0.25f;
    static constexpr int kMinSegments = 8;
    static constexpr int kMaxSegments = 256;
    // Outline corners sharper than this (miter length over half width) are bevelled.
    static constexpr float kMiterLimit = 4.0f;

    // Appends the shape's fill, then its outline (unless `withOutline` is false), placed by `xf`.
    void append(const Shape& shape, const DrawTransform& xf, Mesh& out, bool withOutline = true);
    // Appends a quad of `size` centred on the local origin, textured with the uv rectangle and tinted.
    void appendQuad(const DrawTransform& xf, Vector2 size, float u0, float v0, float u1, float v1, Color tint,
                    Mesh& out) const;

    // Segments of a full circle of the given on-screen radius, so that the chord error stays below tolerance.
    static int segmentsFor(float radiusPixels);
    // Triangulates a simple polygon (either winding, concave allowed) by ear clipping; appends indices into
    // `corners`, offset by `base`.
    void triangulate(const std::vector<Vector2>& corners, int base, std::vector<int>& out);
    static bool isConvex(const std::vector<Vector2>& corners);

private:
    struct Placement;
    const std::vector<Vector2>& unitCircle(int segments);
    void ellipseBoundary(float rx, float ry, int segments, std::vector<Vector2>& out);
    void roundedRectBoundary(float w, float h, float r, float scale, std::vector<Vector2>& out);
    void stroke(const std::vector<Vector2>& pts, bool closed, float halfWidth, const Placement& pl,
                bool useFill, Mesh& out);

    std::vector<std::vector<Vector2>> circles_;
    std::vector<Vector2> outer_, inner_, clean_, joints_;
    std::vector<int> ear_;
};

} // namespace engine
