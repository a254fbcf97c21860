#pragma once
// A procedural shape as plain data: its kind, its size in local pixels (centred on the local origin, y down)
// and its style (fill, outline, gradient). Painter turns it into triangles each time it is drawn.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

#include <vector>

namespace engine {

struct Shape {
    enum class Kind : uint8_t { Rectangle, RoundedRectangle, Circle, Ellipse, Ring, Polygon, Star, Line };

    Kind kind = Kind::Rectangle;
    // Rectangle, RoundedRectangle: width and height. Circle, Ellipse, Ring, Star: the outer radii.
    Vector2 size{};
    // RoundedRectangle: corner radius. Ring and Star: inner radius.
    float radius = 0;
    // Star: number of points.
    int points = 0;
    // Polygon: the corners in order (either winding). Line: the points of the strip.
    std::vector<Vector2> path;
    // Line only: stroke width, and whether the last point joins back to the first.
    float lineWidth = 1;
    bool closed = false;

    // A line takes its colour (and gradient) from the fill; it has no outline.
    bool filled = true;
    Color fillColor = Color::white();
    // Outline centred on the boundary; width 0 means none. Widths are local and scale with the shape.
    Color outlineColor = Color::black();
    float outlineWidth = 0;
    // Linear gradient across the shape's extent, replacing the fill colour: `from` at the start side, `to` at
    // the far side. Angle in degrees, counter-clockwise as seen: 0 runs left to right, 90 bottom to top.
    bool hasGradient = false;
    Color gradientFrom = Color::white();
    Color gradientTo = Color::white();
    float gradientAngle = 0;

    static Shape rectangle(float width, float height);
    static Shape roundedRectangle(float width, float height, float cornerRadius);
    static Shape circle(float r);
    static Shape ellipse(float rx, float ry);
    static Shape ring(float outerRadius, float innerRadius);
    static Shape polygon(std::vector<Vector2> corners);
    // The first point looks straight up.
    static Shape star(int pointCount, float innerRadius, float outerRadius);
    static Shape line(std::vector<Vector2> points, float width, bool closedLoop = false);

    Shape& fill(Color c) {
        filled = true;
        fillColor = c;
        return *this;
    }
    Shape& noFill() {
        filled = false;
        return *this;
    }
    Shape& outline(Color c, float width) {
        outlineColor = c;
        outlineWidth = width;
        return *this;
    }
    Shape& gradient(Color from, Color to, float angleDeg) {
        hasGradient = true;
        gradientFrom = from;
        gradientTo = to;
        gradientAngle = angleDeg;
        return *this;
    }
};

} // namespace engine
