#include "platform/render/VirtualCamera.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/SceneRenderer.h"

namespace engine {

bool VirtualCamera::isLive() const {
    return engine().renderer().brain().liveCamera() == this;
}

void VirtualCamera::OnEnable() {
    CameraBrain& brain = engine().renderer().brain();
    activation_ = brain.nextActivation();
    brain.add(*this);
}

void VirtualCamera::OnDisable() {
    engine().renderer().brain().remove(*this);
}

VELUN_REGISTER_TYPE(VirtualCamera, Component) {
    type.field("priority", &VirtualCamera::priority)
        .field("follow", &VirtualCamera::follow)
        .field("followOffset", &VirtualCamera::followOffset)
        .field("followDamping", &VirtualCamera::followDamping)
        .field("orthographicSize", &VirtualCamera::orthographicSize)
        .field("blendTime", &VirtualCamera::blendTime);
}

} // namespace engine
