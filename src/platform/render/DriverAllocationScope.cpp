/*
 * Turns leak tracking off on construction and on again on destruction in address sanitizer builds,
 * and does nothing in others.
 */
#include "platform/render/DriverAllocationScope.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELUN_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELUN_LEAK_CHECKER 1
#endif
#endif

#ifdef VELUN_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

#ifdef VELUN_LEAK_CHECKER
// The disable and enable calls count per thread, so scopes may nest but must end on the thread
// that began them.
DriverAllocationScope::DriverAllocationScope() {
    __lsan_disable();
}
DriverAllocationScope::~DriverAllocationScope() {
    __lsan_enable();
}
#else
DriverAllocationScope::DriverAllocationScope() = default;
DriverAllocationScope::~DriverAllocationScope() = default;
#endif

} // namespace engine
