#pragma once
// While one is alive, the leak checker of sanitizer builds ignores what this thread allocates. The system GL
// driver keeps state for the life of the process and never frees it; once SDL unloads the driver that state
// reads as a leak we cannot fix, so only the calls that bring the driver up are wrapped in one.
namespace engine {

class DriverAllocationScope {
public:
    DriverAllocationScope();
    ~DriverAllocationScope();
    DriverAllocationScope(const DriverAllocationScope&) = delete;
    DriverAllocationScope& operator=(const DriverAllocationScope&) = delete;
};

} // namespace engine
