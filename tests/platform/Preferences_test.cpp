/*
 * Runs Preferences against real files in throwaway folders and judges it by three things: the
 * values it returns, the lines it puts in the Log it was given, and the files left on disk. A
 * second Preferences opened on the same path stands in for the next start of the game, so whatever
 * it reads must have come from the file. AtomicFile supplies the names of the backup and temporary
 * files that sit beside the main one. The last test does its writing in a process that gets
 * killed.
 */
#include "platform/core/Log.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/Preferences.h"
#include "support/KillWhileWriting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A folder of its own for each test or case. Declare it before any store that uses it, so that it
// is destroyed last and the folder outlives the store.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "velun-prefs-XXXXXX").string();
        // mkdtemp replaces the X's in place and creates the folder, hence the writable string
        // instead of a temporary or a literal.
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters in a destructor.
        fs::remove_all(path, ec);
    }
};

// A file that cannot be opened yields an empty string, the same as an empty file.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void spit(const fs::path& p, const std::string& text) {
    // The unnamed stream is closed at the end of the statement, so the text is on disk before a
    // store opens the file. Old content is replaced, and the parent folder must already exist.
    std::ofstream(p, std::ios::binary) << text;
}

} // namespace

TEST(Preferences, ValuesSurviveAReopenWithTheirTypes) {
    TempDir dir;
    const fs::path file = dir.path / "nested" / "folder" / "prefs.json"; // the folders do not exist yet
    {
        Log log;
        Preferences prefs(log, file);
        EXPECT_FALSE(prefs.HasKey("level"));
        EXPECT_EQ(prefs.GetInt("level"), 0);
        EXPECT_EQ(prefs.GetInt("level", 4), 4);
        prefs.SetInt("level", 7);
        prefs.SetFloat("volume", 7.0f);
        prefs.SetFloat("pitch", 0.1f);
        prefs.SetString("name", "Zoë \"the\" player\n");
        prefs.SetInt("gone", 1);
        // Set and then deleted, so that the reopened store shows whether the deletion reached the
        // file too.
        prefs.DeleteKey("gone");
        EXPECT_TRUE(log.lines().empty());
    }
    Log log;
    Preferences prefs(log, file);
    EXPECT_EQ(prefs.GetInt("level"), 7);
    // An int and a float of the same value stay apart; asking for the other type gives the default.
    EXPECT_EQ(prefs.GetFloat("volume"), 7.0f);
    EXPECT_EQ(prefs.GetInt("volume", -1), -1);
    EXPECT_EQ(prefs.GetFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("level", "x"), "x");
    // Exact comparison on purpose: the short text 0.1 must parse back to the very same float.
    EXPECT_EQ(prefs.GetFloat("pitch"), 0.1f);
    EXPECT_EQ(prefs.GetString("name"), "Zoë \"the\" player\n");
    EXPECT_FALSE(prefs.HasKey("gone"));
    EXPECT_EQ(prefs.size(), 4u);
    EXPECT_TRUE(log.lines().empty());

    const std::string text = slurp(file);
    // The commas pin where a number ends: 7 must not be written as 7.0, nor 0.1 with more digits.
    // The float 7 does need its ".0", since that is what keeps it a float after a reopen.
    EXPECT_NE(text.find("\"level\": 7,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"volume\": 7.0"), std::string::npos) << text;
    EXPECT_NE(text.find("\"pitch\": 0.1,"), std::string::npos) << text;

    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("level"));
    Log log2;
    // Opened while prefs is still alive, so DeleteAll itself must have emptied the file, not the
    // destructor.
    EXPECT_EQ(Preferences(log2, file).size(), 0u);
}

TEST(Preferences, EveryWriteKeepsThePreviousFileAsBackup) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.json";
    Log log;
    Preferences prefs(log, file);
    prefs.SetInt("level", 1);
    EXPECT_FALSE(fs::exists(AtomicFile::backupPath(file))); // nothing to back up on the first write
    prefs.SetInt("level", 2);
    prefs.SetInt("level", 2); // unchanged: no write, so the backup still holds 1
    Log bakLog;
    // The backup is a complete store in the same format and opens like one. Had the repeated
    // SetInt written again, it would hold 2 here.
    EXPECT_EQ(Preferences(bakLog, AtomicFile::backupPath(file)).GetInt("level"), 1);
    EXPECT_FALSE(fs::exists(AtomicFile::tempPath(file)));
}

TEST(Preferences, DamagedFileFallsBackToBackupThenDefaults) {
    const std::string good = "{\"level\": 3}";
    struct Case {
        const char* name;
        // nullopt means the file is not created at all, whereas an empty string creates one of
        // zero bytes; the two are logged differently.
        std::optional<std::string> file, backup;
        int expect;          // "level" after opening, -1 for an empty store
        // Matched as a part of the line. In "truncated" the text is 11 characters long, so the
        // parser complains at column 12, just past its end.
        const char* logLine; // the line that must be logged, "" for none
    } cases[] = {
        {"truncated", std::string("{\"level\": 4"), good, 3,
         "is damaged (/level: line 1, column 12: invalid JSON"},
        {"garbage bytes", std::string("\x00\xff\xfe\x12garbage", 11), good, 3,
         "is damaged (/: line 1, column 1: invalid JSON"},
        {"key given twice", std::string("{\"level\": 4, \"level\": 5}"), good, 3, "is damaged (/level: "},
        {"empty file", std::string(""), good, 3, "is damaged (empty file), using backup"},
        {"array instead of object", std::string("[1, 2]"), good, 3,
         "is damaged (not a JSON object but array), using backup"},
        {"bool value", std::string("{\"level\": true}"), good, 3,
         "is damaged (\"level\" is a boolean, not an int, float or string), using backup"},
        {"null value", std::string("{\"a\": 1, \"level\": null}"), good, 3, "\"level\" is a null"},
        {"nested value", std::string("{\"level\": {\"i\": 4}}"), good, 3, "\"level\" is a object"},
        {"int out of range", std::string("{\"level\": 4294967296}"), good, 3,
         "\"level\" is out of the int range"},
        {"both damaged", std::string("{\"level\""), std::string("[]"), -1,
         ".bak is damaged (not a JSON object"},
        {"damaged, no backup", std::string("nope"), std::nullopt, -1, "no backup, using defaults"},
        {"larger than the cap",
         "{\"level\": 4, \"pad\": \"" + std::string(Preferences::kMaxFileBytes, 'x') + "\"}", good, 3,
         "is damaged (larger than 1048576 bytes), using backup"},
        {"file lost, backup kept", std::nullopt, good, 3, "is missing, using backup"},
        {"first run", std::nullopt, std::nullopt, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path / "prefs.json";
        if (c.file) spit(file, *c.file);
        if (c.backup) spit(AtomicFile::backupPath(file), *c.backup);
        Log log;
        Preferences prefs(log, file);
        EXPECT_EQ(prefs.GetInt("level", -1), c.expect);
        if (*c.logLine) {
            EXPECT_TRUE(log.contains(c.logLine)) << (log.lines().empty() ? "(no log)" : log.lines().back());
            // Even when the backup is the damaged one, its path begins with that of the main file,
            // so this prefix fits.
            EXPECT_TRUE(log.contains("preferences: " + file.string()));
        } else {
            EXPECT_TRUE(log.lines().empty());
        }

        // The next write repairs the file and must not push the damaged one over the good backup.
        prefs.SetInt("other", 1);
        Log again;
        Preferences reopened(again, file);
        EXPECT_TRUE(again.lines().empty());
        // Recovered values must be carried into the new file: 3 from the backup is still there
        // beside "other". Where nothing could be recovered, "level" stays absent and reads as -1.
        EXPECT_EQ(reopened.GetInt("level", -1), c.expect);
        // An absent or damaged backup compares unequal to good, so those cases skip the check.
        if (c.backup == good) {
            EXPECT_EQ(slurp(AtomicFile::backupPath(file)), good);
        }
    }
}

TEST(Preferences, APathThatIsNoRegularFileIsRefusedAndNeverWritten) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. They return
        // void, as ASSERT_EQ requires, and a failed assertion leaves only the lambda, not the
        // test.
        void (*make)(const fs::path& file);
    } cases[] = {
        {"FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
        {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"link to a FIFO",
         [](const fs::path& f) {
             fs::path fifo = f.parent_path() / "fifo";
             ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
             fs::create_symlink(fifo, f);
         }},
        {"folder", [](const fs::path& f) { fs::create_directory(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path / "prefs.json";
        c.make(file);
        // symlink_status looks at the link itself, not its target. Replacing the link with a
        // regular file would therefore show up as a changed type below.
        const fs::file_status before = fs::symlink_status(file);
        Log log;
        Preferences prefs(log, file); // returns at once: nothing is opened for reading
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], "preferences: " + file.string() +
                                      " is not a regular file; using defaults, and nothing is written there");
        EXPECT_EQ(prefs.size(), 0u);
        prefs.SetInt("level", 2);
        EXPECT_EQ(prefs.GetInt("level"), 2) << "the run keeps its values in memory";
        EXPECT_FALSE(prefs.lastWriteSucceeded());
        // Still the one line from opening: the refused write adds none.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(fs::symlink_status(file).type(), before.type());
        EXPECT_FALSE(fs::exists(AtomicFile::tempPath(file)));
        EXPECT_FALSE(fs::exists(AtomicFile::backupPath(file)));
    }
}

TEST(Preferences, WriteFailureIsLoggedOnceAndTheValueStillChanges) {
    TempDir dir;
    // A regular file in place of the parent folder makes the write fail whatever the user's
    // permissions are, even for root.
    spit(dir.path / "blocker", "a file where the folder should be");
    const fs::path file = dir.path / "blocker" / "prefs.json";
    Log log;
    Preferences prefs(log, file);
    prefs.SetInt("level", 5);
    prefs.SetString("name", "x");
    EXPECT_EQ(prefs.GetInt("level"), 5);
    EXPECT_EQ(prefs.GetString("name"), "x");
    EXPECT_FALSE(prefs.lastWriteSucceeded());
    // Two failed writes, one line. Opening the store logged nothing, as the file merely counts as
    // absent.
    ASSERT_EQ(log.lines().size(), 1u);
    // rfind from position 0 can match only at the start, so this is a prefix test. The reason in
    // the parentheses is left open.
    EXPECT_EQ(log.lines()[0].rfind("preferences: could not write " + file.string() + " (", 0), 0u)
        << log.lines()[0];
}

TEST(Preferences, NonFiniteFloatsAreRefused) {
    TempDir dir;
    Log log;
    Preferences prefs(log, dir.path / "prefs.json");
    prefs.SetFloat("volume", 0.5f);
    prefs.SetFloat("volume", std::nanf(""));
    prefs.SetFloat("volume", INFINITY);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);
    // JSON has no notation for NaN or infinity. Each refused call is logged, unlike repeated write
    // failures.
    EXPECT_EQ(log.count("preferences: \"volume\" not set: the value is not a finite number"), 2u);
}

TEST(Preferences, DefaultPathIsInTheUserDataFolder) {
    TempDir dir;
    const char* old = getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards old only tells
    // whether the variable was set, so that an unset one is unset again for later tests.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
    fs::path p = Preferences::defaultPath();
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(p, dir.path / "Velun" / "Velun" / "prefs.json");
}

// A child process writes a counter in a loop and reports each value it has seen confirmed; it is killed at
// a random moment and the store must then open cleanly with the last confirmed value or the one in flight.
TEST(Preferences, SurvivesBeingKilledWhileWriting) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.json";
    const velun::test::KillRounds r = velun::test::KillWhileWriting(
        200, 20240611,
        [&](const std::function<void(int)>& confirm) {
            Log log;
            Preferences prefs(log, file);
            // Counting goes on from the stored value, or from 0 in an empty store. The loop has no
            // exit; only the kill ends it.
            for (int i = prefs.GetInt("counter", -1) + 1;; ++i) {
                prefs.SetInt("counter", i);
                confirm(i);
            }
        },
        [&](int confirmed, int round, int& durable) {
            Log log;
            Preferences prefs(log, file);
            const int stored = prefs.GetInt("counter", -1);
            // An empty log also rules out a recovery from the backup. The message is evaluated
            // only on failure, when there is a first line to show.
            EXPECT_TRUE(log.lines().empty()) << "round " << round << ": " << log.lines().front();
            // The child confirms a value only after SetInt returned, so the store holds that value or the
            // next.
            EXPECT_GE(stored, confirmed) << "round " << round;
            // With 41 confirmed, a kill after 42 is written but before confirm(42) leaves 42.
            EXPECT_LE(stored, confirmed + 1) << "round " << round;
            durable = stored;
            // The conditions are repeated because EXPECT macros do not hand back their outcome.
            return log.lines().empty() && stored >= confirmed && stored <= confirmed + 1;
        });
    // Without these two the test could pass with each child killed before it wrote anything.
    // Counting starts at 0, so a value above 0 takes more than one write.
    EXPECT_GT(r.roundsWithWrites, 0);
    EXPECT_GT(r.durable, 0);
    RecordProperty("roundsWithWrites", r.roundsWithWrites);
    RecordProperty("lastValue", r.durable);
}
