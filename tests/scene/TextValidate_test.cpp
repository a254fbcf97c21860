/*
 * Runs --validate on a fixture with three text mistakes and checks that each is reported with its
 * file and JSON path, and that nothing else is.
 */
#include "support/EngineFixture.h"
#include "support/RunVelun.h"

#include <gtest/gtest.h>

// --validate reads the translations file and every text id that scenes and templates set.
TEST(CommandLine, ValidateChecksTranslationsAndEveryTextId) {
    std::string assets = "'" + std::string(VELUN_TEST_DATA) + "/fixtures/text-validate'";
    std::string prefs = "--prefs '" + (velun::test::tempDir("cli-text") / "prefs.json").string() + "'";
    auto r = velun::test::runVelun("--validate --assets " + assets + " " + prefs);
    EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
    // The last entry fixes the total, so a fourth error would fail the test.
    for (const char* line : {
             "Translations.json: /texts/0/JP: missing text of \"label\"\n",
             "Translations.json: /texts/1/id: identifier \"label\" already used by an earlier entry\n",
             "scenes/Uses.json: /objects/1/components/1/id_text: text id \"nope\" is not in "
             "Translations.json\n",
             ", 3 errors\n",
         })
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    // An id with a missing translation or a duplicate entry still counts as known, so using
    // "label" must not be reported as well.
    EXPECT_EQ(r.out.find("\"label\" is not in"), std::string::npos) << r.out;
}
