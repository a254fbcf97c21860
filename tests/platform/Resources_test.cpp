/*
 * Checks how Resources turns names into files below one root folder, using a small real tree that
 * the fixture builds anew for each test. Real files lie outside the root as bait, so a refusal
 * cannot be mistaken for a file that is not there. The Log separates the two outcomes: something
 * missing is silent, while a path that leads out of the root leaves a line.
 */
#include "platform/core/Log.h"
#include "platform/services/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// assets/ with a few resources, beside a folder the game must never reach, and links from one to the other.
class ResourcesTest : public ::testing::Test {
protected:
    // Resources is given root only; base also holds the outside folder and is what gets removed at
    // the end.
    fs::path base, root;
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "velun-res-XXXXXX").string();
        base = mkdtemp(tmpl.data());
        root = base / "assets";
        put(root / "GameManager.json", "{\"objects\": []}");
        put(root / "Levels/RotationPieces/level_1.json", "level 1");
        // No extension, so it can be found only by its name as given.
        put(root / "CameraSettingsSO/RudodavaVavez/Smartphone", "camera");
        put(root / "notes.txt", "notes");
        put(base / "outside/secret.json", "secret");
        fs::create_symlink(base / "outside/secret.json", root / "Escape.json");
        fs::create_directory_symlink(base / "outside", root / "Out");
        fs::create_symlink("GameManager.json", root / "Alias.json"); // a link that stays inside is fine
    }
    // remove_all deletes symbolic links themselves and does not follow them.
    void TearDown() override { fs::remove_all(base); }
    static void put(const fs::path& p, const std::string& text) {
        // Creates root as well on the first call; folders that already exist are no error.
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
};

} // namespace

TEST_F(ResourcesTest, ResolvesAsGivenOrWithJson) {
    Log log;
    Resources res(log, root);
    EXPECT_EQ(res.resolve("GameManager"), root / "GameManager.json");
    EXPECT_EQ(res.resolve("GameManager.json"), root / "GameManager.json");
    EXPECT_EQ(res.resolve("CameraSettingsSO/RudodavaVavez/Smartphone"),
              root / "CameraSettingsSO/RudodavaVavez/Smartphone");
    EXPECT_EQ(res.readText("Levels/RotationPieces/level_1"), "level 1");
    EXPECT_EQ(res.readText("Alias"), "{\"objects\": []}");
    EXPECT_TRUE(res.exists("notes.txt"));
    // Missing resources, folders and the wrong case are simply not there; only the caller knows why it asked.
    for (const char* missing : {"Missing", "Levels", "gamemanager", ""}) {
        EXPECT_FALSE(res.resolve(missing)) << missing;
        EXPECT_FALSE(res.readText(missing)) << missing;
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
    // The explicit length keeps the text after the NUL: 11 characters, the NUL and 21 more. Built
    // from the literal alone, the string would end at "GameManager", which is a valid resource.
    const std::string withNul("GameManager\0/../../outside/secret", 33);
    // "Levels/.." leads only to the root itself and is refused all the same. "Escape" has no file
    // of that exact name; it reaches the outside link once .json is added.
    const std::string refused[] = {
        "../outside/secret",
        "Levels/../../outside/secret",
        "..",
        "Levels/..",
        "/etc/passwd",
        (base / "outside/secret.json").string(),
        "Levels\\..\\..\\outside\\secret",
        "C:/Windows/win.ini",
        withNul,
        "Escape",
        "Escape.json",
        "Out/secret",
    };
    for (const std::string& p : refused) {
        Log log;
        Resources res(log, root);
        EXPECT_FALSE(res.resolve(p)) << p;
        EXPECT_FALSE(res.readText(p)) << p;
        EXPECT_FALSE(res.exists(p)) << p;
        // One line for each of the three calls, so repeats are not suppressed. The fresh Log keeps
        // the counts of different paths apart.
        ASSERT_EQ(log.lines().size(), 3u) << p;
        EXPECT_EQ(log.lines()[0].rfind("resource path refused: ", 0), 0u) << log.lines()[0];
    }
    Log log;
    Resources res(log, root);
    res.resolve(withNul);
    // The NUL appears in the log as a backslash and a zero, so the rest of the path stays
    // readable.
    EXPECT_EQ(log.lines().at(0), "resource path refused: GameManager\\0/../../outside/secret");
}

TEST_F(ResourcesTest, ListIsSortedRecursiveAndStaysInside) {
    Log log;
    Resources res(log, root);
    // Alias.json is listed because its target lies inside; Escape.json and the contents of Out are
    // left out without a log line.
    EXPECT_EQ(res.list("", ".json"), (std::vector<std::string>{"Alias.json", "GameManager.json",
                                                               "Levels/RotationPieces/level_1.json"}));
    // The extension works with or without its dot, and results are relative to the root, not to
    // the folder listed.
    EXPECT_EQ(res.list("Levels", "json"), (std::vector<std::string>{"Levels/RotationPieces/level_1.json"}));
    EXPECT_EQ(res.list("CameraSettingsSO", "").size(), 1u);
    EXPECT_TRUE(res.list("Nowhere", ".json").empty());
    // Every listed path resolves as given.
    for (const std::string& p : res.list("", ""))
        EXPECT_TRUE(res.exists(p)) << p;
    EXPECT_TRUE(log.lines().empty());

    EXPECT_TRUE(res.list("Out", ".json").empty());
    EXPECT_TRUE(res.list("..", ".json").empty());
    // Starting a listing outside the root is logged, once per call. The check for an empty log
    // therefore has to come before these two.
    EXPECT_EQ(log.count("resource path refused: "), 2u);
}
