// The rotation puzzle boards, levels, piece templates and playthroughs are written by
// tools/make_rotation_puzzles.py, the prologue's scene, timelines, animators, star-path file and playthrough
// by tools/make_prologue.py: run into a fresh folder, each must give back the shipped files byte for byte, so
// nobody edits a generated file by hand and nobody changes a generator without rewriting its output.
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(RotationPuzzleGenerator, WritesExactlyTheShippedFiles) {
    struct Case {
        const char* tool;
        int files;
    };
    // Four piece templates, and per level a board, a level file and a playthrough; the prologue's scene,
    // fifteen timelines, two animator controllers, its star-path file and its playthrough.
    for (Case c :
         {Case{"make_rotation_puzzles.py", 4 + 3 * 3}, Case{"make_prologue.py", 1 + 15 + 2 + 1 + 1}}) {
        SCOPED_TRACE(c.tool);
        const fs::path source = fs::path(VELUN_TEST_DATA).parent_path();
        const fs::path out = velun::test::tempDir("generator");
        const std::string command =
            "python3 \"" + (source / "tools" / c.tool).string() + "\" --out \"" + out.string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        int files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(out)) {
            if (!entry.is_regular_file()) continue;
            const fs::path rel = fs::relative(entry.path(), out);
            SCOPED_TRACE(rel.string());
            ASSERT_TRUE(fs::exists(source / rel)) << "the generator writes a file the tree does not ship";
            EXPECT_EQ(readFile(entry.path()), readFile(source / rel)) << "rerun tools/" << c.tool;
            ++files;
        }
        EXPECT_EQ(files, c.files);
    }
}
