#include "presentation/MatchMainCameraSize.h"

#include "platform/data/Registry.h"
#include "platform/render/Camera.h"

// The brain frames the main camera after this pass, so the size is the one of the frame before: a
// framing that changes (a blend) is followed one frame late, a settled one exactly.
void MatchMainCameraSize::LateUpdate() {
    if (!own_) own_ = GetComponent<engine::Camera>();
    engine::Camera* own = own_.get();
    const engine::Camera* main = engine::Camera::main(engine());
    if (own && main && main != own) own->orthographicSize = main->orthographicSize;
}

VELUN_REGISTER_TYPE(MatchMainCameraSize, engine::Component) {}
