/*
 * Registers the fields shared by drawable elements and makes sure on Awake that their object has a
 * RectTransform.
 */
#include "platform/ui/Graphic.h"

#include "platform/data/Registry.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

VELUN_REGISTER_TYPE(Graphic, engine::Component) {
    type.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
    ensureRectTransform(gameObject());
}

} // namespace engine::ui
