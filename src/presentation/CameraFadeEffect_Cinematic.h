#pragma once
// A screen fade driven by a cinematic: the cinematic switches the component on and off and animates
// `fadeProgress`; the component passes that progress to its fade material while the fade is in range and
// raises the begin events when switched on and the done events when switched off.
#include "presentation/CameraFadeBase.h"

#include <string>

class CameraFadeEffect_Cinematic : public CameraFadeBase {
public:
    bool isEventKey_EffectStarted = false;
    bool resetValuesAtEnd = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRenderImage(engine::ImageEffectContext& ctx) override;

    void Start_FadeIn();
    void Start_FadeIn(bool resetAtEnd);
    void Start_FadeOut(float progress);
    void EndFadeIn();
    void EndFadeOut();

    // What a rendered frame does after the draw.
    void Step();
};
