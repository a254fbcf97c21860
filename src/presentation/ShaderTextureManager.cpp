/*
 * Awake publishes the component as the shared Instance and creates a render texture under a fixed
 * name, sized from the main camera's target texture when that can be measured and from the screen
 * otherwise. OnDestroy withdraws the Instance.
 */
#include "presentation/ShaderTextureManager.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/SceneRenderer.h"
#include "platform/services/Device.h"

#include <algorithm>

engine::Ref<ShaderTextureManager> ShaderTextureManager::Instance;

void ShaderTextureManager::Awake() {
    Instance = engine::Ref<ShaderTextureManager>(this);
    float w = static_cast<float>(engine().device().screenWidth());
    float h = static_cast<float>(engine().device().screenHeight());
    if (engine::Camera* main = engine::Camera::main(engine()); main && !main->targetTexture.empty()) {
        int tw = 0, th = 0;
        if (engine().renderer().renderTextureSize(main->targetTexture, tw, th)) {
            w = static_cast<float>(tw);
            h = static_cast<float>(th);
        }
    }
    // With the default factor a 1920 by 1080 source gives 480 by 270; fractions are dropped and
    // each side is kept at 1 or more.
    tex = "ShaderTextureManager";
    // 16-bit depth has no meaning for our 2D targets; the colour target is what cameras share.
    engine().renderer().createRenderTexture(tex, std::max(1, static_cast<int>(w * downScaleFactor)),
                                            std::max(1, static_cast<int>(h * downScaleFactor)));
}

void ShaderTextureManager::OnDestroy() {
    // A newer manager may have taken over Instance, and the older one must not clear it.
    if (Instance.get() == this) Instance = {};
}

VELUN_REGISTER_TYPE(ShaderTextureManager, engine::Component) {
    type.field("downScaleFactor", &ShaderTextureManager::downScaleFactor);
}
