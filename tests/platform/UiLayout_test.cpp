#include "platform/core/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/services/Device.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::ui::Rect;
using engine::ui::RectTransform;

namespace {

struct UiTree {
    velun::test::EngineFixture f;
    SceneObject* canvas;
    UiTree() {
        canvas = f->world().CreateObject("Canvas");
        canvas->AddComponent<ui::Canvas>();
        auto* scaler = canvas->AddComponent<ui::CanvasScaler>();
        scaler->referenceResolution = {1920, 1080};
        scaler->matchWidthOrHeight = 0; // follow the width
    }
    RectTransform* add(const char* name, SceneObject* parent, Vector2 aMin, Vector2 aMax, Vector2 pivot,
                       Vector2 size, Vector2 pos) {
        SceneObject* o = f->world().CreateObject(name, &parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = aMin;
        rt->anchorMax = aMax;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->setAnchoredPosition(pos);
        return rt;
    }
    void screen(int w, int h) { f->device().setScreenSize(w, h); }
};

void expectRect(const Rect& r, Rect want, const char* what) {
    EXPECT_NEAR(r.x, want.x, 0.01f) << what;
    EXPECT_NEAR(r.y, want.y, 0.01f) << what;
    EXPECT_NEAR(r.width, want.width, 0.01f) << what;
    EXPECT_NEAR(r.height, want.height, 0.01f) << what;
}

Rect scaled(Rect r, float s) {
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

} // namespace

// A panel inset from the canvas edges, a button pinned to the panel's bottom-right corner and a doubled
// badge at its top-left, at the reference size and at a screen of another shape (1280x1024, width matched:
// the canvas becomes 1920x1536 reference units at 2/3 pixel per unit).
TEST(UiLayout, AnchorsPivotSizeAndScaleAtTwoScreenSizes) {
    UiTree ui;
    auto* panel = ui.add("Panel", ui.canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {0, 0});
    auto* button = ui.add("Button", &panel->gameObject(), {1, 0}, {1, 0}, {1, 0}, {200, 80}, {-20, 20});
    auto* badge = ui.add("Badge", &panel->gameObject(), {0, 1}, {0, 1}, {0, 1}, {50, 50}, {10, -10});
    badge->transform().setLocalScale({2, 2, 1});

    struct Case {
        int w, h;
        float scale, refHeight;
    };
    for (Case c : {Case{1920, 1080, 1.0f, 1080}, Case{1280, 1024, 2.0f / 3.0f, 1536}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ui.screen(c.w, c.h);
        float top = c.refHeight - 50;
        expectRect(panel->screenRect(), scaled({50, 50, 1820, top - 50}, c.scale), "panel");
        EXPECT_NEAR(panel->rect().height, c.refHeight - 100, 0.01f);
        expectRect(button->screenRect(), scaled({1650, 70, 200, 80}, c.scale), "button");
        expectRect(badge->screenRect(), scaled({60, top - 10 - 100, 100, 100}, c.scale), "badge");
        auto corners = button->GetWorldCorners(); // bottom-left, top-left, top-right, bottom-right
        EXPECT_NEAR(corners[2].x, 1850 * c.scale, 0.01f);
        EXPECT_NEAR(corners[2].y, 150 * c.scale, 0.01f);
    }
}

TEST(UiLayout, ScalerMatchesWidthHeightOrABlendInLogSpace) {
    ui::CanvasScaler s;
    s.referenceResolution = {1920, 1080};
    struct Case {
        float match, w, h, want;
    } cases[] = {
        {0, 960, 1080, 0.5f}, {1, 960, 1080, 1.0f}, {0.5f, 960, 1080, 0.70710678f}, {0.5f, 3840, 2160, 2}};
    for (auto c : cases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.scaleFactorFor(c.w, c.h), c.want, 1e-5f) << c.match << " " << c.w << "x" << c.h;
    }
    s.uiScaleMode = ui::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(s.scaleFactorFor(100, 100), 1.5f);
}

// A child reads its parent's rectangle every time: moved under another parent it fills that one, follows
// its later resizes and the screen's, and a local position set through the transform becomes its anchored
// position there.
TEST(UiLayout, ReparentedElementFollowsItsNewParent) {
    UiTree ui;
    ui.screen(1920, 1080);
    auto* a = ui.add("A", ui.canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {-500, 0});
    auto* b = ui.add("B", ui.canvas, {0, 0}, {0, 0}, {0, 0}, {400, 300}, {1200, 600});
    auto* fill = ui.add("Fill", &a->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    expectRect(fill->screenRect(), a->screenRect(), "in A");

    fill->transform().SetParent(&b->transform(), false);
    expectRect(fill->screenRect(), {1200, 600, 400, 300}, "in B");
    b->setSize({600, 300});
    expectRect(fill->screenRect(), {1200, 600, 600, 300}, "B resized");
    ui.screen(960, 540);
    expectRect(fill->screenRect(), {600, 300, 300, 150}, "half screen");

    // Kept in place when re-parented with its world pose, then placed by local position like a skip button.
    auto* skip = ui.add("Skip", &a->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {0, 0});
    Rect before = skip->screenRect();
    skip->transform().SetParent(&b->transform(), true);
    expectRect(skip->screenRect(), before, "world pose kept");
    skip->transform().setLocalPosition({120, 85, 0});
    skip->sync();
    EXPECT_EQ(skip->anchoredPosition,
              Vector2(120, 85) - Vector2(300, 150)); // relative to B's bottom-left anchor
    expectRect(skip->screenRect(), {650, 337.5f, 20, 10},
               "local position"); // B's corner (600, 300) + half of (120, 85)
}
