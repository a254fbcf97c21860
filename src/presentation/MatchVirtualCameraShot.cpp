#include "presentation/MatchVirtualCameraShot.h"

#include "platform/data/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

// Every late step, so a camera that something else moves (the eye stage puts its level camera on the phone
// shot's position) still draws the shot; the camera's distance (z) stays.
void MatchVirtualCameraShot::LateUpdate() {
    if (!own_) own_ = GetComponent<engine::Camera>();
    engine::Camera* own = own_.get();
    const engine::VirtualCamera* vc = shot.get();
    if (!own || !vc) return;
    const float aspect = own->aspect();
    if (tallScreensOnly && !(aspect < 1)) return;
    own->orthographicSize = vc->shotSize(aspect);
    const engine::Vector3 at = vc->shotPosition(aspect);
    const engine::Vector3 p = transform().position();
    transform().setPosition({at.x, at.y, p.z});
}

VELUN_REGISTER_TYPE(MatchVirtualCameraShot, engine::Component) {
    type.field("shot", &MatchVirtualCameraShot::shot)
        .field("tallScreensOnly", &MatchVirtualCameraShot::tallScreensOnly);
}
