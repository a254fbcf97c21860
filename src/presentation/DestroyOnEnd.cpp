/*
 * Registers an operation that destroys the whole object, not just this component.
 */
#include "presentation/DestroyOnEnd.h"

#include "platform/data/Registry.h"
#include "platform/scene/World.h"

void DestroyOnEnd::Destroy() {
    world().Destroy(&gameObject());
}

VELUN_REGISTER_TYPE(DestroyOnEnd, engine::Component) {
    type.op("Destroy", &DestroyOnEnd::Destroy);
}
