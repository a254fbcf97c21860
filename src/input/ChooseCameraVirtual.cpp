/*
 * Compares the menu's entries with the device class found by the camera holder, turning the
 * matches on and the default off. The class is read once, in Start, after which the component
 * destroys itself, so the choice is final for the scene.
 */
#include "input/ChooseCameraVirtual.h"

#include "input/CameraController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

void ChooseCameraVirtual::VirtualCameraOption::Reflect(engine::StructFields<VirtualCameraOption>& fields) {
    fields.field("camera", &VirtualCameraOption::camera)
        .field("cameraPlatform", &VirtualCameraOption::cameraPlatform);
}

void ChooseCameraVirtual::Start() {
    CameraController* holder = CameraController::Instance.get();
    if (!holder) {
        engine().log().warn("ChooseCameraVirtual on " + name() +
                            ": no camera holder; the default camera stays");
    } else {
        // Every option for this device class goes live, not only the first: rigs may be split in parts.
        for (const VirtualCameraOption& option : virtualCameraMenu) {
            if (option.cameraPlatform != holder->currentPlatform) continue;
            engine().log().info(PlatformName(option.cameraPlatform));
            // The default goes off only on a match, so a menu with no entry for this class leaves
            // it live. It goes off before the option goes on, which lets a single matching option
            // name the default object itself.
            if (defaultVirtualCamera) defaultVirtualCamera->SetActive(false);
            if (option.camera) option.camera->SetActive(true);
        }
    }
    // Reached without a holder as well: the choice is not tried again.
    world().Destroy(this);
}

VELUN_REGISTER_TYPE(ChooseCameraVirtual, engine::Component) {
    type.field("defaultVirtualCamera", &ChooseCameraVirtual::defaultVirtualCamera)
        .field("virtualCameraMenu", &ChooseCameraVirtual::virtualCameraMenu);
}
