#pragma once
// A screen fade on a camera, run over time: each rendered frame the camera's image is drawn through the
// fade material, mixed with a second image (usually an additional camera's target) by "_FadeProgress".
// The fade-in rises linearly, the fade-out decays frame by frame; at each trigger point the stage's
// ShaderEffectAction is called ("FadeOn", "FadeOff") so it can switch scenery under cover of the fade, and
// the begin and done moments are raised on the bus under `id`. A start operation prepares a fade; switching
// the component on runs it.
#include "presentation/CameraFadeBase.h"

#include <string>

class CameraFadeEffect : public CameraFadeBase {
public:
    static engine::Ref<CameraFadeEffect> Instance;

    bool useStageControllerFunction = true;
    bool isEventKey_EffectStarted = false;
    bool isEventKey_EffectDone = false;
    bool activateWhenAwake = false;
    float fade_vel = 0.5f;
    float activationTriggerTime = 0.9f;
    bool stopWhenTriggerTime = false;
    bool activationDone = false;
    float desfade_vel = 1.3f;
    bool desactivationDone = false;
    float desactivationTriggerTime = 0.03f;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnRenderImage(engine::ImageEffectContext& ctx) override;

    void Start_FadeIn();
    void Start_FadeIn(float fadeVel, float triggerTime, bool stopWhenTrigger);
    void Start_FadeOut(float progress);
    void EndFadeIn();
    void EndFadeOut();

    // The step that follows the draw of a frame, with that frame's delta time.
    void Step(float deltaTime);

private:
    void callStage(const std::string& name) const;
};
