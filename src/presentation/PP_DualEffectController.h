#pragma once
// Gives a camera a full-resolution render texture to draw into instead of the screen, so that its picture
// (and the overlay profiles listed with it) can be used as an image by other passes.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
}
class PostProcessEffect_DualOverlay;

class PP_DualEffectController : public engine::Component {
public:
    std::vector<engine::Ref<PostProcessEffect_DualOverlay>> ppProfiles;
    std::string rt;
    engine::Ref<engine::Camera> cam;

    void Start() override;
};
