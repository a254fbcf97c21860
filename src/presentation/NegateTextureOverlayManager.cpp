/*
 * Overlays enter and leave a group's list as they are switched on and off, and
 * PopulateCommandBuffer draws what drawOrder gathers from the three lists. The lists hold
 * references that may go null and are filtered when read. Registering and deregistering must use
 * the same group.
 */
#include "presentation/NegateTextureOverlayManager.h"

#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"

#include <algorithm>

NegateTextureOverlayManager& NegateTextureOverlayManager::Instance() {
    static NegateTextureOverlayManager manager;
    return manager;
}

std::vector<engine::Ref<NegateTextureOverlay>>* NegateTextureOverlayManager::group(NegateTextureTime time) {
    // Any value outside the enumerators falls through to null, which both callers check.
    switch (time) {
    case NegateTextureTime::Early:
        return &_EARYLYoverlayNegatedRenderer;
    case NegateTextureTime::Normal:
        return &_NORMALoverlayNegatedRenderer;
    case NegateTextureTime::Late:
        return &_LATEoverlayNegatedRenderer;
    }
    return nullptr;
}

void NegateTextureOverlayManager::Register(NegateTextureOverlay* overlay, NegateTextureTime time) {
    // Duplicates are not filtered: an overlay registered twice is listed and drawn twice, and
    // needs two Deregister calls.
    if (auto* list = group(time); list && overlay) list->emplace_back(overlay);
}

void NegateTextureOverlayManager::Deregister(NegateTextureOverlay* overlay, NegateTextureTime time) {
    auto* list = group(time);
    if (!list) return;
    // Removes the first match only and keeps the order of the rest; an overlay that isn't listed
    // changes nothing.
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& r) { return r.get() == overlay; });
    if (it != list->end()) list->erase(it);
}

// Unlike Deregister, this needs no group and removes duplicates too, so it works whatever group
// the overlay was registered under.
void NegateTextureOverlayManager::Forget(NegateTextureOverlay* overlay) {
    for (auto* list :
         {&_EARYLYoverlayNegatedRenderer, &_NORMALoverlayNegatedRenderer, &_LATEoverlayNegatedRenderer})
        list->erase(
            std::remove_if(list->begin(), list->end(), [&](const auto& r) { return r.get() == overlay; }),
            list->end());
}

// Entries that are gone or have no renderer are skipped but stay listed. The result holds plain
// pointers, so use it at once and don't keep it across frames.
std::vector<NegateTextureOverlay*> NegateTextureOverlayManager::drawOrder() const {
    std::vector<NegateTextureOverlay*> out;
    for (auto* list :
         {&_EARYLYoverlayNegatedRenderer, &_NORMALoverlayNegatedRenderer, &_LATEoverlayNegatedRenderer})
        for (const auto& r : *list)
            if (NegateTextureOverlay* o = r.get(); o && o->Renderer()) out.push_back(o);
    return out;
}

void NegateTextureOverlayManager::PopulateCommandBuffer(engine::SceneRenderer& scene,
                                                        const engine::CameraView& view) {
    // The renderer can be dereferenced without a check because drawOrder has just dropped overlays
    // that lack one.
    for (NegateTextureOverlay* o : drawOrder())
        scene.drawRenderer(*o->Renderer(), view, true);
}
