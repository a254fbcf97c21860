/*
 * Loads font tables from files and from inline JSON, and checks which font file and face each
 * language ends up with. The game's own table is checked first, against the names stored in the
 * fonts themselves; then broken tables are loaded over it to show that a failed load changes
 * nothing. The last two tests cover how one entry is picked from a list of candidates. The
 * expected paths need the Noto fonts installed in the system folders named here.
 */
#include "platform/core/Log.h"
#include "platform/render/FontTable.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;

namespace {

// The closing slash matters: file names are appended to this as they are.
const std::string kFixtures = std::string(VELUN_TEST_DATA) + "/fixtures/text/";
const std::string kGameTable = std::string(VELUN_SOURCE_DIR) + "/assets/fonts/fonts.json";

} // namespace

TEST(TextFontTable, GameTableMapsEveryLanguageToItsFontAndFace) {
    Log log;
    FontTable table;
    ASSERT_TRUE(table.loadFile(kGameTable, log)) << table.lastError();
    EXPECT_EQ(table.fallbackLanguage(), "EN");

    const std::string sans = "/usr/share/fonts/truetype/noto/NotoSans-";
    const std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-";
    struct Case {
        const char* code;
        std::string family; // file prefix
        const char* ext;
        // Index of the font inside its file. A .ttf here holds one font, so 0; the four CJK
        // languages share one .ttc and differ only by this number.
        int face;
    } cases[] = {{"EN", sans, ".ttf", 0},  {"FR", sans, ".ttf", 0}, {"IT", sans, ".ttf", 0},
                 {"GER", sans, ".ttf", 0}, {"ES", sans, ".ttf", 0}, {"RUSS", sans, ".ttf", 0},
                 {"PO", sans, ".ttf", 0},  {"JP", cjk, ".ttc", 0},  {"KO", cjk, ".ttc", 1},
                 {"CH", cjk, ".ttc", 2},   {"CHT", cjk, ".ttc", 3}};
    // With equal counts and each code below found, the table can have no language that is not
    // listed here.
    EXPECT_EQ(table.languages().size(), std::size(cases));
    for (const auto& c : cases) {
        const FontTable::Entry* e = table.find(c.code);
        ASSERT_NE(e, nullptr) << c.code;
        // For KO this expects /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc with face 1,
        // and the same face number in the Bold file.
        EXPECT_EQ(e->regular, (FontTable::Face{c.family + "Regular" + c.ext, c.face})) << c.code;
        EXPECT_EQ(e->bold, (FontTable::Face{c.family + "Bold" + c.ext, c.face})) << c.code;
        EXPECT_TRUE(e->hasBold) << c.code;
        EXPECT_EQ(e->script.size(), 4u) << c.code;
    }
    EXPECT_EQ(table.find("RUSS")->script, "Cyrl");
    // Face numbers are only right if the collection orders its regions as we expect; ask the fonts.
    ASSERT_EQ(TTF_Init(), 0);
    for (auto [code, family] : {std::pair{"JP", "Noto Sans CJK JP"}, std::pair{"KO", "Noto Sans CJK KR"},
                                std::pair{"CH", "Noto Sans CJK SC"}, std::pair{"CHT", "Noto Sans CJK TC"}}) {
        for (const auto* face : {&table.find(code)->regular, &table.find(code)->bold}) {
            // The size is arbitrary, as only the family name is read. Each font is closed before
            // TTF_Quit, which must come last.
            TTF_Font* f = TTF_OpenFontIndex(face->file.c_str(), 12, face->face);
            ASSERT_NE(f, nullptr) << face->file;
            EXPECT_STREQ(TTF_FontFaceFamilyName(f), family) << code;
            TTF_CloseFont(f);
        }
    }
    TTF_Quit();
    EXPECT_EQ(table.find("ru"), nullptr) << "codes are exact";
    // find gives null for an unknown code, while resolve gives the fallback language's entry.
    EXPECT_EQ(table.resolve("XX"), table.find("EN"));
}

TEST(TextFontTable, BrokenTablesNameFilePathAndReasonAndKeepThePreviousTable) {
    struct Case {
        const char* file;
        // Begins with ": " because it follows the file name directly. Numbers in it are positions
        // in a candidate list, so regular/0 is the first candidate.
        const char* path;   // JSON path in the message
        const char* reason; // part of the reason
    } cases[] = {
        {"bad_json.json", ": /languages/EN: line 5, column 3: ", "invalid JSON"},
        {"bad_face.json", ": /languages/JP/regular/0: ", "cannot open face 40"},
        {"not_a_font.json", ": /languages/EN/bold/0: ", "not_a_font.ttf"},
        {"no_file_exists.json", ": /languages/EN/regular: ", "none of the font files exists"},
        {"no_font_installed.json", ": /languages/EN/regular: ",
         "none of the font files exists: \"Velun Missing Sans\" Regular, /nowhere/Missing-Regular.ttf"},
        {"family_without_style.json", ": /languages/EN/regular/0/style: ", "missing member"},
        {"family_and_file.json", ": /languages/EN/regular/0: ", "either a \"file\" or a \"family\""},
        {"unknown_fallback.json", ": /fallback: ", "\"XX\" is not in /languages"},
        {"typo_member.json", ": /languages/EN/blod: ", "unknown member"},
        {"bad_script.json", ": /languages/EN/script: ", "four-letter"},
        {"face_not_integer.json", ": /languages/EN/regular/0/face: ", "face index"},
        {"does_not_exist.json", ": /: ", "cannot read"},
    };
    for (const auto& c : cases) {
        Log log;
        FontTable table;
        // A good table is loaded first, in a fresh FontTable for each case, so there is something
        // for the failed load to damage.
        ASSERT_TRUE(table.loadFile(kGameTable, log));
        std::string file = kFixtures + c.file;
        EXPECT_FALSE(table.loadFile(file, log)) << c.file;
        const std::string& err = table.lastError();
        // rfind from position 0 matches only at the start, so the message has to begin with the
        // file and path, for example "bad_face.json: /languages/JP/regular/0: " after the fixture
        // folder.
        EXPECT_EQ(err.rfind(file + c.path, 0), 0u) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_TRUE(log.contains(err)) << "the reason is logged";
        // Nothing of the broken table is half-applied.
        EXPECT_EQ(table.languages().size(), 11u) << c.file;
        // bad_face.json asks for face 40 here; a table changed before its check would show that
        // instead of 0.
        EXPECT_EQ(table.find("JP")->regular.face, 0) << c.file;
    }
}

TEST(TextFontTable, FirstExistingCandidateWinsAndRelativePathsReadFromTheTableFolder) {
    Log log;
    FontTable table;
    const char* json = R"({
        // comments are allowed
        "fallback": "EN",
        "languages": {
            "EN": { "regular": [ { "file": "/nowhere/NotoSans-Regular.ttf" }, { "file": "NotoSans-Regular.ttf" } ] },
            "KO": { "regular": [ { "file": "../../opentype/noto/NotoSansCJK-Regular.ttc", "face": 1 } ],
                    "direction": "ltr" }
        }
    })";
    // The third argument is the folder that relative file names start from; an inline table has no
    // folder of its own.
    ASSERT_TRUE(table.loadString(json, "inline.json", "/usr/share/fonts/truetype/noto", log))
        << table.lastError();
    // The first candidate does not exist, so the second is taken and joined to the folder.
    EXPECT_EQ(table.find("EN")->regular.file, "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
    EXPECT_FALSE(table.find("EN")->hasBold);
    EXPECT_EQ(table.find("EN")->bold, table.find("EN")->regular) << "bold falls back to the regular face";
    // The two ".." steps climb from truetype/noto to /usr/share/fonts. Faces are compared by their
    // text, so the stored path has to be the shortened one, without "..".
    EXPECT_EQ(table.find("KO")->regular,
              (FontTable::Face{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 1}));
}

TEST(TextFontTable, FamiliesAreFoundThroughFontconfigAndFilesStandInForMissingOnes) {
    Log log;
    FontTable table;
    // Each list is tried in order, whatever the kind of candidate. Regular goes past an
    // uninstalled family to a file; bold stops at its family, so the nonexistent file after it
    // does no harm.
    const char* json = R"({
        "fallback": "EN",
        "languages": {
            "EN": { "regular": [ { "family": "Velun Missing Sans", "style": "Regular" },
                                 { "file": "NotoSans-Regular.ttf" } ],
                    "bold": [ { "family": "Noto Sans", "style": "Bold" }, { "file": "/nowhere/Bold.ttf" } ] },
            "KO": { "regular": [ { "family": "Noto Sans CJK KR", "style": "Bold" } ] }
        }
    })";
    ASSERT_TRUE(table.loadString(json, "inline.json", "/usr/share/fonts/truetype/noto", log))
        << table.lastError();
    // The exact family has to be found: fontconfig by itself answers an unknown name with its
    // closest match, and accepting that would keep the file candidate from being reached.
    EXPECT_EQ(table.find("EN")->regular.file, "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
    EXPECT_EQ(table.find("EN")->bold.file, "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf");
    // The face inside a collection comes from fontconfig too: the table names no index here.
    EXPECT_EQ(table.find("KO")->regular,
              (FontTable::Face{"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 1}));
}
