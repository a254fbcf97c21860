#include "support/KillWhileWriting.h"

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velun::test {

KillRounds KillWhileWriting(int rounds, uint32_t seed,
                            const std::function<void(const std::function<void(int)>&)>& child,
                            const std::function<bool(int, int, int&)>& check, int maxPauseMicros) {
    KillRounds out;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pause(0, maxPauseMicros);
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        if (pipe(fds) != 0) break;
        pid_t pid = fork();
        if (pid < 0) break;
        if (pid == 0) {
            close(fds[0]);
            alarm(10); // never outlive a parent that stopped watching
            child([&](int v) {
                if (write(fds[1], &v, sizeof v) != sizeof v) _exit(1);
            });
            _exit(0);
        }
        close(fds[1]);
        int confirmed = out.durable, v = 0;
        // Every other round lets the child finish a write first, so a slow machine (or a sanitizer
        // build) still kills it in the middle of later writes rather than always before the first.
        if (round % 2 == 1 && read(fds[0], &v, sizeof v) == sizeof v) confirmed = v;
        std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (read(fds[0], &v, sizeof v) == sizeof v)
            confirmed = v;
        close(fds[0]);
        if (confirmed > out.durable) ++out.roundsWithWrites;
        if (!check(confirmed, round, out.durable)) break;
    }
    return out;
}

} // namespace velun::test
