/*
 * Registers the button's fields and its Click operation under the names scene data uses, and works
 * out which graphic to tint and with what colour.
 */
#include "platform/ui/Button.h"

#include "platform/data/Registry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

VELUN_REGISTER_TYPE(Button, engine::Component) {
    type.field("onClick", &Button::onClick)
        .field("interactable", &Button::interactable)
        .field("targetGraphic", &Button::targetGraphic)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .op("Click", &Button::Click);
}

void Button::Awake() {
    ensureRectTransform(gameObject());
}

Color Button::stateTint(bool groupInteractable) const {
    // Disabled outranks pressed, so a button held down while its group turns non-interactable
    // shows disabledColor.
    if (!interactable || !groupInteractable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

Graphic* Button::graphic() const {
    // An explicit target wins over the button's own graphic.
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

} // namespace engine::ui
