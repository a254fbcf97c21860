/*
 * Runs the binary through the shell in a temporary folder of its own, waits for it, and reads its
 * redirected output back before deleting the folder.
 */
#include "support/RunVelun.h"

#include "support/EngineFixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace velun::test {

static std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

RunResult runVelun(const std::string& args, const std::string& env) {
    auto dir = tempDir("run");
    // Because of the cd, relative paths in `args` refer to the temporary folder, and files written
    // there vanish with it.
    std::string cmd = "cd '" + dir.string() + "' && env " + (env.empty() ? "" : env + " ") +
                      "'" VELUN_BINARY "' " + args + " >out.txt 2>err.txt";
    int status = std::system(cmd.c_str());
    RunResult r;
    // This is the shell's status; -1 means the shell itself did not exit normally.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(dir / "out.txt");
    r.err = slurp(dir / "err.txt");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return r;
}

} // namespace velun::test
