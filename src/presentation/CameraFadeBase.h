#pragma once
// What both screen fades share: the fade material, the second image it mixes in (`cam_texture`, normally
// the target of the additional camera `cam_aditional`), the operations that swap them, and the bus events
// under `id`.
#include "platform/render/ImageEffect.h"
#include "platform/render/Material.h"
#include "platform/scene/Ref.h"

#include <string>
#include <string_view>

namespace engine {
class Camera;
}

class CameraFadeBase : public engine::ImageEffect {
public:
    std::string id;
    engine::Material mat_fade{"Fade"};
    std::string cam_texture;
    engine::Ref<engine::Camera> cam_aditional;
    float fadeProgress = 0;
    bool activateFade = false;
    bool desactivateFade = false;

    void ResetMaterialValuesAfterFadeActivation();
    void ResetVariables(const engine::Material& mat);
    void ResetVariables(const engine::Material& mat, const std::string& texture);
    void ResetVariables(const engine::Material& mat, const std::string& texture,
                        engine::Camera* aditionalCam);
    void ResetVariables(const std::string& texture, engine::Camera* aditionalCam);
    void ChangeAndUpdateTexture(const std::string& texture);

protected:
    void setProgress(float p);
    // Points the material at the additional camera's target and switches that camera on.
    void useAditionalCamera();
    void disableAditionalCamera();
    void raise(std::string_view key) const;
};
