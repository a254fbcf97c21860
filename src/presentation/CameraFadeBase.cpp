/*
 * Holds the material, texture name and optional extra camera of a fade, and passes changes on to
 * the shader. The ResetVariables overloads set up a fade, setProgress moves it, and
 * ResetMaterialValuesAfterFadeActivation zeroes the shader's progress and turns the extra camera
 * off.
 */
#include "presentation/CameraFadeBase.h"

#include "core/EventManager.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialCodec.h"

void CameraFadeBase::raise(std::string_view key) const {
    // Joined without a separator: id "Door" and key "Open" trigger "DoorOpen", so listeners need
    // exactly that name.
    std::string name = id;
    name.append(key);
    EventManager::TriggerEvent(name);
}

void CameraFadeBase::setProgress(float p) {
    fadeProgress = p;
    mat_fade.SetFloat("_FadeProgress", p);
}

void CameraFadeBase::useAditionalCamera() {
    engine::Camera* cam = cam_aditional.get();
    if (!cam) return;
    // Binds the camera's own target, not cam_texture, which stays unchanged.
    mat_fade.SetTexture("_CameraTextureToModify", cam->targetTexture);
    cam->setEnabled(true);
}

void CameraFadeBase::disableAditionalCamera() {
    if (engine::Camera* cam = cam_aditional.get()) cam->setEnabled(false);
}

void CameraFadeBase::ResetMaterialValuesAfterFadeActivation() {
    // Only the material is reset; fadeProgress keeps its last value.
    mat_fade.SetFloat("_FadeProgress", 0);
    disableAditionalCamera();
}

void CameraFadeBase::ResetVariables(const engine::Material& mat) {
    mat_fade = mat;
}

void CameraFadeBase::ResetVariables(const engine::Material& mat, const std::string& texture) {
    mat_fade = mat;
    cam_texture = texture;
    // With no extra camera, useAditionalCamera does nothing afterwards.
    cam_aditional = {};
}

void CameraFadeBase::ResetVariables(const engine::Material& mat, const std::string& texture,
                                    engine::Camera* aditionalCam) {
    // The material must be replaced first, because the call below writes the texture into
    // mat_fade.
    mat_fade = mat;
    ResetVariables(texture, aditionalCam);
}

void CameraFadeBase::ResetVariables(const std::string& texture, engine::Camera* aditionalCam) {
    cam_texture = texture;
    cam_aditional = engine::Ref<engine::Camera>(aditionalCam);
    mat_fade.SetTexture("_CameraTextureToModify", texture);
}

// Unlike ResetVariables with a texture, this leaves the extra camera as it is.
void CameraFadeBase::ChangeAndUpdateTexture(const std::string& texture) {
    cam_texture = texture;
    mat_fade.SetTexture("_CameraTextureToModify", texture);
}

VELUN_REGISTER_TYPE(CameraFadeBase, engine::ImageEffect) {
    type.field("id", &CameraFadeBase::id)
        .field("mat_fade", &CameraFadeBase::mat_fade)
        .field("cam_texture", &CameraFadeBase::cam_texture)
        .field("cam_aditional", &CameraFadeBase::cam_aditional)
        .field("fadeProgress", &CameraFadeBase::fadeProgress)
        .field("activateFade", &CameraFadeBase::activateFade)
        .field("desactivateFade", &CameraFadeBase::desactivateFade)
        .op("ResetMaterialValuesAfterFadeActivation", &CameraFadeBase::ResetMaterialValuesAfterFadeActivation)
        .op("ChangeAndUpdateTexture", &CameraFadeBase::ChangeAndUpdateTexture);
}
