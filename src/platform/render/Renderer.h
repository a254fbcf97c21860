#pragma once
// Base of everything a camera draws in the world (sprites, lines, world texts, particles): its sorting layer
// and order, its material, and the draw step a camera calls with its view. Renderers enter the scene
// renderer's list while enabled on an active object; cameras draw them by sorting layer, then order, then
// creation order.
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

namespace engine {

class Painter;
class SceneRenderer;
struct CameraView;

// What a renderer draws with: the painter on the current target and the camera's view of that target.
struct RenderItemContext {
    Painter& painter;
    SceneRenderer& scene;
    const CameraView& view;
    // Draw the silhouette in white, keeping alpha: the renderer is part of a mask (the negate overlay).
    bool silhouette = false;
};

class Renderer : public Component {
public:
    // A name from the project's sorting layers; unknown names draw in "Default" (logged once).
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    Material material;

    // Draws in the output pixels of ctx.view. Only called with a painter, i.e. when there is a renderer.
    virtual void render(RenderItemContext& ctx) = 0;

    // Order among renderers of equal layer and order: when the renderer first became enabled.
    long long serial() const { return serial_; }
    // The sorting layer's position, as resolved by the scene renderer (cached per name).
    int sortingLayerIndex();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class SceneRenderer;
    long long serial_ = -1;
    size_t drawSlot_ = SIZE_MAX; // its place in the scene renderer's list while enabled
    std::string resolvedLayer_;
    int resolvedIndex_ = 0;
};

} // namespace engine
