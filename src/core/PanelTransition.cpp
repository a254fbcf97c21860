/*
 * Drives the veil's alpha from a coroutine that starts each time the object is enabled. The first
 * pass covers the screen and fires the beginning; the second clears it, fires the end and switches
 * the object off. Interaction is off from the first trigger to the second.
 */
#include "core/PanelTransition.h"

#include "input/InputController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"

#include <algorithm>

void PanelTransition::Awake() {
    // A veil bound in the scene wins; otherwise the image on this object is used.
    if (!veil) veil = GetComponent<engine::ui::Image>();
}

void PanelTransition::OnEnable() {
    StartCoroutine(Run());
}

engine::Routine PanelTransition::Run() {
    // Covers, runs the bound beginning, then clears again when the panel is meant to go.
    for (int phase = 0; phase < 2; ++phase) {
        const float from = phase == 0 ? 0.0f : 1.0f, to = 1 - from;
        const float seconds = phase == 0 ? appearSeconds : disappearSeconds;
        setAlpha(from);
        // With a duration of 0 the loop is skipped, so nothing is divided by zero and the alpha
        // jumps to its end value.
        for (float t = 0; t < seconds;) {
            co_await engine::NextFrame{};
            t += engine().time().unscaledDeltaTime();
            // Clearing over 0.8 s, at t = 0.2 the alpha is 1 - 0.25 = 0.75. The minimum stops a
            // long frame from overshooting.
            setAlpha(from + (to - from) * std::min(1.0f, t / seconds));
        }
        setAlpha(to);
        if (phase == 0) {
            OnTransitionBeginTrigger();
            // Leaves the veil opaque and the object active, without firing the end trigger.
            if (!desactivatePanelAfterTriggerisDone) co_return;
        }
    }
    OnTransitionEndTrigger();
    gameObject().SetActive(false);
}

void PanelTransition::setAlpha(float a) {
    if (engine::ui::Image* img = veil.get()) img->color.a = a;
}

void PanelTransition::OnTransitionBeginTrigger() {
    // Comes before the bound events, so a change they make to interaction stands.
    if (InputController* ic = InputController::Instance.get()) ic->DisableInteraction();
    onTransitionBeginTrigger.Invoke();
}

void PanelTransition::OnTransitionEndTrigger() {
    // A scene opened without the long-lived managers has no input controller to wake.
    if (InputController* ic = InputController::Instance.get())
        ic->AllowInteraction();
    else
        engine().log().warn("PanelTransition: no input controller, interaction stays as it is");
    onTransitionEndTrigger.Invoke();
}

VELUN_REGISTER_TYPE(PanelTransition, engine::Component) {
    type.field("desactivatePanelAfterTriggerisDone", &PanelTransition::desactivatePanelAfterTriggerisDone)
        .field("onTransitionBeginTrigger", &PanelTransition::onTransitionBeginTrigger)
        .field("onTransitionEndTrigger", &PanelTransition::onTransitionEndTrigger)
        .field("veil", &PanelTransition::veil)
        .field("appearSeconds", &PanelTransition::appearSeconds)
        .field("disappearSeconds", &PanelTransition::disappearSeconds)
        .op("OnTransitionBeginTrigger", &PanelTransition::OnTransitionBeginTrigger)
        .op("OnTransitionEndTrigger", &PanelTransition::OnTransitionEndTrigger);
}
