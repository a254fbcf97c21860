/*
 * Checks the device service without a window: how locale names become the game's language codes,
 * how overrides and the LANG variable choose the language, which addresses may be opened, and how
 * screen values and quitting are kept. Refusals are checked through the captured log as well as
 * through return values or the state left behind.
 */
#include "platform/core/Log.h"
#include "platform/services/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

// Case and separator do not matter, and a script outranks a region: "zh-Hans-HK" is CH although
// "zh_HK" is CHT. Unsupported or empty locales fall back to EN.
TEST(Device, LocalesMapToTheGamesLanguageCodes) {
    struct Case {
        const char* locale;
        const char* code;
    } cases[] = {
        {"en_US", "EN"},  {"fr_FR", "FR"},        {"it", "IT"},       {"de_AT", "GER"},
        {"es-MX", "ES"},  {"ru_RU", "RUSS"},      {"pt_BR", "PO"},    {"ko_KR", "KO"},
        {"ja_JP", "JP"},  {"zh", "CH"},           {"zh_CN", "CH"},    {"zh_SG", "CH"},
        {"zh_TW", "CHT"}, {"zh_HK.UTF-8", "CHT"}, {"zh-Hant", "CHT"}, {"zh-Hans-HK", "CH"},
        {"ZH_tw", "CHT"}, {"ca_ES", "EN"},        {"", "EN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Device::languageCodeFor(c.locale), c.code) << c.locale;
}

TEST(Device, LanguageDefaultsToEnglishAndTakesAnOverride) {
    Log log;
    Device device(log);
    EXPECT_EQ(device.language(), "EN");
    EXPECT_TRUE(device.overrideLanguage("cht"));
    EXPECT_EQ(device.language(), "CHT");
    EXPECT_TRUE(device.overrideLanguage("ja_JP"));
    EXPECT_EQ(device.language(), "JP");
    EXPECT_TRUE(device.overrideLanguage("ca")); // a language the game lacks reads as English
    EXPECT_EQ(device.language(), "EN");
    // Set to something other than the EN default, so the refused call below can be seen to keep
    // the current language rather than reset it.
    EXPECT_TRUE(device.overrideLanguage("RUSS"));
    EXPECT_FALSE(device.overrideLanguage("12!"));
    EXPECT_EQ(device.language(), "RUSS");
    EXPECT_TRUE(log.contains("device: unknown language: 12!"));
}

TEST(Device, DetectsTheSystemLanguage) {
    const char* old = getenv("LANG");
    // Copied into a string because setenv may invalidate the pointer getenv returned. LANG belongs
    // to the whole process, so it is put back before the check.
    std::string saved = old ? old : "";
    setenv("LANG", "zh_TW.UTF-8", 1);
    Log log;
    Device device(log, false);
    device.detectLanguage();
    if (old)
        setenv("LANG", saved.c_str(), 1);
    else
        unsetenv("LANG");
    EXPECT_EQ(device.language(), "CHT");
}

TEST(Device, OpensOnlyWebPagesAndHeadlessOnlyLogsThem) {
    Log log;
    Device device(log);
    EXPECT_TRUE(device.OpenURL("https://example.com/app?id=1"));
    EXPECT_TRUE(device.OpenURL("HTTP://example.com"));
    EXPECT_EQ(log.lines().at(0), "open url: https://example.com/app?id=1");
    for (const char* bad : {"ftp://example.com", "file:///etc/passwd", "javascript:alert(1)", "https://",
                            "http:///path", "https://exa mple.com", "example.com", ""}) {
        log.clearCaptured();
        EXPECT_FALSE(device.OpenURL(bad)) << bad;
        EXPECT_EQ(log.lines().at(0), std::string("open url refused: ") + bad);
    }
    EXPECT_EQ(device.openedURLs().size(), 2u);
}

TEST(Device, ScreenFrameRateAndQuit) {
    Log log;
    Device device(log);
    EXPECT_TRUE(device.headless());
    EXPECT_EQ(device.targetFrameRate(), 30);
    device.setScreenSize(1080, 1920);
    device.setDpi(440);
    device.setScreenSize(0, 100); // refused, keeps the last good size
    device.setDpi(-1);
    EXPECT_EQ(device.screenWidth(), 1080);
    EXPECT_EQ(device.screenHeight(), 1920);
    EXPECT_EQ(device.dpi(), 440.0f);
    // One refusal comes from the zero width and one from the negative dpi.
    EXPECT_EQ(log.count("refused"), 2u);
    device.setNeverSleep(true); // headless: only remembered
    EXPECT_TRUE(device.neverSleep());
    EXPECT_FALSE(device.quitRequested());
    device.Quit();
    EXPECT_TRUE(device.quitRequested());
}
