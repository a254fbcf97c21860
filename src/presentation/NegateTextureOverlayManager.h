#pragma once
// The run-long registry of the negating objects of the dual overlay, in three draw groups kept in
// registration order. Created on first use; the overlay draws the groups early, normal, late.
#include "platform/scene/Ref.h"
#include "presentation/NegateTextureOverlay.h"

#include <vector>

namespace engine {
class SceneRenderer;
struct CameraView;
} // namespace engine

class NegateTextureOverlayManager {
public:
    static NegateTextureOverlayManager& Instance();

    std::vector<engine::Ref<NegateTextureOverlay>> _EARYLYoverlayNegatedRenderer;
    std::vector<engine::Ref<NegateTextureOverlay>> _NORMALoverlayNegatedRenderer;
    std::vector<engine::Ref<NegateTextureOverlay>> _LATEoverlayNegatedRenderer;

    // A value outside the three groups is ignored.
    void Register(NegateTextureOverlay* overlay, NegateTextureTime time);
    void Deregister(NegateTextureOverlay* overlay, NegateTextureTime time);
    // Drops an overlay from every group (it is being destroyed).
    void Forget(NegateTextureOverlay* overlay);
    // Draws every listed overlay whose renderer still exists, early then normal then late, as a white
    // silhouette into the current target seen through `view`.
    void PopulateCommandBuffer(engine::SceneRenderer& scene, const engine::CameraView& view);

    // The overlays in drawing order (tests and tools).
    std::vector<NegateTextureOverlay*> drawOrder() const;

private:
    std::vector<engine::Ref<NegateTextureOverlay>>* group(NegateTextureTime time);
};
