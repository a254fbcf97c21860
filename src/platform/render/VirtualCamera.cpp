/*
 * Works out the centre and size of a camera's shot for an output's aspect ratio, and enters or
 * removes the camera from the brain as it is enabled or disabled.
 */
#include "platform/render/VirtualCamera.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/SceneRenderer.h"

#include <algorithm>

namespace engine {

namespace {
// One positive side is enough, so an area may constrain only its width or only its height.
bool isSet(Vector2 v) {
    return v.x > 0 || v.y > 0;
}
} // namespace

Vector3 VirtualCamera::shotPosition(float aspect) const {
    Vector3 p = transform().position();
    if (aspect < 1 && isSet(portraitFitSize)) return {p.x + portraitOffset.x, p.y + portraitOffset.y, p.z};
    return p;
}

float VirtualCamera::shotSize(float aspect) const {
    const Vector2 fit = aspect < 1 && isSet(portraitFitSize) ? portraitFitSize : fitSize;
    if (!isSet(fit) || !(aspect > 0)) return orthographicSize;
    // The size is half the visible height, so a width needs half of itself divided by the aspect.
    // With orthographicSize 5, a fit of 6 by 8 and aspect 0.5, the candidates are 5, 4 and 6,
    // giving 6.
    return std::max({orthographicSize, fit.y / 2, fit.x / (2 * aspect)});
}

bool VirtualCamera::isLive() const {
    return engine().renderer().brain().liveCamera() == this;
}

void VirtualCamera::OnEnable() {
    CameraBrain& brain = engine().renderer().brain();
    // Each enabling takes a new serial, set before the brain lists the camera.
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
        .field("fitSize", &VirtualCamera::fitSize)
        .field("portraitFitSize", &VirtualCamera::portraitFitSize)
        .field("portraitOffset", &VirtualCamera::portraitOffset)
        .field("blendTime", &VirtualCamera::blendTime);
}

} // namespace engine
