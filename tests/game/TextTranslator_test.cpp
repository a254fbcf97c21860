// Localised texts: the language chosen from the device, the spreading of letters per language, the strict
// translations file and the game's own file.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/FontTable.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/World.h"
#include "platform/services/Device.h"
#include "platform/services/Resources.h"
#include "presentation/TextTranslatorController.h"
#include "presentation/Translations.h"
#include "support/EngineFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Project folder shared by the tests below; its translations supply the ids "word" and "twice".
std::string fixture() {
    return std::string(VELUN_TEST_DATA) + "/fixtures/textdisplay";
}

// An engine with no scene loaded and a single translator on a new object. The language goes in
// through the engine options, before the component exists. currentLang can be read straight after
// construction, without a step, because AddComponent has already set the translator up. The world
// owns the component; tr only points to it.
struct Translator : velun::test::EngineFixture {
    explicit Translator(const std::string& language)
        : velun::test::EngineFixture(fixture(), options(language)) {
        tr = engine->world().CreateObject("Translator")->AddComponent<TextTranslatorController>();
    }
    static engine::EngineOptions options(const std::string& language) {
        engine::EngineOptions o;
        o.language = language;
        return o;
    }
    TextTranslatorController* tr = nullptr;
};

// Binary mode keeps line endings and UTF-8 bytes as they are in the file. A file that cannot be
// opened yields an empty string rather than an error, which the JSON checks of the caller then
// report.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The languages fall into three groups: three spaces between letters for most, one for RUSS, and
// none for KO, CH, CHT and JP, whose text comes back as written, including the single space in the
// Korean entry.
TEST(TextTranslator, OneEntryInEveryLanguage) {
    struct Case {
        const char* code;
        std::string expected;
    };
    const std::string sp3 = "   ";
    const Case cases[] = {
        {"EN", "H" + sp3 + "i" + "      " + "y" + sp3 + "o"}, // one space between words becomes six
        {"FR", "n" + sp3 + "é\nl" + sp3 + "à"},               // nothing next to a line break; é whole
        {"IT", "e\u0301" + sp3 + "o"},                        // the decomposed accent stays on its e
        {"GER", "Ö" + sp3 + "l"},
        {"ES", "¡" + sp3 + "S" + sp3 + "í" + sp3 + "!" + sp3 + "\r"}, // a carriage return is a letter
        {"RUSS", "ж у к    т ы"},                                     // one space, four between words
        {"PO", "a" + sp3 + "\U0001F319" + sp3 + "b"},                 // the surrogate pair is one character
        {"KO", "한국어 글"},
        {"CH", "你好"},
        {"CHT", "你們好"},
        {"JP", "こんにちは"},
    };
    for (const Case& c : cases) {
        Translator t(c.code);
        // Also shows that the game's own codes, such as "RUSS" or "CHT", pass through the device
        // unchanged. Stopping here avoids comparing a text in the wrong language.
        ASSERT_EQ(t.tr->currentLang, c.code);
        auto text = t.tr->GetText("word");
        ASSERT_TRUE(text) << c.code;
        EXPECT_EQ(*text, c.expected) << c.code;
        EXPECT_EQ(t.tr->IsCurrentLangChinese(), std::string(c.code) == "CH" || std::string(c.code) == "CHT");
    }
}

// Gaps go between whole characters, and a line break takes none on either side. A space in the
// source is not treated as a letter: padding it on both sides would give 3 + 1 + 3 = 7 spaces, but
// AddSpace makes it 6, and AddOneSpace makes it 4 instead of 3. Accents, joined emoji and skin
// tones stay attached to the character before them.
TEST(TextTranslator, SpreadingKeepsEveryCharacterWhole) {
    struct Case {
        std::string in, addSpace, addOneSpace;
    };
    const Case cases[] = {
        {"", "", ""},
        {"A", "A", "A"},
        {"AB", "A   B", "A B"},
        {"A B", "A      B", "A    B"},
        {"A\nB", "A\nB", "A\nB"},
        {"A\n\nB", "A\n\nB", "A\n\nB"},
        {"éж", "é   ж", "é ж"},
        {"e\u0301\u0327x", "e\u0301\u0327   x", "e\u0301\u0327 x"}, // two marks on one letter
        {"\u0301a", "\u0301   a", "\u0301 a"},                      // a lone mark is a character
        {"\n\u0301", "\n\u0301", "\n\u0301"},                       // no mark joins a newline
        {"\U0001F469\u200D\U0001F467!", "\U0001F469\u200D\U0001F467   !", "\U0001F469\u200D\U0001F467 !"},
        {"\U0001F44B\U0001F3FDx", "\U0001F44B\U0001F3FD   x", "\U0001F44B\U0001F3FD x"}, // skin tone
        {"\xFF"
         "a",
         "\xFF   a", "\xFF a"}, // a malformed byte passes through
    };
    // Both functions are static and need no engine, so the rows run without a fixture.
    for (const Case& c : cases) {
        EXPECT_EQ(TextTranslatorController::AddSpace(c.in), c.addSpace) << c.in;
        EXPECT_EQ(TextTranslatorController::AddOneSpace(c.in), c.addOneSpace) << c.in;
    }
}

// The language part decides, not the region: "ca_ES" is Catalan and falls back to EN although its
// region is Spain. Chinese is the exception, where TW or the script tag Hant selects CHT and
// everything else here, even a bare "zh", gives CH. Hyphen and underscore both work as separators.
TEST(TextTranslator, LanguageComesFromTheLocaleOnce) {
    struct Case {
        const char* locale;
        const char* code;
    };
    const Case cases[] = {{"en_US", "EN"},      {"fr_CA", "FR"}, {"zh_TW", "CHT"}, {"zh_Hant_HK", "CHT"},
                          {"zh_CN", "CH"},      {"zh", "CH"},    {"pt_BR", "PO"},  {"ca_ES", "EN"},
                          {"ru-RU", "RUSS"},    {"ja_JP", "JP"}, {"ko_KR", "KO"},  {"de_AT", "GER"},
                          {"zh_Hans_SG", "CH"}, {"", "EN"}};
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Device::languageCodeFor(c.locale), c.code) << c.locale;
        // An empty locale is only checked through the static function; the block after the loop
        // covers an engine started with no language at all.
        if (!*c.locale) continue;
        // The command line's locale reaches the translator through the device.
        Translator t(c.locale);
        EXPECT_EQ(t.tr->currentLang, c.code) << c.locale;
    }
    // No locale at all: English.
    {
        velun::test::EngineFixture none(fixture());
        auto* tr = none->world().CreateObject("T")->AddComponent<TextTranslatorController>();
        EXPECT_EQ(tr->currentLang, "EN");
        // CH is the Chinese font even when the language is not Chinese; only CHT switches it, as
        // checked below.
        EXPECT_EQ(tr->font_ch, "CH");
    }

    Translator cht("CHT");
    EXPECT_EQ(cht.tr->font_ch, "CHT") << "traditional Chinese keeps its own glyph forms";
    // Changing the device's language after the translator exists must leave the translator as it
    // was.
    cht->device().overrideLanguage("FR");
    EXPECT_EQ(cht.tr->currentLang, "CHT") << "chosen once, at creation";
}

TEST(TextTranslator, UnknownIdGivesNoTextAndOneLogLineSharedIdGivesTheFirst) {
    Translator t("EN");
    EXPECT_FALSE(t.tr->GetText("nope"));
    // Asked twice on purpose: both calls return nothing, yet the log count below must stay at 1,
    // since a text requested every frame would otherwise flood the log.
    EXPECT_FALSE(t.tr->GetText("nope"));
    EXPECT_FALSE(t.tr->GetText("Word")) << "case-sensitive";
    EXPECT_EQ(t->log().count("text id does not exist: \"nope\""), 1u);
    EXPECT_EQ(t.tr->GetText("twice").value_or(""), "f   i   r   s   t");
    // A second translator stays out of the way.
    auto* second = t->world().CreateObject("Second")->AddComponent<TextTranslatorController>();
    EXPECT_EQ(TextTranslatorController::Instance.get(), t.tr);
    EXPECT_FALSE(second->datosJSON.loaded());
}

// parse() returns the error text, or nothing on success. Each message has the file name, the path
// of the offending value inside the JSON and the reason, so that an editor of the file can find
// the spot. A refused file leaves the table unloaded.
TEST(Translations, BadFilesAreRefusedWithPathAndReason) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {"[]", "T.json: /: expected an object, found an array"},
        {"{\"texts\": [], \"extra\": 1}", "T.json: /extra: unknown member (expected \"texts\")"},
        {"{}", "T.json: /texts: missing member"},
        {"{\"texts\": {}}", "T.json: /texts: expected an array of entries, found an object"},
        {"{\"texts\": [3]}", "T.json: /texts/0: expected an entry object, found a number"},
        {"{\"texts\": [{\"EN\": \"a\"}]}", "T.json: /texts/0/id: missing member"},
        {"{\"texts\": [{\"id\": \"a\", \"EN\": 1}]}",
         "T.json: /texts/0/EN: expected a string, found a number"},
        {"{\"texts\": [{\"id\": \"a\", \"EM\": \"x\"}]}",
         "T.json: /texts/0/EM: unknown member (expected \"id\" or a language code)"},
        {"{\"texts\": [{\"id\": \"\"}]}", "T.json: /texts/0/id: empty identifier"},
    };
    for (const Case& c : cases) {
        // A new table for each row, so loaded() can only reflect this row's parse.
        Translations t;
        auto err = t.parse(c.json, "T.json");
        ASSERT_TRUE(err) << c.json;
        EXPECT_EQ(*err, c.message);
        EXPECT_FALSE(t.loaded());
    }
    Translations t;
    // The input is cut off after 11 characters, so the error sits at column 12, just past the end,
    // where entry 0 was due. Only the beginning of the message is compared: rfind with position 0
    // matches a prefix, which leaves the rest of the wording free.
    auto err = t.parse("{\"texts\": [", "T.json");
    ASSERT_TRUE(err);
    EXPECT_EQ(err->rfind("T.json: /texts/0: line 1, column 12: invalid JSON", 0), 0u) << *err;
    // The same key twice in one object is an error that refuses the file, unlike an id shared by
    // two entries, which still loads.
    err = t.parse(R"({"texts": [{"id": "a", "EN": "x", "EN": "y"}]})", "T.json");
    ASSERT_TRUE(err);
    EXPECT_EQ(err->rfind("T.json: /texts/0/EN: ", 0), 0u) << "a language given twice: " << *err;

    // The lesser problems load, and --validate reports them.
    auto problems =
        Translations::check(R"({"texts": [{"id": "a", "EN": "x"}, {"id": "a", "EN": "y"}]})", "T.json");
    // Each entry has only EN, so 10 of the 11 languages are missing per entry: indexes 0 to 9 for
    // the first, 10 to 19 for the second, and the repeated id last at 20. The ASSERT also protects
    // the indexing below.
    ASSERT_EQ(problems.size(), 21u);
    EXPECT_EQ(problems[0], "T.json: /texts/0/FR: missing text of \"a\"");
    EXPECT_EQ(problems[10], "T.json: /texts/1/FR: missing text of \"a\"");
    EXPECT_EQ(problems[20], "T.json: /texts/1/id: identifier \"a\" already used by an earlier entry");
}

// Every text the game shows is there in all eleven languages, and the language's font draws every
// character of it.
TEST(Translations, TheGameFileIsCompleteAndEveryGlyphIsInItsFont) {
    const std::string file = std::string(VELUN_SOURCE_DIR) + "/assets/Translations.json";
    std::string json = readFile(file);
    // Compared with an empty list instead of testing empty(), so that a failure prints the
    // problems themselves.
    EXPECT_EQ(Translations::check(json, "Translations.json"), std::vector<std::string>{});
    Translations t;
    ASSERT_FALSE(t.parse(json, "Translations.json"));
    // The check above cannot notice an entry that is absent altogether, so the required ids are
    // listed here. Add an id when the game starts to show a new text.
    for (const char* id : {"loading",
                           "txt_remember",
                           "txt_end",
                           "txt_letgo",
                           "text_clock",
                           "menu_continue",
                           "menu_begin",
                           "menu_settings",
                           "menu_credits",
                           "menu_achievements",
                           "menu_language",
                           "menu_music_volume",
                           "menu_effects_volume",
                           "menu_colour_symbols",
                           "menu_resume",
                           "menu_back_to_menu",
                           "menu_quit",
                           "menu_confirm_start_over",
                           "unfinished_card",
                           "unfinished_back",
                           "credits_thanks"})
        EXPECT_TRUE(t.find(id)) << id;

    engine::Log log;
    engine::FontTable table;
    ASSERT_TRUE(table.loadFile(std::string(VELUN_SOURCE_DIR) + "/assets/fonts/fonts.json", log));
    // A software renderer drawing into a small memory surface needs no window. Its size does not
    // matter, as only the presence of glyphs is asked for.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        // Lives in an inner block so that it is destroyed before the SDL renderer it was given.
        engine::TextRenderer text(log, renderer, table);
        for (const Translations::Entry& e : t.entries())
            for (std::string_view lang : Translations::kLanguages) {
                // The text is spread first, as on screen, so the glyph check sees the same string
                // the player would, added spaces included.
                std::string spread = TextTranslatorController::Spread(Translations::text(e, lang), lang);
                std::string font = lang == "CHT" ? "CHT" : std::string(lang);
                EXPECT_TRUE(text.missingGlyphs(spread, font).empty()) << e.id << " " << lang;
            }
    }
    // The renderer goes first because it draws into the surface, which must outlive it.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace
