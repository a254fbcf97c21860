// Data that once crashed, hung or escaped a loader: each case is a tiny assets folder or text, and must
// give one clear message with the file, the JSON path and the reason, and load nothing.
#include "support/EngineFixture.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioBank.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputScript.h"
#include "platform/render/FontTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace engine;
using velun::test::EngineFixture;

namespace {

using Files = std::map<std::string, std::string>;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Wraps the objects in a scene that fits on one line. The columns expected below count this
// prefix: its 27 characters and 29 more of the first case's own text put 1e999 at column 57, so a
// change of spacing here moves them.
std::string scene(const std::string& objects) {
    return R"({"scene": "S", "objects": [)" + objects + "]}";
}

// Seven templates of eight children each: 8^7 objects from a few hundred bytes.
Files templateBomb() {
    Files f{{"scenes/S.json", scene(R"({"template": "Templates/B6"})")},
            {"Templates/B0.json", R"({"object": {"name": "leaf"}})"}};
    // B1 to B6 refer eight times to the template one number lower. Seven references end with a
    // comma and the last one does not, which keeps the JSON valid. B5 by itself opens into 8^5 =
    // 32768 leaves, so the first child of B6 already holds more than the limit of 20000 objects.
    for (int i = 1; i < 7; ++i)
        f["Templates/B" + std::to_string(i) + ".json"] =
            R"({"object": {"children": [)" +
            repeat(R"({"template": "Templates/B)" + std::to_string(i - 1) + R"("},)", 7) +
            R"({"template": "Templates/B)" + std::to_string(i - 1) + R"("}]}})";
    return f;
}

// Three hundred templates, each holding the next: every file is shallow, the objects are not.
Files templateChain() {
    Files f{{"scenes/S.json", scene(R"({"template": "Templates/C0"})")},
            {"Templates/C300.json", R"({"object": {}})"}};
    // C0 to C299 have one child each, the next template, and C300 ends the chain. The loader must
    // give up long before that end: the expected message names C127, the 128th file of the chain.
    for (int i = 0; i < 300; ++i)
        f["Templates/C" + std::to_string(i) + ".json"] =
            R"({"object": {"children": [{"template": "Templates/C)" + std::to_string(i + 1) + R"("}]}})";
    return f;
}

// Selects the validate call for a case. The test passes fixed asset names to these calls, so the
// files of a case must include the one that its check asks for: scenes/S.json, Templates/B6.json,
// Animations/A.controller.json or Timelines/T.json.
enum class Check { Scene, Template, Controller, Timeline };

struct AssetCase {
    const char* name;
    Files files;
    Check check;
    std::vector<std::string> parts; // the file's one error holds every part
};

// Writes the files under a temporary folder and returns its path, which the test hands to
// EngineFixture as the assets folder. Parent folders are made first, because an ofstream does not
// create them.
std::string writeAssets(const Files& files) {
    auto root = velun::test::tempDir("hostile");
    for (auto& [path, text] : files) {
        std::filesystem::create_directories((root / path).parent_path());
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before an engine reads it.
        std::ofstream(root / path) << text;
    }
    return root.string();
}

} // namespace

TEST(HostileData, AssetsGiveOneMessageEachAndBuildNothing) {
    // A level opens an object and a list, so 15000 levels nest 30000 JSON containers around the
    // innermost empty object. A reader that recursed into them without a limit could run out of
    // stack.
    const std::string deepChildren = R"({"scene": "S", "objects": [)" + repeat(R"({"children": [)", 15000) +
                                     "{}" + repeat("]}", 15000) + "]}";
    // Two kinds of too large number are told apart. 1e999 is beyond a double (about 1.8e308), so
    // reading the text fails and the message has a line and a column, counted from 1 at the
    // number's first character. 3.5e38 fits a double but not a float, and 2e7 fits both; these are
    // read first and then refused by the range of -1e+06 to 1e+06, with the path alone. The deep
    // case gives the start and the end of its message, so the long path between them need not be
    // spelled out.
    AssetCase cases[] = {
        {"overflow in a scene",
         {{"scenes/S.json", scene(R"({"name": "A"}, {"position": [1e999, 0]})")}},
         Check::Scene,
         {"scenes/S.json: /objects/1/position/0: line 1, column 57: the number 1e999 is out of range"}},
        {"overflow in a template",
         {{"scenes/S.json", scene(R"({"template": "Templates/T"})")},
          {"Templates/T.json", R"({"object": {"scale": -1e999}})"}},
         Check::Scene,
         {"scenes/S.json: /objects/0/template: Templates/T.json: /object/scale: line 1, column 22: the "
          "number "
          "-1e999 is out of range"}},
        {"15000 levels of children",
         {{"scenes/S.json", deepChildren}},
         Check::Scene,
         {"scenes/S.json: /objects/0/children/0/children/0/", ": nested deeper than 256 levels"}},
        {"300 templates nesting each other",
         templateChain(),
         Check::Scene,
         {"Templates/C127.json: /object/children/0: objects nested deeper than 256 levels"}},
        {"seven templates of eight",
         templateBomb(),
         Check::Scene,
         {"scenes/S.json: /objects/0: more than 20000 objects in one scene or instance"}},
        {"seven templates of eight, instantiated",
         templateBomb(),
         Check::Template,
         {"Templates/B6.json: /object: more than 20000 objects in one scene or instance"}},
        {"position beyond Box2D",
         {{"scenes/S.json",
           scene(R"({"position": [3.5e38, 0], "components": [{"type": "BoxCollider2D"}]})")}},
         Check::Scene,
         {"scenes/S.json: /objects/0/position/0: expected a number from -1e+06 to 1e+06, found 3.5e+38"}},
        {"rotation beyond Box2D",
         {{"scenes/S.json", scene(R"({"rotation": 1e39})")}},
         Check::Scene,
         {"scenes/S.json: /objects/0/rotation: expected a number from -1e+06 to 1e+06, found 1e+39"}},
        {"collider size beyond Box2D",
         {{"scenes/S.json", scene(R"({"components": [{"type": "BoxCollider2D", "size": [1, 2e7]}]})")}},
         Check::Scene,
         {"scenes/S.json: /objects/0/components/0/size/1: expected a number from -1e+06 to 1e+06, found "
          "2e+07"}},
        {"overflow in a controller",
         {{"Animations/A.controller.json",
           R"({"states": [{"name": "S", "clip": {"duration": 1e999}}], "defaultState": "S"})"}},
         Check::Controller,
         {"Animations/A.controller: /states/0/clip/duration: line 1, column 48: the number 1e999 is out of "
          "range"}},
        {"a clip moving an object beyond Box2D",
         {{"Animations/A.controller.json",
           R"({"states": [{"name": "S", "clip": {"duration": 1, "curves": [{"property": "position",
               "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 4e38, 0]}]}]}}],
               "defaultState": "S"})"}},
         Check::Controller,
         {"Animations/A.controller: /states/0/clip/curves/0/keys/1/value/1: expected a number from -1e+06 to "
          "1e+06, "
          "found 4e+38"}},
        {"overflow in a timeline",
         {{"Timelines/T.json", R"({"duration": 1e999, "tracks": []})"}},
         Check::Timeline,
         {"Timelines/T: /duration: line 1, column 14: the number 1e999 is out of range"}},
        {"a controller naming a missing clip",
         {{"Animations/A.controller.json",
           R"({"states": [{"name": "S", "clip": "Nope"}], "defaultState": "S"})"}},
         Check::Controller,
         {"Animations/A.controller: /states/0/clip: clip \"Nope\" did not load (Nope: /: file not found)"}},
    };
    for (const AssetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine over the case's own folder, so objects or assets loaded for an earlier case
        // cannot affect this one.
        EngineFixture f(writeAssets(c.files));
        std::vector<std::string> errors;
        bool ok = c.check == Check::Scene      ? f->loader().validateScene("S", errors)
                  : c.check == Check::Template ? f->loader().validateTemplate("Templates/B6", errors)
                  : c.check == Check::Controller
                      ? f->animation().validateController("Animations/A.controller", errors)
                      : f->animation().validateTimeline("Timelines/T", errors);
        EXPECT_FALSE(ok);
        // This has to be an ASSERT, since the loop below reads errors[0]. It leaves the whole
        // test, so the cases after a failing one are not run.
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        // A part may stand anywhere in the message. A failure prints the first 300 characters,
        // because a path through hundreds of levels is very long.
        for (const std::string& part : c.parts)
            EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0].substr(0, 300);
        EXPECT_EQ(f->world().objectCount(), 0u);
    }
}

namespace {

// The three readers give one signature to loaders that report errors in different ways, so the
// table below can hold them as plain function pointers. This one returns what parse wrote to its
// error argument and drops the parsed bank.
std::string readBank(const std::string& text) {
    std::string error;
    AudioBank::parse(text, "bank.json", "", error);
    return error;
}
// The font table keeps its message itself, so it is fetched with lastError after the load and
// before the table goes away.
std::string readFonts(const std::string& text) {
    Log log;
    FontTable table;
    table.loadString(text, "fonts.json", "", log);
    return table.lastError();
}
std::string readScript(const std::string& text) {
    std::string error;
    InputScript::parse(text, "in.json", error);
    return error;
}

} // namespace

// Here the full message is compared. Keys in a path are escaped as in a JSON Pointer, ~ as ~0 and
// / as ~1, so that desc/ription does not look like two parts. 18446744073709551615 is 2^64 - 1,
// which would turn into -1 in a cast to a signed 64-bit integer; the expected answer names the
// upper bound.
TEST(HostileData, BanksFontTablesAndInputScriptsSayWhereAndWhy) {
    struct Case {
        const char* name;
        std::string (*load)(const std::string& text);
        // Strings and not literals, as one case builds its text and its expected path with repeat.
        // That path, /0/log and 254 times /0, has 256 parts: the list, the step and 254 brackets
        // are the 256 levels allowed, and the next bracket is refused.
        std::string text, error;
    } cases[] = {
        {"overflow in a bank", readBank, R"({"sources": {"x": {"seconds": 1e999}}, "events": []})",
         "bank.json: /sources/x/seconds: line 1, column 31: the number 1e999 is out of range"},
        {"truncated bank", readBank, "{\"sources\": {\n",
         "bank.json: /sources: line 2, column 1: invalid JSON (syntax error while parsing object key - "
         "unexpected end of input; expected string literal)"},
        {"overflow in a font table", readFonts,
         R"({"fallback": "EN", "languages": {"EN": {"regular": [{"file": "a.ttf", "face": 1e999}]}}})",
         "fonts.json: /languages/EN/regular/0/face: line 1, column 79: the number 1e999 is out of range"},
        {"overflow in an input script", readScript, R"([{"wait": 1e999}])",
         "in.json: /0/wait: line 1, column 11: the number 1e999 is out of range"},
        {"100000 levels inside a step", readScript,
         R"([{"log": )" + repeat("[", 100000) + repeat("]", 100000) + "}]",
         "in.json: /0/log" + repeat("/0", 254) + ": nested deeper than 256 levels"},
        {"a gesture of 1e30 seconds", readScript, R"([{"drag": [0, 0], "to": [9, 9], "duration": 1e30}])",
         "in.json: /0/duration: expected a number of at most 3600"},
        {"a slash in a key", readScript, R"({"desc/ription": "x", "steps": []})",
         "in.json: /desc~1ription: unknown key (a script has \"steps\", \"screen\" and \"description\")"},
        {"a whole number beyond long long", readScript, R"([{"waitFrames": 18446744073709551615}])",
         "in.json: /0/waitFrames: expected a whole number of at most 100000000"},
        {"a tilde in an option", readScript, R"({"steps": [{"tap": [1, 1], "fin~ger": 1}]})",
         "in.json: /steps/0/fin~0ger: unknown option for tap"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.load(c.text), c.error) << c.name;
}
