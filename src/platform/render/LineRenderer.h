#pragma once
// A line strip through world points (or points local to its object), with a width in world units, a colour
// and an optional closing segment back to the first point.
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shape.h"

#include <vector>

namespace engine {

class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    float width = 0.1f;
    Color color = Color::white();
    bool loop = false;
    // False: the positions are local to the object and move, turn and scale with it.
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with copies of the last point (or zeros), or drops points from the end.
    void setPositionCount(int n);
    // Out of range indices are ignored (logged) and read as zero.
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& ps) { positions = ps; }

    void render(RenderItemContext& ctx) override;

private:
    Shape shape_;
};

} // namespace engine
