/*
 * Turns shapes and quads into vertices and triangle indices appended to a mesh. append() builds a
 * boundary in local space, y down, then fills it and strokes its outline; a line goes straight to
 * stroke(). Placement maps each local point to the screen and picks its colour, so shapes are
 * worked out before rotation and scale. The scratch vectors are shared by the calls on one
 * tessellator and overwritten each time, so an instance must not be used from two threads at once.
 */
#include "platform/render/Tessellator.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Adding a half rounds to the nearest byte: 0.5 becomes 127.5 + 0.5, so 128. Clamping first keeps
// the cast within range.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}

} // namespace

// The local-to-screen map and the colour rule of one draw.
struct Tessellator::Placement {
    float m00, m01, m10, m11; // rotate * scale * flip
    Vector2 pivot, position;
    // Null for textured quads, which may then use map() but neither fillAt() nor fitGradient().
    const Shape* shape;
    Vector2 gradDir{1, 0};
    float gradMin = 0, gradInvRange = 0;

    Placement(const DrawTransform& xf, const Shape* s) : pivot(xf.pivot), position(xf.position), shape(s) {
        float a = xf.rotation * Mathf::Deg2Rad;
        float c = std::cos(a), sn = std::sin(a);
        float sx = xf.scale.x * (xf.flipX ? -1.0f : 1.0f);
        float sy = xf.scale.y * (xf.flipY ? -1.0f : 1.0f);
        // y grows downwards, so a counter-clockwise turn as seen is a clockwise one in the maths sense.
        m00 = c * sx;
        m01 = sn * sy;
        m10 = -sn * sx;
        m11 = c * sy;
    }
    // Flip, scale and rotation act around the pivot, which itself lands on `position`. At 90
    // degrees with scale 1, the local offset (1, 0) becomes (0, -1), which points up the screen.
    Vector2 map(Vector2 p) const {
        Vector2 q = p - pivot;
        return {position.x + m00 * q.x + m01 * q.y, position.y + m10 * q.x + m11 * q.y};
    }
    // The longer of the two transformed axes, so that a stretched curve gets enough segments for
    // its most enlarged direction.
    float maxScale() const {
        return std::max(std::sqrt(m00 * m00 + m10 * m10), std::sqrt(m01 * m01 + m11 * m11));
    }
    // Spreads the gradient over the extent of the given local points.
    void fitGradient(const std::vector<Vector2>& pts) {
        if (!shape->hasGradient || pts.empty()) return;
        float a = shape->gradientAngle * Mathf::Deg2Rad;
        gradDir = {std::cos(a), -std::sin(a)};
        float lo = 1e30f, hi = -1e30f;
        for (Vector2 p : pts) {
            float d = Vector2::Dot(p, gradDir);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        gradMin = lo;
        // Points with no extent along the gradient would divide by zero; an inverse of 0 gives
        // them all t = 0, the starting colour.
        gradInvRange = hi - lo > 1e-6f ? 1.0f / (hi - lo) : 0.0f;
    }
    // Needs fitGradient() first, since t is measured from the extent found there.
    Color fillAt(Vector2 local) const {
        if (!shape->hasGradient) return shape->fillColor;
        float t = (Vector2::Dot(local, gradDir) - gradMin) * gradInvRange;
        return Color::Lerp(shape->gradientFrom, shape->gradientTo, t);
    }
    void emit(Vector2 local, Color c, Mesh& out) const {
        Vector2 p = map(local);
        out.vertices.push_back(Vertex{p.x, p.y, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a), 0, 0});
    }
};

int Tessellator::segmentsFor(float radiusPixels) {
    // Written as a negation so that NaN also lands here. Tiny radii must not reach the acos below,
    // where its argument could drop under -1.
    if (!(radiusPixels > kTolerance)) return kMinSegments;
    // A chord spanning `step` strays from the arc by r * (1 - cos(step / 2)); this solves for the
    // step where that equals the tolerance. A radius of 100 gives about 0.141 radians, so 45
    // segments, rounded up to 48.
    float step = 2.0f * std::acos(1.0f - kTolerance / radiusPixels);
    int n = static_cast<int>(std::ceil(2.0f * Mathf::PI / step));
    // A multiple of four lets rounded corners take their quarter arcs from the same table.
    n = (n + 3) / 4 * 4;
    return std::clamp(n, kMinSegments, kMaxSegments);
}

// Circle tables are indexed by segment count and filled on first use. A larger count resizes
// circles_ and may move the tables, so the returned reference holds only until the next call.
// Points start at the right and run counter-clockwise as seen on screen.
const std::vector<Vector2>& Tessellator::unitCircle(int segments) {
    if (static_cast<int>(circles_.size()) <= segments) circles_.resize(segments + 1);
    std::vector<Vector2>& c = circles_[segments];
    if (c.empty()) {
        c.reserve(segments);
        for (int i = 0; i < segments; ++i) {
            float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
            c.push_back({std::cos(a), -std::sin(a)});
        }
    }
    return c;
}

void Tessellator::ellipseBoundary(float rx, float ry, int segments, std::vector<Vector2>& out) {
    out.clear();
    for (Vector2 u : unitCircle(segments))
        out.push_back({u.x * rx, u.y * ry});
}

// Takes full side lengths, unlike ellipseBoundary(), which takes half-axes. The sides must not be
// negative, because the clamp needs an upper bound of at least 0.
void Tessellator::roundedRectBoundary(float w, float h, float r, float scale, std::vector<Vector2>& out) {
    out.clear();
    float hw = w * 0.5f, hh = h * 0.5f;
    r = std::clamp(r, 0.0f, std::min(hw, hh));
    if (r <= 0) {
        out.insert(out.end(), {{hw, -hh}, {-hw, -hh}, {-hw, hh}, {hw, hh}});
        return;
    }
    int n = segmentsFor(r * scale);
    int quarter = n / 4;
    const std::vector<Vector2>& circle = unitCircle(n);
    const Vector2 centres[4] = {{hw - r, -hh + r}, {-hw + r, -hh + r}, {-hw + r, hh - r}, {hw - r, hh - r}};
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of each quarter arc are included, so the straight sides appear between one
        // corner's last point and the next one's first. With 48 segments each corner gives 13
        // points, 52 in all; the modulo brings the last corner's index 48 back to 0.
        for (int i = 0; i <= quarter; ++i) {
            Vector2 u = circle[(corner * quarter + i) % n];
            out.push_back(centres[corner] + u * r);
        }
    }
}

// Compares the turn direction at each corner and reports false as soon as two disagree. It relies
// on the boundary not crossing itself.
bool Tessellator::isConvex(const std::vector<Vector2>& pts) {
    size_t n = pts.size();
    if (n < 4) return true;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        float c = cross(pts[(i + 1) % n] - pts[i], pts[(i + 2) % n] - pts[(i + 1) % n]);
        // Nearly straight corners and repeated points have no reliable turn direction, so they do
        // not count.
        if (std::fabs(c) < 1e-6f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

// Cuts off one corner at a time until three remain, which gives n - 2 triangles for n corners.
// Fewer than three corners append nothing. ear_ holds the indices of the corners still left.
void Tessellator::triangulate(const std::vector<Vector2>& p, int base, std::vector<int>& out) {
    int n = static_cast<int>(p.size());
    if (n < 3) return;
    float area = 0;
    for (int i = 0; i < n; ++i)
        area += cross(p[i], p[(i + 1) % n]);
    ear_.clear();
    // `area` is twice the signed area. Walking a negative one backwards makes convex corners have
    // a positive cross product, which both the ear test and inside() rely on.
    for (int i = 0; i < n; ++i)
        ear_.push_back(area >= 0 ? i : n - 1 - i);

    // Points on an edge count as inside, so an ear is refused when another corner touches it.
    auto inside = [&](Vector2 q, Vector2 a, Vector2 b, Vector2 c) {
        return cross(b - a, q - a) >= 0 && cross(c - b, q - b) >= 0 && cross(a - c, q - c) >= 0;
    };
    size_t k = 0;
    while (ear_.size() > 3) {
        size_t m = ear_.size();
        bool clipped = false;
        // k survives from one clip to the next, so the search resumes at the corner after the
        // removed one.
        for (size_t tries = 0; tries < m; ++tries, k = (k + 1) % m) {
            int ia = ear_[(k + m - 1) % m], ib = ear_[k], ic = ear_[(k + 1) % m];
            Vector2 a = p[ia], b = p[ib], c = p[ic];
            if (cross(b - a, c - b) <= 1e-9f) continue; // reflex or flat corner: not an ear
            bool empty = true;
            for (size_t j = 0; j < m && empty; ++j) {
                int iq = ear_[j];
                if (iq == ia || iq == ib || iq == ic) continue;
                Vector2 q = p[iq];
                // A polygon may visit the same position twice; such a copy of a triangle's corner
                // must not block the ear.
                if (q == a || q == b || q == c) continue;
                if (inside(q, a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.insert(out.end(), {base + ia, base + ib, base + ic});
            ear_.erase(ear_.begin() + static_cast<std::ptrdiff_t>(k));
            if (k >= ear_.size()) k = 0;
            clipped = true;
            break;
        }
        if (!clipped) {
            // Self-touching or degenerate input: cut a corner anyway so the loop always ends.
            out.insert(out.end(), {base + ear_[m - 1], base + ear_[0], base + ear_[1]});
            ear_.erase(ear_.begin());
            k = 0;
        }
    }
    out.insert(out.end(), {base + ear_[0], base + ear_[1], base + ear_[2]});
}

void Tessellator::stroke(const std::vector<Vector2>& in, bool closed, float hw, const Placement& pl,
                         bool useFill, Mesh& out) {
    // Repeated points have no direction; drop them first.
    clean_.clear();
    for (Vector2 p : in)
        if (clean_.empty() || (p - clean_.back()).sqrMagnitude() > 1e-8f) clean_.push_back(p);
    // A closed path that repeats its first point at the end would otherwise get a zero-length
    // closing segment.
    if (closed && clean_.size() > 1 && (clean_.front() - clean_.back()).sqrMagnitude() <= 1e-8f)
        clean_.pop_back();
    int n = static_cast<int>(clean_.size());
    if (n < 2 || hw <= 0) return;
    // Closing two points would only run back over the same segment.
    if (n == 2) closed = false;

    // Four points per joint: the +normal side arriving and leaving, then the -normal side arriving and
    // leaving. A mitred joint repeats its points; a bevelled one leaves a gap on its outer side filled by a
    // triangle.
    joints_.clear();
    auto dirOf = [&](int a, int b) { return (clean_[b] - clean_[a]).normalized(); };
    auto normalOf = [](Vector2 d) { return Vector2{-d.y, d.x}; };
    for (int i = 0; i < n; ++i) {
        Vector2 p = clean_[i];
        bool hasIn = closed || i > 0, hasOut = closed || i < n - 1;
        int prev = (i + n - 1) % n, next = (i + 1) % n;
        if (!hasIn || !hasOut) {
            // An open end has one direction to follow and is cut flat at the point, without
            // extending past it.
            Vector2 nn = normalOf(hasOut ? dirOf(i, next) : dirOf(prev, i)) * hw;
            joints_.insert(joints_.end(), {p + nn, p + nn, p - nn, p - nn});
            continue;
        }
        Vector2 d0 = dirOf(prev, i), d1 = dirOf(i, next);
        Vector2 n0 = normalOf(d0), n1 = normalOf(d1);
        Vector2 mid = (n0 + n1).normalized();
        float cosHalf = Vector2::Dot(mid, n1);
        // cosHalf is the cosine of half the turn, and the mitre reaches hw / cosHalf. A
        // right-angle turn gives 0.707 and a reach of 1.41 half widths; at 0.25 or less, a turn of
        // about 151 degrees or more, the corner is bevelled.
        if (cosHalf > 1.0f / kMiterLimit) {
            Vector2 m = mid * (hw / cosHalf);
            joints_.insert(joints_.end(), {p + m, p + m, p - m, p - m});
            continue;
        }
        // Sharp corner: bevel the outer side; the inner point is kept within the shorter neighbouring
        // segment.
        float shortest =
            std::min((clean_[i] - clean_[prev]).magnitude(), (clean_[next] - clean_[i]).magnitude());
        // With hw 1, cosHalf 0.1 and a shortest segment of 3, the reach of 10 is cut to sqrt(10),
        // about 3.16. The floor of 1e-3 avoids dividing by zero.
        float innerLen = std::min(hw / std::max(cosHalf, 1e-3f), std::sqrt(hw * hw + shortest * shortest));
        // Opposite normals cancel, leaving no middle direction. Since the cross product below is
        // then 0, the inner point goes back along the arriving segment.
        if (mid.sqrMagnitude() < 0.5f) mid = d0; // the line turns right back on itself
        // A positive cross product means the line turns towards its +normal side, so that side is
        // the inner one and the bevel goes on the other.
        bool plusInner = cross(d0, d1) > 0;
        Vector2 innerPt = p + mid * (plusInner ? innerLen : -innerLen);
        if (plusInner)
            joints_.insert(joints_.end(), {innerPt, innerPt, p - n0 * hw, p - n1 * hw});
        else
            joints_.insert(joints_.end(), {p + n0 * hw, p + n1 * hw, innerPt, innerPt});
    }

    int base = static_cast<int>(out.vertices.size());
    for (Vector2 q : joints_)
        pl.emit(q, useFill ? pl.fillAt(q) : pl.shape->outlineColor, out);
    auto& idx = out.indices;
    // An open line has one segment fewer than it has joints; a closed one also joins the last to
    // the first.
    int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        int a = base + 4 * i, b = base + 4 * ((i + 1) % n);
        // Leaving side of joint i to arriving side of joint i+1.
        idx.insert(idx.end(), {a + 1, a + 3, b + 2, a + 1, b + 2, b + 0});
    }
    for (int i = 0; i < n; ++i) {
        int a = base + 4 * i;
        const Vector2* j = &joints_[4 * i];
        // Differing arriving and leaving points mark the bevelled side; the triangle closes it
        // against the shared inner point. Mitred joints and open ends match on both sides and add
        // nothing.
        if ((j[0] - j[1]).sqrMagnitude() > 1e-8f)
            idx.insert(idx.end(), {a + 0, a + 1, a + 2});
        else if ((j[2] - j[3]).sqrMagnitude() > 1e-8f)
            idx.insert(idx.end(), {a + 2, a + 3, a + 0});
    }
}

// `size` means full sides for rectangles, but radii for circles, ellipses, rings and stars.
// Existing mesh content stays, as new indices start from the current vertex count.
void Tessellator::append(const Shape& shape, const DrawTransform& xf, Mesh& out, bool withOutline) {
    Placement pl(xf, &shape);
    float scale = pl.maxScale();
    bool ring = false;
    outer_.clear();
    switch (shape.kind) {
    case Shape::Kind::Rectangle:
        roundedRectBoundary(shape.size.x, shape.size.y, 0, scale, outer_);
        break;
    case Shape::Kind::RoundedRectangle:
        roundedRectBoundary(shape.size.x, shape.size.y, shape.radius, scale, outer_);
        break;
    case Shape::Kind::Circle:
    case Shape::Kind::Ellipse:
        ellipseBoundary(shape.size.x, shape.size.y, segmentsFor(std::max(shape.size.x, shape.size.y) * scale),
                        outer_);
        break;
    case Shape::Kind::Ring: {
        // Both circles use the same segment count, so that point i of one faces point i of the
        // other when they are joined.
        int n = segmentsFor(shape.size.x * scale);
        ellipseBoundary(shape.size.x, shape.size.y, n, outer_);
        float inner = std::clamp(shape.radius, 0.0f, shape.size.x);
        // With no hole left, the ring is filled from its centre like a circle.
        ring = inner > 0;
        if (ring) ellipseBoundary(inner, inner, n, inner_);
        break;
    }
    case Shape::Kind::Star: {
        int pts = std::max(shape.points, 2);
        for (int k = 0; k < 2 * pts; ++k) {
            // Starts at the top of the screen and alternates outer and inner corners. Five points
            // give ten corners, 36 degrees apart.
            float a = Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(k) / static_cast<float>(pts);
            float r = (k % 2 == 0) ? shape.size.x : shape.radius;
            outer_.push_back({std::cos(a) * r, -std::sin(a) * r});
        }
        break;
    }
    case Shape::Kind::Polygon:
        outer_ = shape.path;
        break;
    case Shape::Kind::Line:
        // The gradient is fitted to the path itself, not to the widened edges. The line returns
        // after its stroke, so neither `filled` nor the outline settings affect it.
        pl.fitGradient(shape.path);
        stroke(shape.path, shape.closed, shape.lineWidth * 0.5f, pl, true, out);
        return;
    }
    if (outer_.size() < 3) return;

    if (shape.filled) {
        pl.fitGradient(outer_);
        int base = static_cast<int>(out.vertices.size());
        auto& idx = out.indices;
        int n = static_cast<int>(outer_.size());
        if (ring) {
            for (Vector2 p : outer_)
                pl.emit(p, pl.fillAt(p), out);
            for (Vector2 p : inner_)
                pl.emit(p, pl.fillAt(p), out);
            // Each step joins outer points i and j to the inner ones n places later, as two
            // triangles.
            for (int i = 0; i < n; ++i) {
                int j = (i + 1) % n;
                idx.insert(idx.end(),
                           {base + i, base + j, base + n + j, base + i, base + n + j, base + n + i});
            }
        } else if (shape.kind == Shape::Kind::Polygon) {
            for (Vector2 p : outer_)
                pl.emit(p, pl.fillAt(p), out);
            // A convex polygon can be fanned from its first corner, which spares it the slower ear
            // search.
            if (isConvex(outer_)) {
                for (int i = 1; i + 1 < n; ++i)
                    idx.insert(idx.end(), {base, base + i, base + i + 1});
            } else {
                triangulate(outer_, base, idx);
            }
        } else if (shape.kind == Shape::Kind::Rectangle) {
            for (Vector2 p : outer_)
                pl.emit(p, pl.fillAt(p), out);
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
            // Round shapes and stars are all visible from their centre, so a fan from it covers them exactly.
            pl.emit({0, 0}, pl.fillAt({0, 0}), out);
            for (Vector2 p : outer_)
                pl.emit(p, pl.fillAt(p), out);
            for (int i = 0; i < n; ++i)
                idx.insert(idx.end(), {base, base + 1 + i, base + 1 + (i + 1) % n});
        }
    }
    // Comes after the fill so that its triangles are later in the mesh. The stroke is centred on
    // the boundary: a width of 2 reaches 1 unit to either side. A ring outlines its hole as well.
    if (withOutline && shape.outlineWidth > 0) {
        stroke(outer_, true, shape.outlineWidth * 0.5f, pl, false, out);
        if (ring) stroke(inner_, true, shape.outlineWidth * 0.5f, pl, false, out);
    }
}

// Touches none of the scratch buffers, which lets it be const.
void Tessellator::appendQuad(const DrawTransform& xf, Vector2 size, float u0, float v0, float u1, float v1,
                             Color tint, Mesh& out) const {
    Placement pl(xf, nullptr);
    float hw = size.x * 0.5f, hh = size.y * 0.5f;
    int base = static_cast<int>(out.vertices.size());
    // The corners run from the top left, matching us and vs below, so v0 belongs to the upper edge
    // before any flip or turn.
    const Vector2 corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        Vector2 p = pl.map(corners[i]);
        out.vertices.push_back(
            Vertex{p.x, p.y, toByte(tint.r), toByte(tint.g), toByte(tint.b), toByte(tint.a), us[i], vs[i]});
    }
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

} // namespace engine
