#pragma once
// Runs the velun executable for tests that check the command line, and collects its output.
#include <string>

namespace velun::test {

struct RunResult {
    int exitCode = -1;
    std::string out; // standard output
    std::string err; // standard error
};

// `args` is appended to the binary's path as given (quote what needs quoting); `env` is prefixed
// (e.g. "SDL_VIDEODRIVER=offscreen").
RunResult runVelun(const std::string& args, const std::string& env = "");

} // namespace velun::test
