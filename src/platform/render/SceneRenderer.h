#pragma once
// Draws the frame: every enabled camera in depth order (render-texture cameras first) with its image
// effects, then the screen-space UI; takes the screenshots a run asked for.
namespace engine {

class Engine;
class RenderDevice;

class SceneRenderer {
public:
    SceneRenderer(Engine& engine, RenderDevice* device);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Null when the engine runs without rendering.
    RenderDevice* device() const { return device_; }

private:
    Engine& engine_;
    RenderDevice* device_;
};

} // namespace engine
