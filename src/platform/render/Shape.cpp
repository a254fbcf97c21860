/*
 * Builds shapes as plain values, each factory setting just the geometry its kind needs and leaving
 * the style at its defaults: filled white, with no outline or gradient. The setters that return a
 * reference can then be chained onto the result.
 */
#include "platform/render/Shape.h"

#include <utility>

namespace engine {

Shape Shape::rectangle(float width, float height) {
    Shape s;
    s.kind = Kind::Rectangle;
    s.size = {width, height};
    return s;
}

Shape Shape::roundedRectangle(float width, float height, float cornerRadius) {
    Shape s;
    s.kind = Kind::RoundedRectangle;
    s.size = {width, height};
    s.radius = cornerRadius;
    return s;
}

Shape Shape::circle(float r) {
    Shape s;
    s.kind = Kind::Circle;
    // Round kinds store radii here, not a width and height, so circle(5) is 10 across.
    s.size = {r, r};
    return s;
}

Shape Shape::ellipse(float rx, float ry) {
    Shape s;
    s.kind = Kind::Ellipse;
    s.size = {rx, ry};
    return s;
}

Shape Shape::ring(float outerRadius, float innerRadius) {
    Shape s;
    s.kind = Kind::Ring;
    s.size = {outerRadius, outerRadius};
    s.radius = innerRadius;
    return s;
}

Shape Shape::polygon(std::vector<Vector2> corners) {
    Shape s;
    s.kind = Kind::Polygon;
    s.path = std::move(corners);
    return s;
}

// The inner radius comes before the outer one, the reverse of ring.
Shape Shape::star(int pointCount, float innerRadius, float outerRadius) {
    Shape s;
    s.kind = Kind::Star;
    s.points = pointCount;
    s.radius = innerRadius;
    s.size = {outerRadius, outerRadius};
    return s;
}

Shape Shape::line(std::vector<Vector2> points, float width, bool closedLoop) {
    Shape s;
    s.kind = Kind::Line;
    s.path = std::move(points);
    s.lineWidth = width;
    s.closed = closedLoop;
    return s;
}

} // namespace engine
