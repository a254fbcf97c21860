// The rotation puzzle boards, levels, piece templates and playthroughs are written by
// tools/make_rotation_puzzles.py, the prologue's scene, timelines, animators, star-path file and playthrough
// by tools/make_prologue.py, the eye stage's scene, timelines, controllers and playthroughs by
// tools/make_eye.py: run into a fresh folder, each must give back the shipped files byte for byte, so nobody
// edits a generated file by hand and nobody changes a generator without rewriting its output.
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

// Runs a generator into a fresh folder and compares every file it writes with the tree's; returns their
// number.
int checkGenerator(const std::string& tool) {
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
    EXPECT_EQ(checkGenerator("make_rotation_puzzles.py"), 4 + 3 * 3);
}

TEST(EyeGenerator, WritesExactlyTheShippedFiles) {
    // The scene, 7 timelines, 18 controllers, a template and 3 playthroughs.
    EXPECT_EQ(checkGenerator("make_eye.py"), 1 + 7 + 18 + 1 + 3);
}

TEST(PrologueGenerator, WritesExactlyTheShippedFiles) {
    // The scene, fifteen timelines, two animator controllers, its star-path file and its playthrough.
    EXPECT_EQ(checkGenerator("make_prologue.py"), 1 + 15 + 2 + 1 + 1);
}

TEST(LighthouseBreakingGenerator, WritesExactlyTheShippedFiles) {
    // The scene, three templates, four timelines, and the bird's, the cracks', the dust's and the stones'
    // controllers with one per rope segment (ten).
    EXPECT_EQ(checkGenerator("make_lighthouse_breaking.py"), 1 + 3 + 4 + 4 + 10);
}
