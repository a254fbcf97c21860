#include "platform/render/SceneRenderer.h"

namespace engine {

SceneRenderer::SceneRenderer(Engine& engine, RenderDevice* device) : engine_(engine), device_(device) {}
SceneRenderer::~SceneRenderer() = default;

} // namespace engine
