// The rotation puzzle boards, levels, piece templates and playthroughs are written by
// tools/make_rotation_puzzles.py, the breaking lighthouse by tools/make_lighthouse_breaking.py: run into a
// fresh folder, each must give back the shipped files byte for byte, so nobody edits a generated file by hand
// and nobody changes a generator without rewriting its output.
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

// Runs a generator of tools/ into a fresh folder and checks every file it writes against the shipped one;
// returns how many it wrote.
int expectShippedOutput(const std::string& tool) {
    const fs::path source = fs::path(VELUN_TEST_DATA).parent_path();
    const fs::path out = velun::test::tempDir(tool);
    const std::string command =
        "python3 \"" + (source / "tools" / tool).string() + "\" --out \"" + out.string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;

    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), out);
        SCOPED_TRACE(rel.string());
        EXPECT_TRUE(fs::exists(source / rel)) << "the generator writes a file the tree does not ship";
        EXPECT_EQ(readFile(entry.path()), readFile(source / rel)) << "rerun tools/" << tool;
        ++files;
    }
    return files;
}

} // namespace

TEST(RotationPuzzleGenerator, WritesExactlyTheShippedFiles) {
    // Four piece templates, and per level a board, a level file and a playthrough.
    EXPECT_EQ(expectShippedOutput("make_rotation_puzzles.py"), 4 + 3 * 3);
}

TEST(LighthouseBreakingGenerator, WritesExactlyTheShippedFiles) {
    // The scene, three templates, four timelines, and the bird's, the cracks', the dust's and the stones'
    // controllers with one per rope segment (ten).
    EXPECT_EQ(expectShippedOutput("make_lighthouse_breaking.py"), 1 + 3 + 4 + 4 + 10);
}
