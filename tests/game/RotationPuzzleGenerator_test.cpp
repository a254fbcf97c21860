// The rotation puzzle boards, levels, piece templates and playthroughs are written by
// tools/make_rotation_puzzles.py: run into a fresh folder, it must give back the shipped files byte for byte,
// so nobody edits a generated file by hand and nobody changes the generator without rewriting its output.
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
    const fs::path source = fs::path(VELUN_TEST_DATA).parent_path();
    const fs::path out = velun::test::tempDir("rotation-puzzle-generator");
    const std::string command = "python3 \"" + (source / "tools" / "make_rotation_puzzles.py").string() +
                                "\" --out \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), out);
        SCOPED_TRACE(rel.string());
        ASSERT_TRUE(fs::exists(source / rel)) << "the generator writes a file the tree does not ship";
        EXPECT_EQ(readFile(entry.path()), readFile(source / rel)) << "rerun tools/make_rotation_puzzles.py";
        ++files;
    }
    // Four piece templates, and per level a board, a level file and a playthrough.
    EXPECT_EQ(files, 4 + 3 * 3);
}
