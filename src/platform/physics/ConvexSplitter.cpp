/*
 * Turns one outline into convex pieces. Repeated corners are dropped, the order is made
 * counter-clockwise and a self-crossing outline is refused; then ears are cut off until a triangle
 * is left, and pieces that share an edge are merged while the union stays convex and within the
 * corner limit. The steps after the reversal rely on that winding, since they read a positive
 * cross product as a left turn. An outline that is already convex and small enough is returned as
 * one piece.
 */
#include "platform/physics/ConvexSplitter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Twice the signed area of the triangle o, a, b, positive when it runs counter-clockwise: (0,0),
// (1,0), (0,1) gives 1.
float cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// True for a proper crossing; segments that merely touch at an end or lie on one line give a zero
// and do not count.
bool segmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    float d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Needs a, b, c in counter-clockwise order; a point on an edge counts as inside.
bool insideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Joins two counter-clockwise pieces that share the edge p->q (in a) / q->p (in b); empty when they do not.
std::vector<Vector2> joinAlongSharedEdge(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    size_t na = a.size(), nb = b.size();
    for (size_t i = 0; i < na; ++i) {
        Vector2 p = a[i], q = a[(i + 1) % na];
        for (size_t j = 0; j < nb; ++j) {
            if (!(b[j] == q && b[(j + 1) % nb] == p)) continue;
            std::vector<Vector2> joined;
            // The two corners of the shared edge are counted once: two triangles give 3 + 3 - 2 =
            // 4.
            joined.reserve(na + nb - 2);
            for (size_t k = 0; k < na; ++k)
                joined.push_back(a[(i + 1 + k) % na]);
            for (size_t k = 2; k < nb; ++k)
                joined.push_back(b[(j + k) % nb]);
            return joined;
        }
    }
    return {};
}

} // namespace

// Positive for counter-clockwise order. The sum runs in double, so that large coordinates do not
// swallow a small area.
float ConvexSplitter::signedArea(const std::vector<Vector2>& poly) {
    double a = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        Vector2 p = poly[i], q = poly[(i + 1) % n];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(a * 0.5);
}

// Expects counter-clockwise order; the small tolerance lets collinear corners pass.
bool ConvexSplitter::isConvex(const std::vector<Vector2>& poly) {
    size_t n = poly.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i)
        if (cross(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]) < -1e-6f) return false;
    return true;
}

bool ConvexSplitter::split(const std::vector<Vector2>& outline, int maxCorners,
                           std::vector<std::vector<Vector2>>& out) {
    out.clear();
    std::vector<Vector2> poly;
    for (Vector2 p : outline)
        if (poly.empty() || !(poly.back() == p)) poly.push_back(p);
    while (poly.size() > 1 && poly.front() == poly.back())
        poly.pop_back();
    if (poly.size() < 3) return false;
    float area = signedArea(poly);
    if (std::fabs(area) < 1e-9f) return false;
    if (area < 0) std::reverse(poly.begin(), poly.end());

    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue; // neighbours through the closing edge
            if (segmentsCross(poly[i], poly[i + 1], poly[j], poly[(j + 1) % n])) return false;
        }

    if (isConvex(poly) && static_cast<int>(n) <= maxCorners) {
        out.push_back(std::move(poly));
        return true;
    }

    // Ear clipping into triangles.
    std::vector<std::vector<Vector2>> pieces;
    std::vector<size_t> idx(n);
    for (size_t i = 0; i < n; ++i)
        idx[i] = i;
    while (idx.size() > 3) {
        size_t m = idx.size();
        bool clipped = false;
        for (size_t k = 0; k < m && !clipped; ++k) {
            Vector2 a = poly[idx[(k + m - 1) % m]], b = poly[idx[k]], c = poly[idx[(k + 1) % m]];
            // A flat or inward corner cannot be an ear.
            if (cross(a, b, c) <= 1e-9f) continue;
            bool empty = true;
            for (size_t t = 0; t < m && empty; ++t) {
                if (t == k || t == (k + 1) % m || t == (k + m - 1) % m) continue;
                Vector2 p = poly[idx[t]];
                // Another corner at the same place, where the outline touches itself, does not
                // block the ear.
                if (p == a || p == b || p == c) continue;
                if (insideTriangle(p, a, b, c)) empty = false;
            }
            if (!empty) continue;
            pieces.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<long>(k));
            clipped = true;
        }
        if (!clipped) {
            // Only collinear corners are left: drop one and go on.
            bool dropped = false;
            for (size_t k = 0; k < m && !dropped; ++k) {
                Vector2 a = poly[idx[(k + m - 1) % m]], b = poly[idx[k]], c = poly[idx[(k + 1) % m]];
                if (std::fabs(cross(a, b, c)) <= 1e-9f) {
                    idx.erase(idx.begin() + static_cast<long>(k));
                    dropped = true;
                }
            }
            if (!dropped) return false;
        }
    }
    if (cross(poly[idx[0]], poly[idx[1]], poly[idx[2]]) > 1e-9f)
        pieces.push_back({poly[idx[0]], poly[idx[1]], poly[idx[2]]});

    // Merge neighbours while the union stays convex and small enough.
    for (bool merged = true; merged;) {
        // Each merge shifts the indices, so the search starts again from the first piece.
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i)
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                if (static_cast<int>(pieces[i].size() + pieces[j].size()) - 2 > maxCorners) continue;
                auto joined = joinAlongSharedEdge(pieces[i], pieces[j]);
                if (joined.empty() || !isConvex(joined)) continue;
                pieces[i] = std::move(joined);
                pieces.erase(pieces.begin() + static_cast<long>(j));
                merged = true;
            }
    }
    if (pieces.empty()) return false;
    out = std::move(pieces);
    return true;
}

} // namespace engine
