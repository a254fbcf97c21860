/*
 * Exposes the group's opacity, interactability and touch blocking to the type registry as named
 * fields.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/data/Registry.h"

namespace engine::ui {

VELUN_REGISTER_TYPE(CanvasGroup, engine::Component) {
    type.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

} // namespace engine::ui
