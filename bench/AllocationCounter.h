#pragma once
// Counts heap allocations made through operator new in the benchmark binary (the one replacement of the
// global operator new lives in AllocationCounter.cpp).
namespace velun::bench {
long long allocationCount();
}
