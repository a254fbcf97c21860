/*
 * Runs the game as a separate process with chosen arguments and checks its exit code and what it
 * prints. Most tests walk a table of cases, build a command line from each row and look for an
 * expected piece of text in the output. The codes expected are 0 for a good run, 2 for a command
 * line that cannot be used and 3 for scenes or assets that are missing or invalid. Validation
 * results are looked for on stdout, complaints about options on stderr. Each run is given a
 * preferences path of its own, so the tests name the file it uses.
 */
#include "support/EngineFixture.h"
#include "support/RunVelun.h"

#include <gtest/gtest.h>

#include <vector>

using velun::test::runVelun;

namespace {
// Returns the path already in single quotes, so callers append it to a command line as it is; a
// subfolder has to go in through name, as "validate/" + folder does.
std::string fixture(const std::string& name) {
    return "'" + std::string(VELUN_TEST_DATA) + "/fixtures/" + name + "'";
}
// Gives the whole option, name and quoted path together, without a space before it; callers put
// that in.
std::string prefs() {
    return "--prefs '" + (velun::test::tempDir("cli") / "prefs.json").string() + "'";
}
} // namespace

TEST(CommandLine, HeadlessRunPrintsScenesAndDone) {
    auto r = runVelun("--headless --scene Empty --frames 60 --assets " + fixture("app") + " " + prefs());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Compared whole, not searched: one more line on stdout, or another frame count than the 60
    // asked for, fails the test.
    EXPECT_EQ(r.out, "scene: Empty\ndone: frames=60 scene=Empty\n");
}

TEST(CommandLine, ExitCodes) {
    struct Case {
        std::string args;
        int code;
        std::string inOut;
    } cases[] = {
        {"--headless --scene NoSuchScene --assets " + fixture("app"), 3, "scene missing: NoSuchScene"},
        {"--headless --frames", 2, ""},
        {"--headless --screen 12by7", 2, ""},
        {"--headless --no-such-option", 2, ""},
        {"--validate --assets " + fixture("broken"), 3,
         "scenes/UnknownType.json: /objects/0/components/0/type: unknown type \"NoSuchType\""},
        {"--validate --assets " + fixture("app"), 0, "validate: 1 scenes"},
        {"--validate", 0, "validate:"},
    };
    for (auto& c : cases) {
        // The preferences option goes last, so in the row that ends in --frames the next word is
        // --prefs, not the end of the line, and the run must still end with code 2.
        auto r = runVelun(c.args + " " + prefs());
        EXPECT_EQ(r.exitCode, c.code) << c.args << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find(c.inOut), std::string::npos) << c.args << "\n" << r.out;
    }
}

// Each folder holds its own broken assets; the test wants the expected lines and no further
// errors.
TEST(CommandLine, ValidateNamesTheFileTheJsonPathAndTheReasonOfEachError) {
    struct Case {
        std::string folder;           // under tests/fixtures/validate
        std::vector<std::string> out; // each a whole line "file: /json/path: reason" (or its start)
    } cases[] = {
        {"template-key", {"Templates/Lamp.json: /object/positon: unknown key \"positon\""}},
        {"level",
         {"Levels/RotationPieces/level_1.json: /width: expected a whole number from 1 to 1024, found 0"}},
        {"camera",
         {"CameraSettingsSO/RudodavaVavez/Tablet.json: /panSpeed: expected a number from -1e+06 to 1e+06, "
          "found a string"}},
        {"event",
         {"scenes/S.json: /objects/1/components/0/musicName: unknown audio event \"event:/SFX/Blop\" (not in "
          "audio/bank.json)",
          "scenes/S.json: /objects/2/components/1/onClick/0/argument: unknown audio event "
          "\"event:/SFX/Nope\" "
          "(not in audio/bank.json)"}},
        {"anim",
         {"scenes/S.json: /objects/1/components/0/controller: dangling animator controller "
          "\"Animations/Missing.controller\" (no such file)",
          "scenes/S.json: /objects/2/components/0/timeline: timeline \"../../etc/Timeline\" is outside the "
          "assets folder"}},
        {"template-ref",
         {"scenes/S.json: /objects/1/components/0/cursorInputTemplate: dangling template \"Markers/Nope\" "
          "(no such "
          "file)",
          "Markers/Touch.json: /object/activ: unknown key \"activ\""}},
        {"gamemanager", {"GameManager.json: /object/name: line 1, column 38: invalid JSON"}},
        {"bank", {"audio/bank.json: /sources: line 2, column 1: invalid JSON"}},
        {"layers", {"Settings/Layers.json: /1: expected a string"}},
    };
    for (auto& c : cases) {
        auto r = runVelun("--validate --assets " + fixture("validate/" + c.folder) + " " + prefs());
        EXPECT_EQ(r.exitCode, 3) << c.folder << "\n" << r.out << r.err;
        // Each line is searched for on its own, so the order of the reports does not matter.
        for (const std::string& line : c.out)
            EXPECT_NE(r.out.find(line), std::string::npos) << c.folder << ": " << line << "\n" << r.out;
        // Ties the total to the table: the "event" row lists two lines, so ", 2 errors" must be
        // printed, and an unlisted third error would fail it. The leading comma keeps 12 from
        // passing as 2. A new error in a fixture needs a new line in its row.
        EXPECT_NE(r.out.find(", " + std::to_string(c.out.size()) + " errors\n"), std::string::npos)
            << c.folder << "\n"
            << r.out;
    }
    // No assets folder at all is an error, not an empty success.
    auto r = runVelun("--validate --assets '" + (velun::test::tempDir("cli") / "missing").string() + "' " +
                      prefs());
    EXPECT_EQ(r.exitCode, 3) << r.out;
    // The search begins at the last part of the folder's path, so the temporary path before it
    // plays no part.
    EXPECT_NE(r.out.find("missing: /: the assets folder is missing\n"), std::string::npos) << r.out;
}

// Covers values too large for their type, negative, zero, not a number, or written in a form the
// option does not take, such as 1e3 for a frame count. 18446744073709551616 is 2^64, one more than
// 64 unsigned bits can hold.
TEST(CommandLine, NumbersOutOfRangeAreUsageErrors) {
    struct Case {
        std::string args;
        std::string option; // named in the message
    } cases[] = {
        {"--screenshot s.png@99999999999999999999", "--screenshot"},
        {"--frames 99999999999999999999", "--frames"},
        {"--frames -2", "--frames"},
        {"--frames 1e3", "--frames"},
        {"--seed 18446744073709551616", "--seed"},
        {"--seed=-1", "--seed"},
        {"--monkey 99999999999999999999", "--monkey"},
        {"--monkey=-3", "--monkey"},
        {"--dpi 1e99", "--dpi"},
        {"--dpi nan", "--dpi"},
        {"--dpi 0", "--dpi"},
        {"--screen 0x720", "--screen"},
        {"--screen 16385x720", "--screen"},
        {"--screen 1280x-720", "--screen"},
    };
    for (auto& c : cases) {
        auto r = runVelun("--headless " + c.args + " " + prefs());
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.out << r.err;
        // The code alone would not show which argument was refused, so stderr must name the
        // option.
        EXPECT_NE(r.err.find(c.option), std::string::npos) << c.args << "\n" << r.err;
    }
    // The largest values are still numbers.
    auto r = runVelun("--headless --scene Empty --frames 3 --seed 18446744073709551615 --assets " +
                      fixture("app") + " --screenshot s.png@9223372036854775807 " + prefs());
    // 2^64 - 1 as a seed and 2^63 - 1 as a screenshot frame are accepted. The run ends after 3
    // frames, long before that frame could come.
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}

TEST(CommandLine, WindowModeRunsUnderTheOffscreenDriver) {
    // Without --headless the game opens a window; SDL's offscreen driver lets that work on a
    // machine with no display.
    auto r = runVelun("--scene Empty --frames 20 --assets " + fixture("app") + " " + prefs(),
                      "SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // No --screen is passed, so this also pins the default window size.
    EXPECT_NE(r.err.find("window: 1280x720 opengl"), std::string::npos) << r.err;
}

TEST(CommandLine, MistakesAreToldWithWhatWouldBeRight) {
    struct Case {
        // env is handed to runVelun beside the arguments; the first row uses it to unset the
        // display variables, so that a developer's desktop gives the same result as a bare
        // machine.
        std::string args, env;
        int code;
        std::string inErr;
    } cases[] = {
        // No display and no --headless: SDL would fall back on a driver that shows nothing.
        {"--scene Empty --frames 5", "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY", 2,
         "no display to open a window on; use --headless"},
        {"--headless --scene Empty --lang XX", "", 2,
         "--lang takes one of EN, FR, IT, GER, ES, RUSS, PO, KO, CH, CHT, JP"},
        {"--headless --scene Empty --lang xx_YY", "", 2, "--lang takes one of"},
        {"--headless --scene Emtpy", "", 3, "the scenes are: Empty"},
        {"--headless --scene Empty --frames 2 --lang fr_CA", "", 0, ""},
        {"--headless --scene Empty --frames 2 --lang cht", "", 0, ""},
    };
    // The language rows mark the border: fr_CA and lower-case cht run, while XX and xx_YY are
    // refused. A misspelt scene ends with 3, not 2, because the option itself is well formed.
    for (auto& c : cases) {
        auto r = runVelun(c.args + " --assets " + fixture("app") + " " + prefs(), c.env);
        EXPECT_EQ(r.exitCode, c.code) << c.args << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << c.args << "\n" << r.err;
    }
}
