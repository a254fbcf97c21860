// The opening, the menu and the credits as a player meets them: real taps through the UI input path, the
// settings applied at once and kept across a restart, the mix following the volume settings, and the pause
// of a story stage.
#include "core/PauseMenu.h"
#include "core/SettingsPanel.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/TextTranslatorController.h"
#include "support/EngineFixture.h"
#include "support/RunVelun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using velun::test::runVelun;

namespace {

// Tests the screens around the story from outside and from inside. The outside tests write a prefs
// file and a JSON script of steps, let a separate run of the game play it, then look at its exit
// code, its output and the prefs it stored. The inside tests load scenes into an engine fixture
// and call the panels, or feed the input, frame by frame. Stored preferences link the two halves
// of several tests: what one run or engine saves is what the next one, or the test itself, reads
// back.
const std::string kAssets = std::string(VELUN_TEST_DATA) + "/../assets";

// Replaces what the file held. The stream is a temporary, so it is flushed and closed at the end
// of the statement, before a run started afterwards opens the file.
void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p) << text;
}

// With exceptions off, a missing or malformed file gives a discarded value rather than an object;
// comments in the JSON are accepted.
nlohmann::json readJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false, true);
}

// The opening touched, then the menu's steps once it takes touches.
std::string throughTheOpening(const std::string& menuSteps) {
    // The fixed part ends in a comma, so menuSteps must hold at least one step, written as
    // comma-separated JSON objects with no trailing comma. Waiting for interaction before the
    // first of them keeps a tap from landing while the menu still ignores touches.
    return R"({"steps": [ {"waitFrames": 10}, {"tap": {"frac": [0.5, 0.5]}}, {"waitScene": "ChooseLevel", "timeout": 10},
             {"waitUntil": "interaction allowed", "timeout": 10}, )" +
           menuSteps + "]}";
}

struct MenuCase {
    // Becomes the test's name suffix, so it may hold only letters, digits or underscores and must
    // not repeat.
    const char* name;
    const char* storedPrefs; // "" for a fresh store
    const char* steps;
    const char* expectedLine; // in the output or the log
    int expectedLevel;        // stored "level" at the end
};

class MenuLayout : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuLayout, TheLayoutFollowsTheStoredProgressAndItsButtonsLoad) {
    const MenuCase& c = GetParam();
    auto dir = velun::test::tempDir("menu-layout");
    // A case without stored text writes no file at all, so the game meets a missing store and not
    // an empty one.
    if (*c.storedPrefs) writeFile(dir / "prefs.json", c.storedPrefs);
    writeFile(dir / "run.json", throughTheOpening(c.steps));
    auto r = runVelun("--headless --frames 600 --input '" + (dir / "run.json").string() + "' --prefs '" +
                      (dir / "prefs.json").string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(c.expectedLine), std::string::npos) << r.out << r.err;
    nlohmann::json prefs = readJson(dir / "prefs.json");
    // The default of -1 matches no case, so even the cases that expect 0 need a level that was
    // really stored.
    EXPECT_EQ(prefs.value("level", -1), c.expectedLevel) << prefs.dump();
}

// The stored level carries the weight in the two starting-over cases: No must leave 5 as it was,
// Yes must bring it to 0. The line "scene: ChooseLevel" is already printed on entering the menu,
// so in the No case it is the level and the active Continue button that show nothing was reset.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuLayout,
    ::testing::Values(
        MenuCase{"FreshStoreBegins", "",
                 R"({"expectActive": "UI/BeginPanel/Begin"}, {"tap": {"object": "UI/BeginPanel/Begin"}},
                    {"tap": {"object": "UI/BeginPanel/Begin"}}, {"waitFrames": 30})",
                 "scene: 0_Prologue", 0},
        MenuCase{
            "StoredLevelContinues", R"({"level": 4})",
            R"({"expectActive": "UI/ContinuePanel/Continue"}, {"tap": {"object": "UI/ContinuePanel/Continue"}},
                    {"waitScene": "4_LighthouseShines", "timeout": 10})",
            "scene: 4_LighthouseShines", 4},
        MenuCase{"StartingOverAsksAndNoKeepsTheProgress", R"({"level": 5})",
                 R"({"tap": {"object": "UI/ContinuePanel/StartOver"}}, {"waitActive": "UI/ConfirmStartOver"},
                    {"tap": {"object": "UI/ConfirmStartOver/No"}}, {"waitFrames": 5},
                    {"expectActive": "UI/ContinuePanel/Continue"})",
                 "scene: ChooseLevel", 5},
        MenuCase{"StartingOverConfirmedResetsAndBegins", R"({"level": 5})",
                 R"({"tap": {"object": "UI/ContinuePanel/StartOver"}}, {"waitActive": "UI/ConfirmStartOver"},
                    {"tap": {"object": "UI/ConfirmStartOver/Yes"}}, {"waitFrames": 30})",
                 "U SURE YOU WANT TO DELETE YOUR BEAUTIFUL PROGRESS?", 0},
        MenuCase{"EscapeLeavesTheCreditsForTheMenu", "",
                 R"({"tap": {"object": "UI/Bottom/Credits"}}, {"waitScene": "Credits", "timeout": 10},
                    {"waitFrames": 10}, {"key": "escape"}, {"waitScene": "ChooseLevel", "timeout": 10},
                    {"log": "credits: escape went back to the menu"})",
                 "credits: escape went back to the menu", 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct Shipped : velun::test::EngineFixture {
    explicit Shipped(engine::EngineOptions o = {}) : velun::test::EngineFixture(kAssets, withAssets(o)) {}
    // Static because it runs while the base class is still being constructed. It works on its own
    // copy, so options that a test reuses for a second engine stay as they were.
    static engine::EngineOptions withAssets(engine::EngineOptions o) {
        o.assetsRoot = kAssets;
        return o;
    }
    // ASSERT_TRUE returns from this helper only: a failed load is recorded as a failure, but the
    // calling test carries on.
    void openMenu() {
        ASSERT_TRUE(engine->scenes().LoadSceneNow("1. OpenScene"));
        step(2);
        ASSERT_TRUE(engine->scenes().LoadSceneNow("ChooseLevel"));
        step(2);
    }
    std::string text(const std::string& path) {
        engine::SceneObject* o = engine->world().FindIncludingInactive(path);
        auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
};

TEST(MenuSettings, ALanguageChosenChangesEveryVisibleTextAtOnceAndSurvivesARestart) {
    auto prefs = velun::test::tempDir("menu-language") / "prefs.json";
    engine::EngineOptions o;
    o.prefsPath = prefs.string();
    {
        // The inner scope destroys this engine before the second one opens the same prefs file,
        // which is what makes it a restart.
        Shipped f(o);
        f.openMenu();
        // Expected words go through the same Spread call for the language, since the label holds
        // the spread form and not the plain word.
        EXPECT_EQ(f.text("UI/BeginPanel/Begin/Label"), TextTranslatorController::Spread("Begin", "EN"));
        auto* panel = f->world().FindObjectOfType<SettingsPanel>(true);
        ASSERT_NE(panel, nullptr);
        panel->NextLanguage(); // EN -> FR
        EXPECT_EQ(f.text("UI/BeginPanel/Begin/Label"), TextTranslatorController::Spread("Commencer", "FR"));
        EXPECT_EQ(f.text("UI/Bottom/Credits/Label"), TextTranslatorController::Spread("Crédits", "FR"));
        panel->PreviousLanguage();
        panel->PreviousLanguage(); // FR -> EN -> JP, the last of the list
        EXPECT_EQ(TextTranslatorController::Instance->currentLang, "JP");
        EXPECT_TRUE(f->world().Find("UI/Title")) << "Japanese keeps the Latin title";
        panel->PreviousLanguage(); // CHT: the Chinese title instead
        EXPECT_FALSE(f->world().Find("UI/Title"));
        EXPECT_TRUE(f->world().Find("UI/Title_CH"));
        // Back from CHT to JP, so the language left for the restart differs from the EN the menu
        // began with. Together with the volume and the symbols, three changed settings are now
        // waiting to be read back.
        panel->NextLanguage();
        panel->MusicDown();
        panel->ToggleColorSymbols();
    }
    Shipped again(o);
    again.openMenu();
    EXPECT_EQ(TextTranslatorController::Instance->currentLang, "JP");
    EXPECT_FLOAT_EQ(again->audio().musicVolume(), 0.9f);
    // The fallback passed here is 1, so a 0 can come only from the value stored by the first
    // engine.
    EXPECT_EQ(again->prefs().GetInt("colorSymbols", 1), 0);
}

// The loudness of two seconds of the opening's music, from one second after it enters (its fade-in done).
// Music enters once its sources are rendered off the main thread (seconds late in a sanitizer build), so the
// window starts where it enters.
double rmsOfRun(const std::filesystem::path& dir, const std::string& prefsText) {
    writeFile(dir / "prefs.json", prefsText);
    const std::string raw = (dir / "mix.raw").string();
    // SDL's disk driver writes the mix to a file instead of a sound device, so the loudness can be
    // measured from the samples. The scene name contains a space and has to stay quoted.
    auto r = runVelun("--headless --frames 450 --scene '1. OpenScene' --prefs '" +
                          (dir / "prefs.json").string() + "'",
                      "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> s;
    // Reads the file as native floats; an incomplete one at the end fails the read and is dropped.
    for (float v; in.read(reinterpret_cast<char*>(&v), sizeof v);)
        s.push_back(v);
    // Finds the first sample that is not practically zero. In a fully silent recording this runs
    // to the end of the data.
    size_t onset = 0;
    while (onset < s.size() && std::fabs(s[onset]) < 1e-6f)
        ++onset;
    // The samples are interleaved stereo at 48000 per second, so one second is 96000 values. With
    // the onset at 10000 the window runs from 106000 to 298000: 192000 values, or two seconds.
    const size_t from = onset + 2 * 48000, to = from + 2 * 2 * 48000;
    // A silent or too short recording counts as loudness 0. The muted run may end here, while the
    // full run is protected by the caller's lower bound.
    if (to > s.size()) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

TEST(MenuSettings, HalfTheMusicVolumeHalvesTheMusic) {
    const double full = rmsOfRun(velun::test::tempDir("volume-full"), "{}");
    const double half = rmsOfRun(velun::test::tempDir("volume-half"), R"({"musicVolume": 0.5})");
    const double muted = rmsOfRun(velun::test::tempDir("volume-off"), R"({"musicVolume": 0.0})");
    // Keeps the division below meaningful and shows that music was recorded at all; without it a
    // run with no sound would also look correctly muted.
    ASSERT_GT(full, 0.01);
    // The setting must act as a linear gain: if the full run measures 0.20, the half run has to
    // lie between 0.094 and 0.106.
    EXPECT_NEAR(half / full, 0.5, 0.03);
    EXPECT_LT(muted, 1e-4);
}

TEST(MenuCredits, TheCreditsScrollToTheEndAndGoBackToTheMenu) {
    auto dir = velun::test::tempDir("credits");
    // The log step comes last, after the wait for the menu, so its text in the output shows that
    // the script got through to the end.
    writeFile(dir / "run.json",
              throughTheOpening(
                  R"({"tap": {"object": "UI/Bottom/Credits"}}, {"waitScene": "Credits", "timeout": 10},
                 {"waitUntil": "interaction allowed", "timeout": 2}, {"waitActive": "UI/Skip", "timeout": 6},
                 {"waitActive": "UI/EndOfScroll", "timeout": 60}, {"expectActive": "UI/EndOfScroll/RateUs"},
                 {"tap": {"object": "UI/EndOfScroll/Menu"}}, {"waitScene": "ChooseLevel", "timeout": 10},
                 {"log": "credits: back in the menu"})"));
    // Five times the frames of the menu cases, because the whole scroll has to play out.
    auto r = runVelun("--headless --frames 3000 --input '" + (dir / "run.json").string() + "' --prefs '" +
                      (dir / "prefs.json").string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find("credits: back in the menu"), std::string::npos) << r.out << r.err;
}

// On every screen shape, from the skip button's coming to the end of the scroll, no line of the credits
// is drawn where the button is (a line counts where it is inside the scrolling view, which clips it); the
// last line ends wholly in view, across the screen, with the end's question and buttons clear of it.
TEST(MenuCredits, NoLineScrollsUnderTheSkipButtonOnAnyScreen) {
    struct Screen {
        int w, h;
        float dpi;
    };
    // Wide, squarer and tall shapes at different densities, each with its own engine, because size
    // and dpi are start options.
    for (Screen s : {Screen{1280, 720, 160}, Screen{1024, 768, 160}, Screen{400, 740, 160},
                     Screen{360, 800, 160}, Screen{1080, 1920, 480}, Screen{2560, 1080, 400}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        engine::EngineOptions o;
        o.width = s.w;
        o.height = s.h;
        o.dpi = s.dpi;
        Shipped f(o);
        ASSERT_TRUE(f->scenes().LoadSceneNow("1. OpenScene"));
        f.step(2);
        ASSERT_TRUE(f->scenes().LoadSceneNow("Credits"));
        // A missing object is recorded as a failure but still yields a default rect, which could
        // pass for "no overlap". That is why the skip button's width is asserted before it is
        // used.
        auto rectOf = [&](const std::string& path) {
            engine::SceneObject* o = f->world().FindIncludingInactive(path);
            EXPECT_NE(o, nullptr) << path;
            auto* r = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
            return r ? r->screenRect() : engine::ui::Rect{};
        };
        // One budget for both loops: if the skip button comes after 200 frames, 1600 remain for
        // the scroll to end.
        int frames = 0;
        for (; frames < 1800 && !f->world().Find("UI/Skip"); ++frames)
            f.step();
        std::vector<engine::ui::Text*> texts;
        f->world().FindObjectsOfType(texts, true);
        std::vector<engine::ui::RectTransform*> lines;
        const engine::SceneObject* column = f->world().Find("UI/Viewport/Principal");
        ASSERT_NE(column, nullptr);
        // Only texts below the scrolling column count as credit lines; labels of the buttons and
        // of the end panel are left out.
        for (engine::ui::Text* t : texts)
            if (t->transform().IsChildOf(&column->transform()))
                lines.push_back(t->GetComponent<engine::ui::RectTransform>());
        ASSERT_GT(lines.size(), 5u) << "the panels are stacked in the scrolling view";
        // Measured once, before the loop, so the overlap count assumes the button stays where it
        // appeared. The lines move and are measured again in every frame.
        const engine::ui::Rect skip = rectOf("UI/Skip");
        ASSERT_GT(skip.width, 0);
        int overlaps = 0;
        for (; frames < 1800 && !f->world().Find("UI/EndOfScroll"); ++frames) {
            const engine::ui::Rect view = rectOf("UI/Viewport");
            for (engine::ui::RectTransform* line : lines) {
                // Clipped to the view first, because the part of a line outside it is not drawn
                // and cannot be under the button.
                const engine::ui::Rect shown = engine::ui::Rect::intersect(line->screenRect(), view);
                const engine::ui::Rect under = engine::ui::Rect::intersect(shown, skip);
                // More than half a pixel is needed both ways, so touching edges and rounding do
                // not count: 40 by 0.3 is ignored, 40 by 2 is an overlap. The same line adds one
                // for each frame it stays there.
                if (under.width > 0.5f && under.height > 0.5f) ++overlaps;
            }
            f.step();
        }
        ASSERT_TRUE(f->world().Find("UI/EndOfScroll")) << "the scroll ends";
        EXPECT_EQ(overlaps, 0) << "line-frames drawn under the skip button";
        f.step();
        const engine::ui::Rect thanks = rectOf("UI/Viewport/Principal/Last/Thanks");
        const engine::ui::Rect view = rectOf("UI/Viewport");
        EXPECT_GE(thanks.y, view.y);
        EXPECT_LE(thanks.yMax(), view.yMax());
        // The end: the thanks and the question fit across the screen, and the question and its buttons
        // keep clear of the thanks and of the skip button.
        for (const char* path : {"UI/Viewport/Principal/Last/Thanks", "UI/EndOfScroll/RateUs/Ask"}) {
            const engine::ui::Rect r = rectOf(path);
            EXPECT_GE(r.x, 0) << path;
            EXPECT_LE(r.xMax(), s.w) << path;
        }
        for (const char* path :
             {"UI/EndOfScroll/RateUs/Ask", "UI/EndOfScroll/RateUs/Rate", "UI/EndOfScroll/Menu"}) {
            EXPECT_EQ(engine::ui::Rect::intersect(rectOf(path), thanks).height, 0) << path;
            // Width times height is the shared area, so rects that only meet along an edge, with
            // zero in one direction, still count as clear.
            EXPECT_EQ(engine::ui::Rect::intersect(rectOf(path), skip).width *
                          engine::ui::Rect::intersect(rectOf(path), skip).height,
                      0)
                << path;
        }
    }
}

TEST(StagePause, EscapeAndTheWindowGoingAwayPauseAStageAndEscapeResumes) {
    Shipped f;
    ASSERT_TRUE(f->scenes().LoadSceneNow("4_LighthouseShines"));
    f.step(3);
    auto* pause = f->world().FindObjectOfType<PauseMenu>(true);
    ASSERT_NE(pause, nullptr);
    // The key is held for one frame and released for another, so that each call is a complete
    // press and the next call starts a new one.
    auto escape = [&] {
        f->input().keyDown(engine::Key::Escape);
        f.step();
        f->input().keyUp(engine::Key::Escape);
        f.step();
    };
    escape();
    EXPECT_TRUE(pause->paused());
    EXPECT_EQ(f->time().timeScale(), 0.0f);
    f.step(10);
    EXPECT_EQ(f->time().timeScale(), 0.0f) << "the input controller keeps the pause";
    EXPECT_TRUE(f->world().Find("GameManager/PauseCanvas/PausePanel"));
    escape();
    EXPECT_FALSE(pause->paused());
    EXPECT_EQ(f->time().timeScale(), 1.0f);

    // The level is set only after resuming, and the window going away must then both pause again
    // and save. The check reads the file itself, since asking prefs() would show the value even if
    // it had never reached the disk.
    f->prefs().SetInt("level", 4);
    f->input().focusLost();
    f.step();
    EXPECT_TRUE(pause->paused());
    EXPECT_EQ(readJson(f->prefs().path()).value("level", -1), 4) << "going to the background saves";
}

} // namespace

// Random play never breaks the screens around the story, and never leaves them dead: once the random
// gestures stop, the player can touch the game again within 30 s of game time.
TEST(MenuMonkey, RandomPlayEndsCleanAndInteractionComesBack) {
    for (const char* scene : {"1. OpenScene", "ChooseLevel", "Credits"}) {
        for (int seed : {1, 2}) {
            SCOPED_TRACE(std::string(scene) + " seed " + std::to_string(seed));
            auto dir = velun::test::tempDir("menu-monkey");
            // Both runs share these arguments, so with the same seed the second one repeats the
            // gestures of the first.
            const std::string common = "--headless --monkey 800 --seed " + std::to_string(seed) +
                                       " --scene '" + scene + "' --prefs '" + (dir / "prefs.json").string() +
                                       "'";
            auto first = runVelun(common);
            ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
            const auto at = first.out.find("done: frames=");
            ASSERT_NE(at, std::string::npos) << first.out;
            // The marker "done: frames=" is 13 characters long, so the number starts right behind
            // it; stol stops at the first character that is not a digit.
            const long frames = std::stol(first.out.substr(at + 13));
            // The first run may have saved progress or settings. Removing them lets the second run
            // start from the same state, without which the same seed could lead elsewhere.
            std::filesystem::remove(dir / "prefs.json");
            // Waits as many frames as the first run lasted before asking for interaction. With
            // frames=812 the script first waits 812 frames, which puts the question after the
            // random gestures and not among them.
            writeFile(dir / "after.json", R"({"steps": [{"waitFrames": )" + std::to_string(frames) +
                                              R"(}, {"waitUntil": "interaction allowed", "timeout": 30}]})");
            auto again = runVelun(common + " --input '" + (dir / "after.json").string() + "'");
            EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
        }
    }
}
