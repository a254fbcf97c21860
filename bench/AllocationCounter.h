#pragma once
// Counts heap allocations made through operator new in the benchmark binary (the one replacement of the
// global operator new is the test support's counting one, linked into this binary too).
#include "support/counting/AllocationCounter.h"

namespace engine {
class Engine;
}
namespace benchmark {
class State;
}

namespace velun::bench {
using velun::test::allocationCount;
} // namespace velun::bench
