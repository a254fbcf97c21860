#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int run(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// An installed tree, moved away from where it was installed, as a player's copy would be.
struct Installed {
    fs::path root = velun::test::tempDir("install");
    fs::path game = root / "elsewhere" / "velun";
    Installed() {
        const fs::path staged = root / "staged";
        int code = run(std::string("'" VELUN_CMAKE "' --install '" VELUN_BUILD_TREE "' --prefix ") +
                       quoted(staged) + " >" + quoted(root / "install.log") + " 2>&1");
        EXPECT_EQ(code, 0) << slurp(root / "install.log");
        fs::create_directories(game.parent_path());
        fs::rename(staged, game);
    }
    ~Installed() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Runs the installed game from the scratch folder; every file it touches is listed in trace.txt. (The
    // leak checker of a sanitizer build cannot run under a tracer; the other tests run it.)
    int velun(const std::string& args) const {
        return run("cd " + quoted(root) + " && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 " +
                   "strace -f -qq -e trace=%file -o trace.txt " + quoted(game / "bin" / "velun") + " " +
                   args + " --prefs prefs.json >out.txt 2>err.txt");
    }
    std::string out() const { return slurp(root / "out.txt"); }
    std::string err() const { return slurp(root / "err.txt"); }
    // The lines of the trace that reach into the source or the build tree.
    std::vector<std::string> reachesBack() const {
        std::vector<std::string> found;
        std::istringstream trace(slurp(root / "trace.txt"));
        for (std::string line; std::getline(trace, line);) {
            for (const char* tree : {VELUN_SOURCE_DIR "/", VELUN_BUILD_TREE "/"})
                if (line.find(tree) != std::string::npos && line.find(root.string()) == std::string::npos) {
                    found.push_back(line);
                    break;
                }
        }
        return found;
    }
};

} // namespace

TEST(Install, TheInstalledGameRunsFromAnotherFolderWithoutTheSourceTree) {
    Installed tree;
    ASSERT_TRUE(fs::exists(tree.game / "share/velun/assets/scenes/6_NonInfinityLighthouse.json"));
    ASSERT_TRUE(fs::exists(tree.game / "share/velun/assets/playthrough/6_NonInfinityLighthouse.json"));

    EXPECT_EQ(tree.velun("--headless --scene 6_NonInfinityLighthouse --frames 30 --screenshot shot.png@29"),
              0)
        << tree.out() << tree.err();
    EXPECT_EQ(tree.out(), "scene: 6_NonInfinityLighthouse\ndone: frames=30 scene=6_NonInfinityLighthouse\n");
    EXPECT_TRUE(fs::exists(tree.root / "shot.png")) << "the frame was drawn with the installed font table";
    // The bank is named inside the assets root; that root is the moved tree, as the trace below shows.
    EXPECT_NE(tree.err().find("audio: loaded bank audio/bank.json"), std::string::npos) << tree.err();
    EXPECT_EQ(tree.reachesBack(), std::vector<std::string>{});

    // Everything installed checks out, the playthrough scripts that --autoplay plays included.
    size_t scripts = 0;
    for (auto& e : fs::directory_iterator(std::string(VELUN_SOURCE_DIR) + "/tests/playthrough"))
        scripts += e.path().extension() == ".json";
    EXPECT_EQ(tree.velun("--validate"), 0) << tree.out();
    EXPECT_NE(tree.out().find(std::to_string(scripts) + " scripts, 0 errors"), std::string::npos)
        << tree.out();
    EXPECT_EQ(tree.reachesBack(), std::vector<std::string>{});
}
