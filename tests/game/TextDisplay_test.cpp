// World and screen texts over the fixture scene tests/fixtures/textdisplay/scenes/TextDisplay.json: the
// fade-in and its touchable point, the touch that fades the text out, the size pulse and the language
// adjustments, and screenshots of the scene in five languages.
#include "input/InputController.h"
#include "platform/core/Engine.h"
#include "platform/core/EventTrace.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/SceneManager.h"
#include "platform/input/InputPlayer.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "presentation/CBC_TextOpacity.h"
#include "presentation/TextController.h"
#include "presentation/TextTranslatorController.h"
#include "presentation/UITextController.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Each test builds its own engine over the fixture, loads the scene and keeps pointers to the
// world text "Remember" and the canvas label. Tests drive time through next(), which numbers the
// frames. The observer stamps every raised event with the current number, so tests can measure a
// fade as the distance between two events. Setting frame back to 0 starts a new measurement.
struct Display : velun::test::EngineFixture {
    explicit Display(const std::string& language = "EN",
                     engine::EngineRender render = engine::EngineRender::None)
        : velun::test::EngineFixture(std::string(VELUN_TEST_DATA) + "/fixtures/textdisplay",
                                     options(language, render)) {
        engine->events().observe([this](std::string_view name) {
            raised.push_back({std::string(name), frame});
        });
        EXPECT_TRUE(engine->scenes().LoadSceneNow("TextDisplay"));
        step(); // start steps
        text = engine->world().Find("Remember")->GetComponent<TextController>();
        label = engine->world().Find("Canvas/Label")->GetComponent<engine::ui::Text>();
    }
    static engine::EngineOptions options(const std::string& language, engine::EngineRender render) {
        engine::EngineOptions o;
        o.language = language;
        o.render = render;
        // Only rendered runs get the small 640x360 screen. Logic-only runs keep the engine's
        // default size.
        if (render != engine::EngineRender::None) {
            o.width = 640;
            o.height = 360;
        }
        return o;
    }
    // Frames counted from the one in which the stage asked for the text.
    void next(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The number goes up before the step, so an event raised inside the step carries that
            // step's number. After a reset to 0, the first step is frame 1, and an event raised by
            // a direct call before next() is stamped 0.
            ++frame;
            // Scripted input goes in ahead of the step, so that the same step can react to it. A
            // plain step() bypasses the player, so a tap needs next().
            if (player) player->beforeFrame();
            step();
        }
    }
    // Looked up on every call and not cached, because the touch destroys the collider and a kept
    // pointer would dangle.
    engine::Collider2D* collider() const {
        return engine->world().Find("Remember")->GetComponent<engine::Collider2D>();
    }
    // False both for a disabled collider and for a destroyed one. A test that must tell them apart
    // asks collider() itself.
    bool colliderOn() const {
        engine::Collider2D* c = collider();
        return c && c->enabled();
    }
    float alpha() const { return text->textMesh->color.a; }
    bool allowed() const { return InputController::Instance->allowInteraction; }
    // Gives the frame of the first event with this name, or -1 if there was none. Since the first
    // match wins, clear raised before timing a later phase. 0 is a valid answer, so test for
    // presence with >= 0.
    int raisedAt(const std::string& name) const {
        for (auto& [n, f] : raised)
            if (n == name) return f;
        return -1;
    }
    // Only prepares the tap; the press happens during the following next() calls. On a parse
    // failure the ASSERT leaves just this helper, and player keeps its earlier value.
    void tapText() {
        std::string err;
        auto script = engine::InputScript::parse(R"([ {"tap": {"object": "Remember"}} ])", "tap.json", err);
        ASSERT_TRUE(script) << err;
        player = std::make_unique<engine::InputPlayer>(
            *engine, std::move(*script), [this](const std::string& path) -> std::optional<engine::Vector2> {
                // The script names an object, and this callback turns the name into a screen point
                // when the player asks. A missing object or main camera gives no point instead of
                // a crash.
                engine::SceneObject* o = engine->world().Find(path);
                engine::Camera* cam = engine::Camera::main(*engine);
                if (!o || !cam) return std::nullopt;
                engine::Vector3 s = cam->WorldToScreenPoint(o->transform().position());
                return engine::Vector2(s.x, s.y);
            });
    }

    TextController* text = nullptr;
    engine::ui::Text* label = nullptr;
    // Null until tapText() runs. As a member of the derived struct it is destroyed before the
    // base's engine, which it was built on.
    std::unique_ptr<engine::InputPlayer> player;
    std::vector<std::pair<std::string, int>> raised;
    int frame = 0;
};

TEST(TextDisplay, FadesInTouchableAt81FadesOutOverTwoHundredAndOneFramesAfterATap) {
    Display d;
    EXPECT_EQ(d.text->textMesh->text, "R   e   m   e   m   b   e   r");
    EXPECT_EQ(d.label->text, "B   a   c   k      t   o      m   e   n   u");
    EXPECT_EQ(d.alpha(), 0.0f) << "invisible and untouchable until asked";
    EXPECT_FALSE(d.colliderOn());
    d.next(30);
    EXPECT_EQ(d.alpha(), 0.0f);
    // Input is allowed first, so the refusal checked after the trigger shows that the trigger
    // itself took it away.
    InputController::Instance->AllowInteraction();

    // Frames are counted from the request. The request already takes one step of the fade, so
    // frame n ends with n + 1 steps taken and frame 200 holds the 201st.
    d.frame = 0;
    d.text->TriggerAppearTextAnimation();
    EXPECT_FALSE(d.allowed()) << "input is blocked while the text fades in";
    int touchable = -1, opaque = -1;
    // The limit of 260 leaves room beyond the expected 200. A fade that stalls leaves opaque at -1
    // and fails below instead of looping for ever.
    for (int i = 0; i < 260 && opaque < 0; ++i) {
        d.next();
        // Catches only the first frame with a live collider. Input must come back in that same
        // frame, since a touchable text with blocked input could not be pressed.
        if (touchable < 0 && d.colliderOn()) {
            touchable = d.frame;
            EXPECT_GE(d.alpha(), 0.4f);
            EXPECT_TRUE(d.allowed());
        }
        // Runs after the block above, so the frame that turns touchable is already excluded and
        // only the frames before it must refuse input.
        if (touchable < 0) {
            EXPECT_FALSE(d.allowed()) << d.frame;
        }
        if (d.alpha() >= 1.0f) opaque = d.frame;
    }
    EXPECT_EQ(touchable, 81);
    EXPECT_EQ(d.raisedAt("RemembertxtAppDone"), 81);
    EXPECT_EQ(opaque, 200) << "the 201st step, the first one being taken when asked";

    d.next(10);
    d.frame = 0;
    // Without this, raisedAt() could return events of the fade-in, whose frame numbers belong to
    // the earlier count.
    d.raised.clear();
    d.tapText();
    int gone = -1;
    for (int i = 0; i < 260 && gone < 0; ++i) {
        d.next();
        // Frame 1 is left to the tap itself. The check also stops once alpha is 0, because input
        // is expected back when the text has gone.
        if (d.frame >= 2 && d.alpha() > 0) {
            EXPECT_FALSE(d.allowed()) << d.frame;
        }
        if (d.raisedAt("RemembertxtDisappDone") >= 0) gone = d.frame;
    }
    int tapped = d.raisedAt("RememberBegin");
    // A missing event would give -1 and turn the difference below into gone + 1, a misleading
    // number, so the test stops here.
    ASSERT_GT(tapped, 0);
    EXPECT_EQ(gone - tapped, 201) << "200 steps of 0.005 leave a float remainder; the 201st clears it";
    EXPECT_EQ(d.alpha(), 0.0f);
    EXPECT_TRUE(d.allowed());
    EXPECT_EQ(d.collider(), nullptr) << "the touch destroys the collider";
    EXPECT_FALSE(d.text->animFontSize);
    d.text->TriggerAppearTextAnimation();
    d.next(5);
    EXPECT_EQ(d.alpha(), 0.0f) << "the text's one fade-in has run; it does not run again";
}

TEST(TextDisplay, ATouchDuringTheFirstPhaseSkipsTheAppearEventAndCountsOnce) {
    Display d;
    d.text->TriggerAppearTextAnimation();
    d.next(20);
    // Called directly, without the player or the collider, which is still off at frame 20. The
    // second call in the same frame stands for a repeated touch and must not raise another Begin.
    d.text->Input_Down(engine::Vector3{});
    d.text->Input_Down(engine::Vector3{});
    // Takes the run to frame 140, well past frame 81 where an untouched text raises its appear
    // event, so the -1 below means the event was really skipped.
    d.next(120);
    EXPECT_EQ(d.raisedAt("RemembertxtAppDone"), -1);
    int begins = 0;
    for (auto& [n, f] : d.raised)
        begins += n == "RememberBegin";
    EXPECT_EQ(begins, 1);
    EXPECT_GE(d.raisedAt("RemembertxtDisappDone"), 0);
    EXPECT_EQ(d.alpha(), 0.0f);
}

TEST(TextDisplay, AMissingIdShowsEmptyAndTheFadeRunsAsUsual) {
    Display d;
    d.text->id_text = "no_such_text";
    // The scene's own start has already run with the authored id, so it is repeated by hand to
    // make the text read the replaced one.
    d.text->Start();
    EXPECT_EQ(d.text->textMesh->text, "");
    EXPECT_EQ(d->log().count("text id does not exist: \"no_such_text\""), 1u);
    d.text->TriggerAppearTextAnimation();
    // 90 frames pass the 81 at which the collider comes on.
    d.next(90);
    EXPECT_TRUE(d.colliderOn());
}

// Each language shifts the authored sizes by a fixed amount, and the label's size and auto-fit
// maximum move together: KO adds 40 to both, 30 to 70 and 40 to 80, while the world text goes from
// 40 to 65. EN and FR keep the authored values and an empty font language.
TEST(TextDisplay, LanguageAdjustsFontsSizesAndLineSpacing) {
    struct Case {
        const char* code;
        const char* font;
        int world, screen, screenMax;
        float lineSpacing;
    };
    // Authored: world 40, screen 30 with an auto-fit maximum of 40 and line spacing 1.
    const Case cases[] = {
        {"EN", "", 40, 30, 40, 1.0f},     {"FR", "", 40, 30, 40, 1.0f},   {"RUSS", "RUSS", 50, 40, 50, 0.65f},
        {"JP", "JP", 50, 43, 53, 1.0f},   {"KO", "KO", 65, 70, 80, 0.5f}, {"CH", "CH", 60, 50, 60, 1.0f},
        {"CHT", "CHT", 60, 50, 60, 1.0f},
    };
    for (const Case& c : cases) {
        // A fresh engine for each row, because the translator picks its language once, when it is
        // created.
        Display d(c.code);
        EXPECT_EQ(d.text->originalFontSize, c.world) << c.code;
        EXPECT_EQ(d.text->textMesh->language, c.font) << c.code;
        EXPECT_EQ(d.label->fontSize, c.screen) << c.code;
        EXPECT_EQ(d.label->maxSize, c.screenMax) << c.code;
        EXPECT_FLOAT_EQ(d.label->lineSpacing, c.lineSpacing) << c.code;
        EXPECT_EQ(d.label->language, c.font) << c.code;
    }
}

TEST(TextDisplay, SizePulsesSixPointsAboveTheAdjustedSizeWhileShown) {
    Display d("CH");
    // Puts the mesh back into an unadjusted state with a size of 50, so that GetFont() applies the
    // CH adjustment of 20 again and arrives at 70.
    d.text->textMesh->fontSize = 50;
    d.text->textMesh->language.clear();
    d.text->GetFont();
    // originalFontSize still holds the 60 computed at start. It must follow the new size, as the
    // pulse is measured from it.
    d.text->originalFontSize = static_cast<int>(d.text->textMesh->fontSize);
    d.text->TriggerAppearTextAnimation();
    // Collects the distinct whole sizes, fractions cut off. A lowest of 70, a highest of 76 and
    // seven entries together prove that no size between them is skipped.
    std::set<int> sizes;
    for (int i = 0; i < 90; ++i) {
        d.next();
        sizes.insert(static_cast<int>(d.text->textMesh->fontSize));
    }
    EXPECT_EQ(*sizes.begin(), 70);
    EXPECT_EQ(*sizes.rbegin(), 76);
    EXPECT_EQ(sizes.size(), 7u);
}

// The results match a 1 shifted by the low five bits of the layer: 33 keeps 1 and gives 2, while
// -1 keeps 31 and gives the top bit. That bit makes the int negative, hence the casts from an
// unsigned constant.
TEST(TextDisplay, SortingOrderBitIsUnsignedForEveryLayer) {
    EXPECT_EQ(TextController::SortingBit(0), 1);
    EXPECT_EQ(TextController::SortingBit(9), 512);
    EXPECT_EQ(TextController::SortingBit(31), static_cast<int>(0x80000000u));
    EXPECT_EQ(TextController::SortingBit(-1), static_cast<int>(0x80000000u)) << "a missing layer";
    EXPECT_EQ(TextController::SortingBit(33), 2);
    Display d;
    EXPECT_EQ(d.text->textMesh->sortingOrder, 512) << "\"Player\" is layer 9 in the fixture";
}

TEST(TextDisplay, AnimatedColourIsWrittenEachFrame) {
    Display d;
    // The fade is never triggered here, so the colour seen on the mesh after one frame comes from
    // this component.
    auto* opacity = d->world().Find("Remember")->AddComponent<CBC_TextOpacity>();
    opacity->color = engine::Color(1, 0, 0, 0.25f);
    d.next();
    EXPECT_FLOAT_EQ(d.text->textMesh->color.a, 0.25f);
    EXPECT_FLOAT_EQ(d.text->textMesh->color.g, 0.0f);
}

// Screenshots of the shown text, for eyes: set VELUN_TEXT_SHOTS to a folder. Without it the frames are
// still rendered and their glyphs checked against each language's font.
TEST(TextDisplay, ScreenshotsInFiveLanguagesHaveEveryGlyph) {
    const char* dir = std::getenv("VELUN_TEXT_SHOTS");
    for (const char* code : {"EN", "RUSS", "JP", "KO", "CHT"}) {
        Display d(code, engine::EngineRender::Headless);
        engine::TextRenderer* tr = d->renderer().text();
        ASSERT_NE(tr, nullptr);
        EXPECT_TRUE(tr->missingGlyphs(d.text->textMesh->text, d.text->textMesh->effectiveLanguage()).empty())
            << code;
        EXPECT_TRUE(tr->missingGlyphs(d.label->text, d.label->effectiveLanguage()).empty()) << code;
        d.text->TriggerAppearTextAnimation();
        if (dir) {
            std::string base = std::string(dir) + "/text_" + code;
            // Screenshots are requested by the engine's absolute frame number, not by the
            // fixture's own count, so the offsets are added to the current one.
            long long now = d->time().frameCount();
            d->renderer().requestScreenshot(base + "_half.png", now + 60);
            d->renderer().requestScreenshot(base + "_pulse_a.png", now + 200);
            d->renderer().requestScreenshot(base + "_pulse_b.png", now + 218);
        }
        // 220 frames go past both the last requested shot at 218 and frame 200, where the text
        // becomes opaque.
        d.next(220);
        EXPECT_EQ(d.alpha(), 1.0f);
    }
}

} // namespace
