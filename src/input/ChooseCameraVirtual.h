#pragma once
// At the start of a scene, switches from the default virtual camera to the ones authored for the device
// class, then removes itself.
#include "core/Platform.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace engine {
template <class S> class StructFields;
}

class ChooseCameraVirtual : public engine::Component {
public:
    struct VirtualCameraOption {
        engine::Ref<engine::SceneObject> camera;
        Platform cameraPlatform = Platform::Smartphone;
        static void Reflect(engine::StructFields<VirtualCameraOption>& fields);
    };

    engine::Ref<engine::SceneObject> defaultVirtualCamera;
    std::vector<VirtualCameraOption> virtualCameraMenu;

    void Start() override;
};
