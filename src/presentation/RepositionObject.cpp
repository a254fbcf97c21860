/*
 * Start compares the camera controller's platform with the configured one and sets the position on
 * a match; the component is destroyed either way, also when there is no camera controller.
 */
#include "presentation/RepositionObject.h"

#include "input/CameraController.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

void RepositionObject::Start() {
    if (CameraController* cams = CameraController::Instance.get())
        if (cams->currentPlatform == platformToRepositionTo) transform().setPosition(newPosition);
    world().Destroy(this);
}

VELUN_REGISTER_TYPE(RepositionObject, engine::Component) {
    type.field("platformToRepositionTo", &RepositionObject::platformToRepositionTo)
        .field("newPosition", &RepositionObject::newPosition);
}
