/*
 * Checks how touches sent through the engine's input turn into on-screen markers, and how the
 * cursor holder and its marker pool behave around that. A touch takes a marker from the pool, the
 * marker's animator plays it in and out, and the end of the fade makes it free again, so many
 * expectations count frames, at 30 to the second. Tests drive either the input or the cursor and
 * pool objects directly. The holder and the pool are reached through their static instances, so a
 * scene has to be loaded, or the managers instantiated, before they are read.
 */
#include "CursorFixture.h"
#include "input/CursorController.h"
#include "input/CursorInputController.h"
#include "input/CursorInputPoolController.h"
#include "input/InteractableController.h"
#include "platform/animation/Animator.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using cursor_test::Scene;
using cursor_test::screenOf;

namespace {

// The base loads the scene, allows interaction and steps once before this constructor body runs,
// so both instances can be read here. The check is a non-fatal EXPECT because gtest's ASSERT
// macros cannot be used in a constructor.
struct CursorScene : Scene {
    CursorScene() : Scene("Cursor") {
        cursor = CursorController::Instance.get();
        pool = CursorInputPoolController::Instance.get();
        EXPECT_TRUE(cursor && pool);
    }
    // Costs two frames, one for the press and one for the release. Tests that count frames towards
    // a fade have to include them.
    void tap(float x, float y) {
        down(x, y);
        up(x, y);
    }
    // Counts markers in use, which is not the pool's size: a fading marker still counts until its
    // fade ends. Empty entries are skipped before isActive is read.
    int activeMarkers() const {
        int n = 0;
        for (auto& m : pool->cursorInputPool)
            n += m && m->isActive;
        return n;
    }
    CursorController* cursor = nullptr;
    CursorInputPoolController* pool = nullptr;
};

// Reads the animator flag that tells a touch on an interactable from a touch on nothing.
bool trueInteraction(CursorInputController* marker) {
    return marker->Anim()->GetBool("TrueInteraction");
}

} // namespace

TEST(Cursor, TouchesLeaveHitAndMissMarkersThatFadeBackIntoThePool) {
    CursorScene s;
    ASSERT_EQ(s.pool->cursorInputPool.size(), 10u);
    EXPECT_EQ(s.activeMarkers(), 0);
    EXPECT_FALSE(s.find("GameManager/Cursor/TouchMarkers/TestMarker")) << "pooled markers wait inactive";

    s.down(0, 0); // on the button
    // The raw pointer is kept because the next touch replaces currentCursorInput, while this
    // marker is still checked after that.
    CursorInputController* hit = s.pool->currentCursorInput.get();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit, s.pool->cursorInputPool[0].get()) << "the first free marker";
    EXPECT_TRUE(hit->isActive && hit->gameObject().activeSelf());
    EXPECT_TRUE(trueInteraction(hit));
    EXPECT_EQ(hit->transform().position(), engine::Vector3(screenOf(0, 0).x, screenOf(0, 0).y, 0))
        << "placed at the touch, in screen space";
    EXPECT_TRUE(hit->ImgChild()->enabled()) << "touch input shows the centre dot";
    EXPECT_EQ(hit->Img()->color, engine::Color(0, 0, 0, 1)) << "dark on a light scene";
    EXPECT_EQ(s.cursor->cursorHit->transform().position(), engine::Vector3(0, 0, -1))
        << "the hit point sits on the touched object";
    s.move(2, 1);
    // Only x and y follow the finger; z stays at the -1 it was given on the press.
    EXPECT_FLOAT_EQ(s.cursor->cursorHit->transform().position().x, 2) << "and follows the finger while held";
    EXPECT_FLOAT_EQ(s.cursor->cursorHit->transform().position().z, -1);
    s.up(2, 1);

    s.tap(-3, 2); // on nothing
    CursorInputController* miss = s.pool->currentCursorInput.get();
    ASSERT_NE(miss, nullptr);
    EXPECT_EQ(miss, s.pool->cursorInputPool[1].get());
    EXPECT_FALSE(trueInteraction(miss));
    EXPECT_EQ(s.activeMarkers(), 2);
    EXPECT_FLOAT_EQ(s.cursor->cursorHit->transform().position().x, 2) << "a miss leaves the hit point alone";

    // Show 0.5 s, fade 0.5 s, then the fade's end hands each marker back.
    s.step(12);
    // The first marker is now 17 frames old: three for press, move and release, two for the second
    // tap and twelve here. Its 0.5 s of showing ended at about frame 15, so it is fading.
    EXPECT_EQ(hit->Anim()->GetCurrentStateName(), "Disappear");
    s.step(28);
    // By now the markers are 45 and 42 frames old, well past the 30 frames that showing and fading
    // take together.
    EXPECT_EQ(s.activeMarkers(), 0);
    EXPECT_FALSE(hit->gameObject().activeSelf());
    EXPECT_FALSE(miss->gameObject().activeSelf());

    // Taken again, a marker starts its animation over.
    s.tap(0, 0);
    EXPECT_EQ(s.pool->currentCursorInput.get(), hit);
    // This same marker ended its last use faded out, so both its state and its alpha must be reset
    // when it is reused.
    EXPECT_EQ(hit->Anim()->GetCurrentStateName(), "Hit");
    EXPECT_FLOAT_EQ(hit->Img()->color.a, 1);
}

TEST(Cursor, NoMarkersWhileInteractionIsOffAndStopCursorInputFadesAtOnce) {
    CursorScene s;
    s.input->DisableInteraction();
    s.tap(0, 0);
    EXPECT_EQ(s.activeMarkers(), 0);
    s.input->AllowInteraction();
    s.down(0, 0);
    CursorInputController* marker = s.pool->currentCursorInput.get();
    ASSERT_NE(marker, nullptr);
    // Called with the finger still down and long before the 0.5 s of showing is over, so the fade
    // can only come from this call. Sixteen frames then cover the 15 of the fade, and the later
    // release finds no current marker.
    s.pool->StopCursorInput();
    EXPECT_FALSE(s.pool->currentCursorInput);
    EXPECT_EQ(marker->Anim()->GetCurrentStateName(), "Disappear");
    s.step(16);
    EXPECT_FALSE(marker->isActive);
    s.up(0, 0);
}

TEST(Cursor, TheBackgroundFlagColoursNewMarkersOnly) {
    CursorScene s;
    // The fixture has already allowed interaction, so it is switched off first to make the next
    // call a real change.
    s.input->DisableInteraction();
    s.input->AllowInteraction(true);
    EXPECT_TRUE(s.cursor->isBackgroundBlack);
    s.tap(-3, 0);
    CursorInputController* first = s.pool->currentCursorInput.get();
    EXPECT_EQ(first->Img()->color, engine::Color(1, 1, 1, 1)) << "light on a black scene";
    EXPECT_EQ(first->ImgChild()->color, engine::Color(1, 1, 1, 1));

    s.cursor->SetIsBlackBackgroundParameter(false);
    s.tap(3, 0);
    CursorInputController* second = s.pool->currentCursorInput.get();
    // The first marker is only a few frames old and still in use, so the pool has to hand out
    // another one.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Img()->color, engine::Color(0, 0, 0, 1));
    EXPECT_EQ(first->Img()->color.r, 1) << "a marker already showing keeps its colour";

    // An interactable's animation event turns the flag on for the markers that follow.
    s.get<InteractableController>("Button")->ChangeCursorFeedbackColor();
    EXPECT_TRUE(s.cursor->isBackgroundBlack);

    // A delayed allow passes the flag at once.
    s.input->DisableInteraction();
    // The flag was just set to true by the button, so passing false shows a change even though the
    // one second delay has not begun to run.
    s.input->AllowInteraction(false, 1.0f);
    EXPECT_FALSE(s.cursor->isBackgroundBlack);
}

TEST(Cursor, ThePoolGrowsOneAtATimeToTwentyAndThenSkipsTheMarker) {
    CursorScene s;
    // A marker lives about 30 frames, so after these 22 the first is still in use. The ten ready
    // markers are taken by the first ten taps, and the eleventh finds none free.
    for (int i = 0; i < 11; ++i)
        s.tap(-3 + 0.5f * i, 3); // 22 frames: none has faded yet
    EXPECT_EQ(s.pool->cursorInputPool.size(), 11u) << "the eleventh touch made an eleventh marker";
    EXPECT_EQ(s.activeMarkers(), 11);

    // No frame passes between these calls, so nothing is freed. Eleven markers are in use, nine
    // calls fill the pool to twenty, and the last three get none, which leaves the current marker
    // empty.
    for (int i = 0; i < 12; ++i)
        s.pool->ShowCursorInputWithDot({100.0f + i, 100, 0}, false);
    EXPECT_EQ(s.pool->cursorInputPool.size(), 20u);
    EXPECT_EQ(s.activeMarkers(), 20);
    EXPECT_FALSE(s.pool->currentCursorInput) << "all in use: this touch leaves none";
    EXPECT_EQ(s.pool->GetPooledObject(), nullptr);
    s.pool->UpdateCursorInput({5, 5, 0}); // nothing to move, nothing to crash
    s.pool->StopCursorInput();
    s.tap(0, 0); // through input too
    EXPECT_EQ(s.pool->cursorInputPool.size(), 20u);
    // Markers made later hang under the same parent as the first ten, so its child count matches
    // the pool's size.
    EXPECT_EQ(s.find("GameManager/Cursor/TouchMarkers")->transform().childCount(), 20);

    s.step(40);
    EXPECT_EQ(s.activeMarkers(), 0);
    s.tap(0, 0);
    EXPECT_EQ(s.pool->currentCursorInput.get(), s.pool->cursorInputPool[0].get())
        << "free again, first first";
}

TEST(Cursor, AllowAndDisablePlayTheClickSoundsOnlyWhenSet) {
    CursorScene s;
    EXPECT_EQ(s.shotsOf("event:/SFX/UI/CursorAppear"), 1) << "interaction was allowed as the scene began";
    s.input->DisableInteraction();
    EXPECT_EQ(s.shotsOf("event:/SFX/UI/CursorDisappear"), 1);
    s.input->DisableInteraction(); // already off: nothing
    s.input->AllowInteraction();
    s.input->AllowInteraction();
    // One sound from the scene's start and one from the first of the two allows; the second allow
    // changes nothing and stays silent.
    EXPECT_EQ(s.shotsOf("event:/SFX/UI/CursorAppear"), 2);
    EXPECT_EQ(s.shots.back().position, engine::Vector3(0, 0, 0));

    s.cursor->sfx_click_disappear.clear();
    s.cursor->sfx_click_appear.clear();
    // The record is emptied after the sound names are cleared, so whatever is found in it below
    // was played without a name being set.
    s.shots.clear();
    s.input->DisableInteraction();
    s.input->AllowInteraction();
    s.cursor->DeactivateInMenu();
    s.cursor->ActivateInMenu();
    EXPECT_TRUE(s.shots.empty());
}

TEST(Cursor, TheHoldersAnimatorIsDrivenOnlyBeforeItsStartAndNotUnderTouch) {
    CursorScene s;
    // A holder of the game is switched off by its start step: never drawn, its animator left alone.
    EXPECT_FALSE(s.cursor->showCursor);

    // A fresh holder, looked at between its creation and its start.
    s->world().Destroy(&s.cursor->gameObject());
    s.step();
    ASSERT_FALSE(CursorController::Instance);
    // Created inactive so that the animator, its controller and the sprite are in place before the
    // cursor component wakes. Switching the object on claims the instance, but the start step
    // waits for the next frame, and the calls up to that step rely on this gap.
    engine::SceneObject* o = s->world().CreateObject("Cursor2", nullptr, false);
    auto* anim = o->AddComponent<engine::Animator>();
    anim->controller = "Animations/Cursor.controller";
    o->AddComponent<engine::SpriteRenderer>();
    auto* cursor = o->AddComponent<CursorController>();
    o->SetActive(true);
    ASSERT_EQ(CursorController::Instance.get(), cursor);

    cursor->sfx_click_appear = "event:/SFX/UI/CursorAppear";
    int appearSounds = s.shotsOf("event:/SFX/UI/CursorAppear");
    cursor->Activate(); // touch control: the look stays, the sound still plays
    EXPECT_FALSE(anim->GetBool("Appear"));
    EXPECT_EQ(s.shotsOf("event:/SFX/UI/CursorAppear"), appearSounds + 1);
    EXPECT_FALSE(cursor->isAnimActive);
    // Under mouse control the same call now also drives the animator, which it left alone under
    // touch.
    s.input->controlType = ControlType::Mouse;
    cursor->Activate();
    EXPECT_TRUE(anim->GetBool("Appear"));
    EXPECT_TRUE(cursor->isAnimActive);
    cursor->SetIsBlackBackgroundParameter(true);
    EXPECT_TRUE(anim->GetBool("IsBlackBackground"));
    cursor->Desactivate();
    EXPECT_TRUE(anim->GetBool("Disappear"));
    cursor->StartDesactivated();
    EXPECT_EQ(anim->GetCurrentStateName(), "Nothing");

    s.step(); // start step
    EXPECT_FALSE(cursor->showCursor);
    EXPECT_FALSE(anim->enabled());
    EXPECT_EQ(o->GetComponent<engine::SpriteRenderer>(), nullptr) << "its own sprite is removed";
    cursor->SetIsBlackBackgroundParameter(false);
    EXPECT_FALSE(cursor->isBackgroundBlack);
    // The animator still holds the true set before the start step, which shows that the last call
    // did not reach it.
    EXPECT_TRUE(anim->GetBool("IsBlackBackground")) << "the flag alone changes once it is switched off";
    // Showing in scripted sequences drives the look whatever the switch.
    cursor->isAnimActive = false;
    cursor->StartShowing();
    EXPECT_TRUE(cursor->isAnimActive);
    cursor->StopShowing();
    EXPECT_FALSE(cursor->isAnimActive);
}

TEST(Cursor, ASecondHolderRemovesItselfAndLeavesTheFirstInCharge) {
    CursorScene s;
    engine::SceneObject* o = s->world().CreateObject("Intruder");
    // The component removes itself during the next step, so this pointer must not be used after
    // it.
    auto* second = o->AddComponent<CursorController>();
    s.step();
    EXPECT_EQ(CursorController::Instance.get(), s.cursor);
    EXPECT_EQ(o->GetComponent<CursorController>(), nullptr);
    (void)second;
}

TEST(Cursor, TheGamesManagersCarryACursorWithARealMarker) {
    // Uses the game's own assets instead of the cursor fixture, so a broken template or missing
    // reference in them shows up here.
    velun::test::EngineFixture f(std::string(VELUN_TEST_DATA) + "/../assets");
    std::vector<std::string> errors;
    EXPECT_TRUE(f->loader().validateTemplate("Templates/Cursor/TouchMarker", errors));
    EXPECT_TRUE(f->loader().validateTemplate("GameManager", errors));
    // Calling front() is fine here because gtest evaluates the message only when the check fails,
    // and then the list has an entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_NE(f->Instantiate("GameManager"), nullptr);
    CursorController* cursor = CursorController::Instance.get();
    CursorInputPoolController* pool = CursorInputPoolController::Instance.get();
    ASSERT_TRUE(cursor && pool);
    ASSERT_NE(cursor->cursorHit.get(), nullptr);
    EXPECT_EQ(pool->cursorInputPool.size(), 10u);
    pool->ShowCursorInputWithDot({200, 300, 0}, true);
    CursorInputController* marker = pool->currentCursorInput.get();
    ASSERT_NE(marker, nullptr);
    f.step();
    EXPECT_EQ(marker->Anim()->GetCurrentStateName(), "Hit");
    // Opening and fading take 0.6 s, or 18 frames, so 30 leave a margin.
    f.step(30); // 0.35 s open, 0.25 s fade
    EXPECT_FALSE(marker->isActive);
    EXPECT_FALSE(marker->gameObject().activeSelf());
}
