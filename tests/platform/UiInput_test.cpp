/*
 * Drives the UI with simulated fingers and checks button clicks, consumed touches, selection and
 * scrolling. Finger events are fed to the input and take effect when the engine is stepped, so the
 * tests step a frame after each event before looking at results. One helper loads a menu scene
 * from the test data, and its clicks show up as values on a receiver component. The other builds a
 * scroll view in code and counts its clicks itself.
 */
#include "platform/core/Engine.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputPlayer.h"
#include "platform/input/InputScript.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "support/TestComponents.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using velun::test::EngineFixture;
using velun::test::Fields;

namespace {

std::string uiAssets() {
    return std::string(VELUN_TEST_DATA) + "/fixtures/ui";
}

// The tests' screen coordinates are worked out for this size; changing it moves every rectangle
// they aim at.
EngineOptions screen1280() {
    EngineOptions o;
    o.width = 1280;
    o.height = 720;
    return o;
}

// The menu scene at 1280x720 with a 1920x1080 reference: 2/3 pixel per unit. The button spans x 506.7..773.3,
// y 320..400 on screen; the top canvas's cover spans x 506.7..573.3 over
// its left end.
struct Menu {
    // The pointers below refer to components in this fixture's world, so they are valid only while
    // it lives and their objects are not destroyed.
    EngineFixture f{uiAssets(), screen1280()};
    Fields* receiver = nullptr;
    ui::Button* button = nullptr;
    Menu() {
        // A fatal ASSERT cannot be used in a constructor, so the first test checks the pointers
        // found here.
        EXPECT_TRUE(f->scenes().LoadSceneNow("Menu"));
        receiver = f->world().Find("Receiver")->GetComponent<Fields>();
        button = f->world().Find("Canvas/Panel/PlayButton")->GetComponent<ui::Button>();
    }
    // Press, move and release each get a frame of their own, so the UI sees the finger at both
    // points before it lifts.
    void tap(Vector2 down, Vector2 up) {
        f->input().fingerDown(0, down);
        f.step();
        f->input().fingerMove(0, up);
        f.step();
        f->input().fingerUp(0, up);
        f.step();
    }
};

} // namespace

TEST(UiInput, SceneDataBuildsTheMenu) {
    Menu m;
    ASSERT_NE(m.button, nullptr);
    ASSERT_NE(m.receiver, nullptr);
    EXPECT_EQ(m.button->onClick.size(), 2u);
    auto r = m.button->GetComponent<ui::RectTransform>()->screenRect();
    // The rectangle is 400 units wide at 2/3 pixel per unit, 266.667 pixels, and centred on the
    // screen: (1280 - 266.667) / 2 = 506.667.
    EXPECT_NEAR(r.x, 506.667f, 0.01f);
    EXPECT_NEAR(r.y, 320.0f, 0.01f);
    EXPECT_NEAR(r.width, 266.667f, 0.01f);
}

// Where the finger goes down and where it comes up, and what the press does.
TEST(UiInput, ButtonFiresOnReleaseInsideAfterPressInside) {
    struct Case {
        const char* what;
        Vector2 down, up;
        // These differ in one case: a press inside is consumed at once, but sliding out before the
        // release cancels the click.
        bool fires, consumed;
        std::function<void(Menu&)> setup;
    };
    const Case cases[] = {
        {"tap on the label over the button", {700, 360}, {702, 358}, true, true, nullptr},
        {"tap on the button's edge", {773, 399}, {773, 399}, true, true, nullptr},
        {"press outside", {300, 100}, {300, 100}, false, false, nullptr},
        {"press outside, release inside", {300, 360}, {700, 360}, false, false, nullptr},
        {"press inside, release outside", {700, 360}, {700, 200}, false, true, nullptr},
        {"press on the top canvas's cover", {560, 360}, {560, 360}, false, false, nullptr},
        {"button not interactable",
         {700, 360},
         {700, 360},
         false,
         false,
         [](Menu& m) { m.button->interactable = false; }},
        {"group not interactable",
         {700, 360},
         {700, 360},
         false,
         false,
         [](Menu& m) {
             // The group sits on the panel above the button, so this checks that being switched
             // off reaches down to children.
             m.f->world().Find("Canvas/Panel")->AddComponent<ui::CanvasGroup>()->interactable = false;
         }},
        {"cover lets touches through",
         {560, 360},
         {560, 360},
         true,
         true,
         [](Menu& m) {
             // The cover stays visible here and merely stops catching touches, so the press at x
             // 560 reaches the button beneath it.
             m.f->world().Find("Overlay/Cover")->GetComponent<ui::Image>()->raycastTarget = false;
         }},
        {"top canvas hidden",
         {560, 360},
         {560, 360},
         true,
         true,
         [](Menu& m) { m.f->world().Find("Overlay")->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh menu for each case, because the setups alter the scene and the receiver keeps
        // its values after a click.
        Menu m;
        if (c.setup) c.setup(m);
        m.f->input().fingerDown(0, c.down);
        m.f.step();
        // Read after the press frame and before the release, since the touch is claimed when the
        // finger goes down.
        EXPECT_EQ(m.f->input().isConsumed(0), c.consumed);
        EXPECT_EQ(m.receiver->lastInt, -1) << "a press alone never clicks";
        m.f->input().fingerMove(0, c.up);
        m.f.step();
        m.f->input().fingerUp(0, c.up);
        m.f.step();
        // -1 and the empty string are the receiver's untouched values, so they stand for no click.
        EXPECT_EQ(m.receiver->lastInt, c.fires ? 7 : -1);
        EXPECT_EQ(m.receiver->lastString, c.fires ? "play" : "");
    }
}

TEST(UiInput, PressedButtonBecomesTheSelectionUntilCleared) {
    Menu m;
    auto* events = m.f->world().Find("EventSystem")->GetComponent<ui::EventSystem>();
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    m.tap({700, 360}, {700, 360});
    EXPECT_EQ(events->currentSelectedGameObject(), &m.button->gameObject());
    events->SetSelectedGameObject(nullptr);
    // The event system component and the UI system share one selection, so clearing it through the
    // first shows in the second.
    EXPECT_EQ(ui::UiSystem::of(*m.f).selection().currentSelectedGameObject(), nullptr);

    m.tap({700, 360}, {700, 360});
    EXPECT_EQ(events->currentSelectedGameObject(), &m.button->gameObject());
    m.tap({100, 100}, {100, 100}); // a press on nothing selectable
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);

    m.tap({700, 360}, {700, 360});
    // A destroyed object must drop out of the selection by the next frame. m.button dangles after
    // that and must not be used again.
    m.f->world().Destroy(&m.button->gameObject());
    m.f.step();
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

namespace {

// A 400x300 viewport in the middle of a 1280x720 screen (scale 1) whose content is 1400 high, pinned to the
// viewport's top: 1100 units of it are hidden at first. A button sits at the top of the content.
struct Scroller {
    EngineFixture f{velun::test::fixtureAssets(), screen1280()};
    ui::ScrollRect* scroll;
    ui::RectTransform* content;
    ui::Button* button;
    int clicks = 0;
    Scroller() {
        SceneObject* canvas = f->world().CreateObject("Canvas");
        canvas->AddComponent<ui::Canvas>();
        SceneObject* view = f->world().CreateObject("View", &canvas->transform());
        view->AddComponent<ui::RectTransform>()->sizeDelta = {400, 300};
        view->AddComponent<ui::Image>();
        scroll = view->AddComponent<ui::ScrollRect>();
        SceneObject* c = f->world().CreateObject("Content", &view->transform());
        content = c->AddComponent<ui::RectTransform>();
        // The anchors stretch the content along the viewport's top edge, so a width delta of 0
        // means the viewport's width and 1400 is the full height. With the pivot on the top edge
        // as well, anchoredPosition.y is the distance scrolled: 0 at the top, 1100 at the bottom.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1400};
        content->sync();
        scroll->content = content;
        scroll->horizontal = false;
        SceneObject* b = f->world().CreateObject("Button", &c->transform());
        auto* brt = b->AddComponent<ui::RectTransform>();
        // Anchored to the middle of the content's top edge and lowered by 50. The viewport's top
        // is at 360 + 150 = 510, which puts the button's centre at (640, 460), where the drag test
        // presses.
        brt->anchorMin = brt->anchorMax = {0.5f, 1};
        brt->setAnchoredPosition({0, -50});
        b->AddComponent<ui::Image>();
        button = b->AddComponent<ui::Button>();
        // The listener captures this, so a Scroller must not be copied or moved.
        button->onClick.AddListener([this] { ++clicks; });
    }
};

} // namespace

TEST(UiScroll, NormalizedPositionRunsFromOneAtTheTopToZeroAtTheBottom) {
    Scroller s;
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);
    // Moved by code, the way a self-scrolling credits panel climbs.
    float last = 1;
    // 22 steps of 50 cover exactly the 1100 hidden units, so the value falls from 1 to 0; the
    // first step gives 1 - 50 / 1100, about 0.955.
    for (int k = 1; k <= 22; ++k) {
        s.content->transform().Translate({0, 50, 0});
        s.f.step();
        float v = s.scroll->verticalNormalizedPosition();
        EXPECT_NEAR(v, 1.0f - 50.0f * k / 1100.0f, 1e-4f) << k;
        EXPECT_LT(v, last);
        last = v;
    }
    EXPECT_NEAR(s.content->anchoredPosition.y, 1100, 1e-3f);
    s.scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(s.content->anchoredPosition.y, 550, 1e-3f);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0.5f, 1e-5f);
}

TEST(UiScroll, DragMovesTheContentWithinItsEnds) {
    Scroller s;
    Vector2 p{640, 250}; // inside the viewport, below the button
    s.f->input().fingerDown(0, p);
    s.f.step();
    EXPECT_TRUE(s.f->input().isConsumed(0));
    s.f->input().fingerMove(0, p + Vector2{30, 110}); // up and sideways: only the vertical part counts
    s.f.step();
    // The content follows the finger: 110 up out of 1100 hidden units leaves the position at 0.9.
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 1.0f - 110.0f / 1100.0f, 1e-4f);
    EXPECT_NEAR(s.content->anchoredPosition.x, 0, 1e-4f);
    // The finger ends 400 below its starting point, which would pull the content's top edge below
    // the viewport's without the limit.
    s.f->input().fingerMove(0, p + Vector2{0, -400}); // far past the top: held at the end
    s.f.step();
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    s.f->input().fingerUp(0, p);
    s.f.step();

    // A press on the button that then travels is a drag of the view, not a click.
    Vector2 b{640, 460}; // the button's centre: 50 below the content's top at y 510
    s.f->input().fingerDown(1, b);
    s.f.step();
    EXPECT_TRUE(s.button->pressed());
    // Moving 40 upwards is enough to turn the press into a drag, which releases the button and
    // hands the finger to the scroll view.
    s.f->input().fingerMove(1, b + Vector2{0, 40});
    s.f.step();
    EXPECT_FALSE(s.button->pressed());
    s.f->input().fingerUp(1, b + Vector2{0, 40});
    s.f.step();
    EXPECT_EQ(s.clicks, 0);
    EXPECT_LT(s.scroll->verticalNormalizedPosition(), 1.0f);
}

// A bot's tap: an input script names the button by path and the player presses its rectangle's centre.
TEST(UiInput, AScriptedTapOnTheButtonCallsItsBoundOperation) {
    Menu m;
    std::string err;
    auto script = InputScript::parse(
        R"([ {"tap": {"object": "Canvas/Panel/PlayButton"}}, {"waitFrames": 2} ])", "tap.json", err);
    ASSERT_TRUE(script) << err;
    // The callback turns an object path into the point to press, and gives nothing when the object
    // or its rectangle is missing. It captures m by reference, so the player must not outlive the
    // menu.
    InputPlayer player(*m.f, std::move(*script), [&m](const std::string& path) -> std::optional<Vector2> {
        SceneObject* o = m.f->world().Find(path);
        auto* rect = o ? o->GetComponent<ui::RectTransform>() : nullptr;
        if (!rect) return std::nullopt;
        ui::Rect r = rect->screenRect();
        // For the play button this is (640, 360), to the right of the cover that ends at x 573.3,
        // so the tap is not blocked.
        return Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    });
    // The player has to feed its input before the frame that handles it. The limit of 10 frames
    // ends the loop even if the script does not finish.
    for (int i = 0; i < 10 && !player.finished(); ++i) {
        player.beforeFrame();
        m.f.step();
    }
    EXPECT_FALSE(player.failed()) << player.failure();
    EXPECT_EQ(m.receiver->lastInt, 7);
    EXPECT_EQ(m.receiver->lastString, "play");
}
