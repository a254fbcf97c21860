/*
 * Runs a timed fade as a small state machine on the two flags activateFade and desactivateFade. A
 * start operation sets the flags, the progress and the additional camera, and must come before the
 * component is enabled, because OnEnable picks the begin event from those flags. Each rendered
 * frame then goes through OnRenderImage to Step, which fires the trigger point once, moves the
 * progress and finally calls the matching end operation.
 */
#include "presentation/CameraFadeEffect.h"

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/StageBaseController.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialCodec.h"

#include <algorithm>

engine::Ref<CameraFadeEffect> CameraFadeEffect::Instance;

void CameraFadeEffect::Awake() {
    // Claims Instance before the component is first enabled; OnEnable claims it in any case, so
    // the fade enabled last holds it.
    if (activateWhenAwake) Instance = engine::Ref<CameraFadeEffect>(this);
}

void CameraFadeEffect::OnEnable() {
    Instance = engine::Ref<CameraFadeEffect>(this);
    if (!isEventKey_EffectStarted) return;
    if (activateFade)
        raise(ToText(EventKey_CameraEffect::FadeInBegin));
    else if (desactivateFade)
        raise(ToText(EventKey_CameraEffect::FadeOutBegin));
}

void CameraFadeEffect::OnDestroy() {
    // Another fade may have taken Instance over since, and that one must stay registered.
    if (Instance.get() == this) Instance = {};
}

void CameraFadeEffect::callStage(const std::string& name) const {
    if (!useStageControllerFunction) return;
    if (StageBaseController* stage = StageBaseController::Instance.get()) stage->ShaderEffectAction(name);
}

void CameraFadeEffect::Start_FadeIn() {
    setProgress(0);
    activationDone = false;
    activateFade = true;
    desactivateFade = false;
    desactivationDone = false;
    useAditionalCamera();
}

void CameraFadeEffect::Start_FadeIn(float fadeVel, float triggerTime, bool stopWhenTrigger) {
    fade_vel = fadeVel;
    activationTriggerTime = triggerTime;
    stopWhenTriggerTime = stopWhenTrigger;
    Start_FadeIn();
}

void CameraFadeEffect::Start_FadeOut(float progress) {
    setProgress(progress);
    desactivateFade = true;
    activateFade = false;
    desactivationDone = false;
    useAditionalCamera();
}

void CameraFadeEffect::EndFadeIn() {
    activationDone = false;
    activateFade = false;
    // A fade-in that stops at its trigger keeps the component and the additional camera on, so the
    // mixed image stays on screen until a fade-out or another call ends it.
    if (stopWhenTriggerTime) return;
    disableAditionalCamera();
    setEnabled(false);
}

void CameraFadeEffect::EndFadeOut() {
    desactivateFade = false;
    desactivationDone = false;
    disableAditionalCamera();
    setEnabled(false);
}

void CameraFadeEffect::OnRenderImage(engine::ImageEffectContext& ctx) {
    // The image is drawn with the material as it stood before this frame's step.
    Blit(ctx, mat_fade);
    Step(engine().time().deltaTime());
}

void CameraFadeEffect::Step(float deltaTime) {
    if (activateFade) {
        // The test runs before the progress moves, so it sees the value just drawn; activationDone
        // keeps later frames from firing again. At the default rate of 0.5 per second, 0.9 is
        // reached after about 1.8 seconds.
        if (!activationDone && fadeProgress >= activationTriggerTime) {
            callStage("FadeOn");
            if (isEventKey_EffectDone) raise(ToText(EventKey_CameraEffect::FadeInDone));
            activationDone = true;
            if (stopWhenTriggerTime) EndFadeIn();
        }
        if (fadeProgress >= 0.99f) {
            if (!stopWhenTriggerTime) EndFadeIn();
            return;
        }
        setProgress(engine::Mathf::Clamp01(fadeProgress + deltaTime * fade_vel));
    } else if (desactivateFade) {
        // The progress falls here, so the comparison is the reverse of the fade-in's.
        if (!desactivationDone && fadeProgress <= desactivationTriggerTime) {
            callStage("FadeOff");
            if (isEventKey_EffectDone) raise(ToText(EventKey_CameraEffect::FadeOutDone));
            desactivationDone = true;
        }
        // Multiplying only approaches zero, so a small threshold ends the fade.
        if (fadeProgress <= 0.001f) {
            EndFadeOut();
            return;
        }
        // Takes a share of what is left: at 1.3 and a 0.02 s frame the factor is 0.974. The min
        // keeps a long frame from making it negative; 1 s gives a factor of 0.
        setProgress(fadeProgress * (1.0f - std::min(1.0f, deltaTime * desfade_vel)));
    }
}

VELUN_REGISTER_TYPE(CameraFadeEffect, CameraFadeBase) {
    type.field("useStageControllerFunction", &CameraFadeEffect::useStageControllerFunction)
        .field("isEventKey_EffectStarted", &CameraFadeEffect::isEventKey_EffectStarted)
        .field("isEventKey_EffectDone", &CameraFadeEffect::isEventKey_EffectDone)
        .field("activateWhenAwake", &CameraFadeEffect::activateWhenAwake)
        .field("fade_vel", &CameraFadeEffect::fade_vel)
        .field("activationTriggerTime", &CameraFadeEffect::activationTriggerTime)
        .field("stopWhenTriggerTime", &CameraFadeEffect::stopWhenTriggerTime)
        .field("desfade_vel", &CameraFadeEffect::desfade_vel)
        .field("desactivationDone", &CameraFadeEffect::desactivationDone)
        .field("desactivationTriggerTime", &CameraFadeEffect::desactivationTriggerTime)
        .op("Start_FadeIn", static_cast<void (CameraFadeEffect::*)()>(&CameraFadeEffect::Start_FadeIn))
        .op("Start_FadeOut", &CameraFadeEffect::Start_FadeOut)
        .op("EndFadeIn", &CameraFadeEffect::EndFadeIn)
        .op("EndFadeOut", &CameraFadeEffect::EndFadeOut);
}
