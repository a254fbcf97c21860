#pragma once
// The harness of the crash-safety tests: a child process writes in a loop and confirms each value once its
// write returned; it is killed with SIGKILL at a random moment, and the parent then checks what is on disk.
#include <cstdint>
#include <functional>

namespace velun::test {

struct KillRounds {
    int roundsWithWrites = 0; // rounds in which the child confirmed something new
    int durable = -1;         // the last value the checks found on disk
};

// `child(confirm)` runs in the child and never returns (it calls confirm(value) after each write).
// `check(confirmed, round, durable)` runs in the parent after each kill with the last value confirmed so far
// (-1 for none); it sets `durable` to what it found and returns false to stop the rounds. The kill comes
// 0 to `maxPauseMicros` after the fork.
KillRounds KillWhileWriting(int rounds, uint32_t seed,
                            const std::function<void(const std::function<void(int)>&)>& child,
                            const std::function<bool(int confirmed, int round, int& durable)>& check,
                            int maxPauseMicros = 3000);

} // namespace velun::test
