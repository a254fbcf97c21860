#pragma once
// Base of the renderers that draw a whole piece of scenery from a few numbers (star fields, seas, skies,
// hills): a tint over everything they draw, and the mapping of points in the object's own units to the
// screen. What they draw is laid out from a seed once and kept, so drawing a frame does not allocate.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/DrawTransform.h"
#include "platform/render/Renderer.h"

namespace engine {

class ProceduralRenderer : public Renderer {
public:
    // Multiplies every colour drawn; animations may drive it to fade the whole piece at once.
    Color color = Color::white();

protected:
    // Where a shape built in the object's local units (y down, as the Painter takes it) goes so that its
    // origin lands on `local` (y up), turned, scaled and rolled with the object and the camera.
    DrawTransform place(const RenderItemContext& ctx, Vector2 local) const;
    // A colour as drawn: tinted, or white keeping alpha when drawn into a mask.
    Color shade(const RenderItemContext& ctx, Color c) const;
    // Scaled seconds since the scene loaded: what motion (twinkles, drifting waves) runs on.
    float sceneTime();
};

} // namespace engine
