#pragma once
// A UI button: a press inside its rectangle followed by a release inside it calls every bound operation
// of onClick. The touch that presses it belongs to the UI from then on (the game's input ignores it). A
// pressed button becomes the current selection. Its image is tinted while pressed and when not interactable.
#include "platform/data/EventList.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine::ui {

class Graphic;

class Button : public Component {
public:
    EventList onClick;
    bool interactable = true;
    // The graphic tinted by the state; empty takes the first image or text on the same object.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void Awake() override;
    void OnDisable() override { pressed_ = false; }

    // Calls onClick as a completed tap would (scripts and keyboard paths).
    void Click() { onClick.Invoke(); }
    bool pressed() const { return pressed_; }
    void setPressed(bool on) { pressed_ = on; }
    // The tint of the target graphic for the current state, `groupInteractable` coming from canvas groups.
    Color stateTint(bool groupInteractable) const;
    Graphic* graphic() const;

private:
    bool pressed_ = false;
};

} // namespace engine::ui
