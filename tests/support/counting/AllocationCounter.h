#pragma once
// Counts the heap allocations made through operator new. Only the binary that links AllocationCounter.cpp
// (which replaces the global operator new) counts; the other test binaries keep the standard one.
namespace velun::test {
long long allocationCount();
}
