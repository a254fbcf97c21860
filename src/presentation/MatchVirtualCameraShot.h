#pragma once
// Frames its object's camera as a virtual camera would frame the main camera on this screen (the shot's
// centre and size), so the picture a second camera draws for a screen fade is the one the view cuts to.
// With `tallScreensOnly` a wide screen keeps the camera as authored (and gets it back after a tall one).
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class Camera;
class VirtualCamera;
} // namespace engine

class MatchVirtualCameraShot : public engine::Component {
public:
    engine::Ref<engine::VirtualCamera> shot;
    bool tallScreensOnly = false;

    void LateUpdate() override;

private:
    engine::Ref<engine::Camera> own_; // found once, on the first frame that has it
    // The camera's own framing while this has it on the shot, to give back on a wide screen.
    bool matched_ = false;
    float ownSize_ = 0;
    engine::Vector3 ownPosition_{};
    engine::Vector3 lastSet_{};
};
