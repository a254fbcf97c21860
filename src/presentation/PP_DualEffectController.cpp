/*
 * Start creates a screen-sized render texture named after the object and then makes it the
 * camera's target. The size is read once, at that moment.
 */
#include "presentation/PP_DualEffectController.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/SceneRenderer.h"
#include "platform/services/Device.h"
#include "presentation/PostProcessEffect_DualOverlay.h"

void PP_DualEffectController::Start() {
    // The name is the only key, so objects using this need distinct names to get separate
    // textures.
    rt = "PP_DualEffect/" + gameObject().name();
    engine().renderer().createRenderTexture(rt, engine().device().screenWidth(),
                                            engine().device().screenHeight());
    if (engine::Camera* c = cam.get()) c->targetTexture = rt;
}

VELUN_REGISTER_TYPE(PP_DualEffectController, engine::Component) {
    type.field("ppProfiles", &PP_DualEffectController::ppProfiles)
        .field("cam", &PP_DualEffectController::cam);
}
