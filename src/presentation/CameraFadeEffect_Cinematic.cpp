/*
 * Forwards an externally animated progress to the material and brackets the fade with bus events.
 * A start operation sets the direction flag that OnEnable, Step and OnDisable all read, so it
 * belongs before the component is enabled. Unlike the timed fade, Step never advances the progress
 * or ends the fade; that happens in OnDisable or by a direct call to an end operation.
 */
#include "presentation/CameraFadeEffect_Cinematic.h"

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialCodec.h"

void CameraFadeEffect_Cinematic::Awake() {
    // Only the material is reset; fadeProgress keeps its loaded value.
    mat_fade.SetFloat("_FadeProgress", 0);
}

void CameraFadeEffect_Cinematic::OnEnable() {
    if (engine::Camera* cam = cam_aditional.get()) {
        cam->setEnabled(true);
        // The camera's target is read again at each enable, so a target changed in the meantime is
        // picked up.
        cam_texture = cam->targetTexture;
        mat_fade.SetTexture("_CameraTextureToModify", cam_texture);
    }
    if (!isEventKey_EffectStarted) return;
    if (activateFade)
        raise(ToText(EventKey_CameraEffect::FadeInBegin));
    else if (desactivateFade)
        raise(ToText(EventKey_CameraEffect::FadeOutBegin));
}

void CameraFadeEffect_Cinematic::OnDisable() {
    disableAditionalCamera();
    // This one flag gates the done events as well as the begin events; when it is off, the
    // direction flags stay as they were.
    if (!isEventKey_EffectStarted) return;
    if (activateFade) {
        raise(ToText(EventKey_CameraEffect::FadeInDone));
        EndFadeIn();
    } else if (desactivateFade) {
        raise(ToText(EventKey_CameraEffect::FadeOutDone));
        EndFadeOut();
    }
}

void CameraFadeEffect_Cinematic::Start_FadeIn() {
    setProgress(0);
    activateFade = true;
    desactivateFade = false;
    useAditionalCamera();
}

void CameraFadeEffect_Cinematic::Start_FadeIn(bool resetAtEnd) {
    resetValuesAtEnd = resetAtEnd;
    Start_FadeIn();
}

void CameraFadeEffect_Cinematic::Start_FadeOut(float progress) {
    setProgress(progress);
    desactivateFade = true;
    activateFade = false;
    useAditionalCamera();
}

void CameraFadeEffect_Cinematic::EndFadeIn() {
    // Called directly, this clears the flag before disabling, so the OnDisable that follows finds
    // no fade-in to report.
    activateFade = false;
    if (resetValuesAtEnd) setEnabled(false);
}

void CameraFadeEffect_Cinematic::EndFadeOut() {
    desactivateFade = false;
    disableAditionalCamera();
    setEnabled(false);
}

void CameraFadeEffect_Cinematic::OnRenderImage(engine::ImageEffectContext& ctx) {
    Blit(ctx, mat_fade);
    Step();
}

void CameraFadeEffect_Cinematic::Step() {
    // Values outside the range are not written, so the material keeps the last one inside it:
    // after 0.97, an animated 1.0 leaves 0.97 in place.
    if (activateFade && fadeProgress < 0.99f)
        mat_fade.SetFloat("_FadeProgress", fadeProgress);
    else if (desactivateFade && fadeProgress > 0.001f)
        mat_fade.SetFloat("_FadeProgress", fadeProgress);
}

VELUN_REGISTER_TYPE(CameraFadeEffect_Cinematic, CameraFadeBase) {
    type.field("isEventKey_EffectStarted", &CameraFadeEffect_Cinematic::isEventKey_EffectStarted)
        .field("resetValuesAtEnd", &CameraFadeEffect_Cinematic::resetValuesAtEnd)
        .op("Start_FadeIn", static_cast<void (CameraFadeEffect_Cinematic::*)(bool)>(
                                &CameraFadeEffect_Cinematic::Start_FadeIn))
        .op("Start_FadeOut", &CameraFadeEffect_Cinematic::Start_FadeOut)
        .op("EndFadeIn", &CameraFadeEffect_Cinematic::EndFadeIn)
        .op("EndFadeOut", &CameraFadeEffect_Cinematic::EndFadeOut);
}
