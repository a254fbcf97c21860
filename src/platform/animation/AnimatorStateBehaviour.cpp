/*
 * Registers the behaviour base as a Component type without adding fields or operations.
 */
#include "platform/animation/AnimatorStateBehaviour.h"

#include "platform/data/Registry.h"

namespace engine {

VELUN_REGISTER_TYPE(AnimatorStateBehaviour, Component) {}

} // namespace engine
