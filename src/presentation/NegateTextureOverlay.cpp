#include "presentation/NegateTextureOverlay.h"

#include "platform/data/Registry.h"
#include "platform/render/Renderer.h"
#include "presentation/NegateTextureOverlayManager.h"

engine::Renderer* NegateTextureOverlay::Renderer() const {
    return renderer_.get();
}

void NegateTextureOverlay::OnEnable() {
    if (notRenderedOnMobile) return;
    engine::Renderer* r = GetComponent<engine::Renderer>();
    renderer_ = r;
    if (r) material_ = r->material;
    NegateTextureOverlayManager::Instance().Register(this, drawTime);
}

void NegateTextureOverlay::OnDisable() {
    NegateTextureOverlayManager::Instance().Deregister(this, drawTime);
}

void NegateTextureOverlay::OnDestroy() {
    // The registry outlives every scene (and every engine of a test run): it must not keep a handle into
    // an object table that is about to go.
    NegateTextureOverlayManager::Instance().Forget(this);
}

VELUN_REGISTER_ENUM(NegateTextureTime, {{"Early", 0}, {"Normal", 1}, {"Late", 2}});

VELUN_REGISTER_TYPE(NegateTextureOverlay, engine::Component) {
    type.field("drawTime", &NegateTextureOverlay::drawTime)
        .field("notRenderedOnMobile", &NegateTextureOverlay::notRenderedOnMobile);
}
