/*
 * Makes sure a masking object has a rectangle; UiSystem's tree walk does the clipping.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/data/Registry.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

VELUN_REGISTER_TYPE(RectMask2D, engine::Component) {}

void RectMask2D::Awake() {
    ensureRectTransform(gameObject());
}

} // namespace engine::ui
