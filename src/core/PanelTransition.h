#pragma once
// A full-screen veil that fades in over the scene, runs what the scene bound to its beginning (a scene load,
// a menu opening), then, when asked to, fades out again and lets the player touch the scene.
#include "platform/data/EventList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine::ui {
class Image;
}

class PanelTransition : public engine::Component {
public:
    bool desactivatePanelAfterTriggerisDone = true;
    engine::EventList onTransitionBeginTrigger;
    engine::EventList onTransitionEndTrigger;
    // The veil and how long it takes to cover and to clear the screen (real time: a paused game still fades).
    engine::Ref<engine::ui::Image> veil;
    float appearSeconds = 0.6f;
    float disappearSeconds = 0.8f;

    void Awake() override;
    void OnEnable() override;

    void OnTransitionBeginTrigger();
    void OnTransitionEndTrigger();

private:
    engine::Routine Run();
    void setAlpha(float a);
};
