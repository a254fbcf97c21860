/*
 * Turns a list of points into one stroked line shape in pixels and gives it to the painter. The
 * points are converted again at every render, so edits to the list or moves of the object show in
 * the next frame. The shape is kept between frames to reuse its path storage.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/render/CameraView.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/Painter.h"

namespace engine {

void LineRenderer::setPositionCount(int n) {
    if (n < 0) n = 0;
    // Copied before the resize: growing {a, b} to four points gives a, b, b, b.
    Vector3 fill = positions.empty() ? Vector3{} : positions.back();
    positions.resize(static_cast<size_t>(n), fill);
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount()) {
        engine().log().warn("LineRenderer " + name() + ": SetPosition(" + std::to_string(index) +
                            ") out of range (" + std::to_string(positionCount()) + " positions)");
        return;
    }
    positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::render(RenderItemContext& ctx) {
    // A line needs two points to have a segment.
    if (positions.size() < 2) return;
    shape_.kind = Shape::Kind::Line;
    shape_.path.resize(positions.size());
    const Transform& t = transform();
    for (size_t i = 0; i < positions.size(); ++i)
        shape_.path[i] = ctx.view.worldToPixel(useWorldSpace ? positions[i] : t.TransformPoint(positions[i]));
    // Local lines take their thickness from the vertical scale alone. Width 0.1 at scale 2 and 100
    // pixels per unit is 20 pixels.
    float scale = useWorldSpace ? 1.0f : t.lossyScale().y;
    shape_.lineWidth = width * scale * ctx.view.pixelsPerUnit();
    shape_.closed = loop;
    shape_.filled = true;
    shape_.hasGradient = false;
    // Silhouettes are drawn white but keep the line's alpha, so a faint line also masks faintly.
    shape_.fillColor = ctx.silhouette ? Color(1, 1, 1, color.a) : color;
    ctx.painter.draw(shape_);
}

VELUN_REGISTER_TYPE(LineRenderer, Renderer) {
    type.field("positions", &LineRenderer::positions)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .field("loop", &LineRenderer::loop)
        .field("useWorldSpace", &LineRenderer::useWorldSpace);
}

} // namespace engine
