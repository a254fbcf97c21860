/*
 * Keeps a renderer on the scene renderer's list while it is enabled, and remembers its sorting
 * layer's position so that the layer names are searched again only after the name changes.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/SceneRenderer.h"

namespace engine {

int Renderer::sortingLayerIndex() {
    if (resolvedLayer_ != sortingLayer) {
        resolvedLayer_ = sortingLayer;
        resolvedIndex_ = engine().renderer().sortingLayerIndex(sortingLayer);
    }
    return resolvedIndex_;
}

void Renderer::OnEnable() {
    SceneRenderer& scene = engine().renderer();
    // Set before addRenderer(), which copies it; kept afterwards, so enabling again does not
    // change the draw order.
    if (serial_ < 0) serial_ = scene.nextSerial();
    resolvedIndex_ = scene.sortingLayerIndex(sortingLayer);
    resolvedLayer_ = sortingLayer;
    scene.addRenderer(*this);
}

void Renderer::OnDisable() {
    engine().renderer().removeRenderer(*this);
}

VELUN_REGISTER_TYPE(Renderer, Component) {
    type.field("sortingLayer", &Renderer::sortingLayer)
        .field("sortingOrder", &Renderer::sortingOrder)
        .field("material", &Renderer::material);
}

} // namespace engine
