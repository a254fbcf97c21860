#include "presentation/MatchVirtualCameraShot.h"

#include "platform/data/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

// Every late step, so a camera that something else moves (the eye stage puts its level camera on the phone
// shot's position) still draws the shot; such a move becomes the camera's own position, which a wide
// screen gets back. The camera's distance (z) stays.
void MatchVirtualCameraShot::LateUpdate() {
    if (!own_) own_ = GetComponent<engine::Camera>();
    engine::Camera* own = own_.get();
    const engine::VirtualCamera* vc = shot.get();
    if (!own || !vc) return;
    const float aspect = own->aspect();
    engine::Transform& t = transform();
    const engine::Vector3 p = t.position();
    if (tallScreensOnly && !(aspect < 1)) {
        if (matched_) {
            own->orthographicSize = ownSize_;
            if (p == lastSet_) t.setPosition(ownPosition_);
            matched_ = false;
        }
        return;
    }
    if (!matched_) ownSize_ = own->orthographicSize;
    if (!matched_ || !(p == lastSet_)) ownPosition_ = p;
    matched_ = true;
    own->orthographicSize = vc->shotSize(aspect);
    const engine::Vector3 at = vc->shotPosition(aspect);
    lastSet_ = {at.x, at.y, p.z};
    t.setPosition(lastSet_);
}

VELUN_REGISTER_TYPE(MatchVirtualCameraShot, engine::Component) {
    type.field("shot", &MatchVirtualCameraShot::shot)
        .field("tallScreensOnly", &MatchVirtualCameraShot::tallScreensOnly);
}
