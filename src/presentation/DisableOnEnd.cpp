/*
 * Registers an operation that deactivates the whole object without destroying it.
 */
#include "presentation/DisableOnEnd.h"

#include "platform/data/Registry.h"

void DisableOnEnd::Disable() {
    gameObject().SetActive(false);
}

VELUN_REGISTER_TYPE(DisableOnEnd, engine::Component) {
    type.op("Disable", &DisableOnEnd::Disable);
}
