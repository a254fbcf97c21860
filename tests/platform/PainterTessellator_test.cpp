// Triangles of the drawing layer, checked without a renderer: ear clipping covers exactly the polygon, curves
// take segments by size, and outlines and lines stay where they should.
#include "platform/math/Mathf.h"
#include "platform/render/Tessellator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

float polygonArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i)
        a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return std::fabs(a) * 0.5f;
}

// Sum of triangle areas, and whether every triangle has the same winding (no folded-over triangles).
float meshArea(const Mesh& m, bool& consistent) {
    float total = 0;
    int sign = 0;
    consistent = true;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &c = m.vertices[m.indices[i + 2]];
        float cr = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(cr) > 1e-4f) {
            int s = cr > 0 ? 1 : -1;
            if (sign == 0)
                sign = s;
            else if (s != sign)
                consistent = false;
        }
        total += std::fabs(cr) * 0.5f;
    }
    return total;
}

} // namespace

TEST(PainterTessellator, EarClippingCoversConcavePolygonsExactly) {
    std::vector<Vector2> comb{{0, 0},   {50, 0},  {50, 30}, {40, 30}, {40, 10}, {30, 10},
                              {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    std::vector<Vector2> combReversed(comb.rbegin(), comb.rend());
    std::vector<Vector2> arrow{{0, 10}, {30, 10}, {30, 0}, {50, 20}, {30, 40}, {30, 30}, {0, 30}};
    // Collinear points along an edge must not break the clipping.
    std::vector<Vector2> flatEdge{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 30}, {15, 10}, {0, 30}};
    std::vector<Vector2> hexagon;
    for (int i = 0; i < 6; ++i)
        hexagon.push_back({std::cos(i * 1.0472f) * 20, std::sin(i * 1.0472f) * 20});
    for (const auto* poly : {&comb, &combReversed, &arrow, &flatEdge, &hexagon}) {
        Tessellator tess;
        Mesh m;
        tess.append(Shape::polygon(*poly), DrawTransform::at({100, 100}, 33), m);
        bool consistent = false;
        EXPECT_NEAR(meshArea(m, consistent), polygonArea(*poly), 0.05f);
        EXPECT_TRUE(consistent);
        EXPECT_EQ(m.triangleCount(), static_cast<int>(poly->size()) - 2);
    }
}

TEST(PainterTessellator, StarsAndRingsHaveTheirExactArea) {
    Tessellator tess;
    Mesh m;
    tess.append(Shape::star(5, 10, 25), DrawTransform::at({0, 0}, 17, {2, 2}), m);
    bool consistent = false;
    // Ten triangles from the centre, each spanning 36 degrees between the outer and inner radius.
    float star = 10 * 0.5f * 50 * 20 * std::sin(36 * Mathf::Deg2Rad);
    EXPECT_NEAR(meshArea(m, consistent), star, 0.5f);
    EXPECT_TRUE(consistent);

    m.clear();
    tess.append(Shape::ring(30, 20), DrawTransform{}, m);
    EXPECT_NEAR(meshArea(m, consistent), Mathf::PI * (900 - 400), 0.01f * Mathf::PI * 500);
}

TEST(PainterTessellator, CurvesTakeSegmentsBySize) {
    EXPECT_EQ(Tessellator::segmentsFor(0.1f), Tessellator::kMinSegments);
    EXPECT_LT(Tessellator::segmentsFor(5), Tessellator::segmentsFor(50));
    EXPECT_EQ(Tessellator::segmentsFor(1e6f), Tessellator::kMaxSegments);
    EXPECT_EQ(Tessellator::segmentsFor(37) % 4, 0);
    // The chord error at the chosen count stays within tolerance.
    for (float r : {3.0f, 12.0f, 80.0f, 400.0f}) {
        int n = Tessellator::segmentsFor(r);
        EXPECT_LE(r * (1 - std::cos(Mathf::PI / n)), Tessellator::kTolerance + 1e-4f) << r;
    }
    // Scale counts, not the local radius: a small circle drawn big is smooth.
    Tessellator tess;
    Mesh small, big;
    tess.append(Shape::circle(5), DrawTransform{}, small);
    tess.append(Shape::circle(5), DrawTransform::at({0, 0}, 0, {10, 10}), big);
    EXPECT_GT(big.vertices.size(), small.vertices.size());
}

TEST(PainterTessellator, LinesAndOutlinesHaveTheirWidth) {
    Tessellator tess;
    Mesh m;
    // An L-shaped strip 4 wide: two 40-long arms plus the mitred corner square, minus the overlap.
    tess.append(Shape::line({{0, 0}, {40, 0}, {40, 40}}, 4), DrawTransform{}, m);
    bool consistent = false;
    EXPECT_NEAR(meshArea(m, consistent), 40 * 4 + 40 * 4, 0.1f);
    // A closed square outline, 2 wide, centred on a 20 x 20 boundary: 22^2 - 18^2.
    m.clear();
    tess.append(Shape::rectangle(20, 20).noFill().outline(Color::black(), 2), DrawTransform{}, m);
    EXPECT_NEAR(meshArea(m, consistent), 22 * 22 - 18 * 18, 0.1f);
    // A needle-sharp corner is bevelled instead of shooting out a long spike.
    m.clear();
    tess.append(Shape::line({{0, 0}, {100, 0}, {0, 4}}, 4), DrawTransform{}, m);
    float maxX = 0;
    for (const Vertex& v : m.vertices)
        maxX = std::max(maxX, v.x);
    EXPECT_LT(maxX, 100 + 4 * Tessellator::kMiterLimit);
    // Degenerate input draws nothing rather than garbage.
    m.clear();
    tess.append(Shape::line({{5, 5}, {5, 5}}, 3), DrawTransform{}, m);
    tess.append(Shape::polygon({{0, 0}, {1, 1}}), DrawTransform{}, m);
    EXPECT_TRUE(m.empty());
}
