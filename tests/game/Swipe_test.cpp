/*
 * Plays strokes on swipeable objects and checks what reaches the stage, how the object moves and
 * whether it stays on the input controller's inertia list. Most strokes go through the scene's
 * cursor calls, while some tests call Input_Down, Input_Held and Input_Up directly to control the
 * exact points. The stage records what it is told as text such as "swipe:Swipe:Right" or
 * "arrived:Piece_0", and tests clear that trace when they reuse a scene. A stroke that fails puts
 * the object on the inertia list at release, and later frames run its feedback until it drops off.
 * Plain swipes come first, then thrown bodies, then puzzle tiles.
 */
#include "CursorFixture.h"
#include "input/IC_Swipe.h"
#include "input/IC_Swipe_Physic.h"
#include "input/IC_Swipe_PuzzlePiece.h"
#include "input/IC_Swipe_PuzzlePieceTeleport.h"
#include "input/ObjectController.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/input/InputPlayer.h"
#include "platform/input/InputScript.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

// Makes the recording stage known to the type registry together with its base class. The empty
// body registers nothing more about it.
VELUN_REGISTER_TYPE(SwipeSpyStage, StageBaseController) {}

using cursor_test::Scene;
using cursor_test::screenOf;

namespace {

// Compares addresses, so an entry counts only when it is this very component. Tests use it to tell
// whether failure feedback is still to run.
bool onInertiaList(InputController* input, InteractableController* ic) {
    for (auto& r : input->objectsContinue)
        if (r.get() == ic) return true;
    return false;
}

} // namespace

TEST(Swipe, StrokesAreRecognisedByDirectionAndAllowedSet) {
    // One stroke from the object's centre: the set of directions it accepts, the offset of the
    // finger, and the line the stage should record.
    struct Case {
        Direction allowed;
        float dx, dy;
        const char* expected; // empty: not recognised
    };
    const Case cases[] = {
        {Direction::All, 1, 0, "swipe:Swipe:Right"},
        {Direction::All, -1, 0, "swipe:Swipe:Left"},
        {Direction::All, 0, 1, "swipe:Swipe:Up"},
        {Direction::All, 0, -1, "swipe:Swipe:Down"},
        {Direction::All, 1, 1, "swipe:Swipe:Right"}, // both over the threshold: right is tried first
        {Direction::All, -1, 1, "swipe:Swipe:Left"},
        {Direction::All, 0.3f, 0.3f, ""}, // under the threshold
        {Direction::HorizontalSides, -1, 0, "swipe:Swipe:Left"},
        {Direction::HorizontalSides, 0, 1, ""},
        {Direction::VerticalSides, 0, -1, "swipe:Swipe:Down"},
        {Direction::VerticalSides, 1, 0, ""},
        {Direction::FourSides, 0, -1, "swipe:Swipe:Down"},
        {Direction::Up, 0, 1, "swipe:Swipe:Up"},
        {Direction::Up, 0, -1, ""},
        {Direction::Up, 1, 1, "swipe:Swipe:Up"}, // right is not allowed, so up is taken
        {Direction::Right, 1, 0, "swipe:Swipe:Right"},
        {Direction::Left, 1, 0, ""},
        {Direction::Down, 0, -1, "swipe:Swipe:Down"},
        {Direction::None, 1, 0, ""},
        {Direction::None, 0, -1, ""},
    };
    // One scene serves the whole table, so each pass has to undo what the one before left behind:
    // the trace, the feedback still running and the object's position.
    Scene s("Swipes");
    auto* swipe = s.get<IC_Swipe>("Swipe");
    ASSERT_NE(swipe, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "allowed " << static_cast<int>(c.allowed) << " stroke " << c.dx << "," << c.dy);
        s.stage->trace.clear();
        swipe->allowedDirection = c.allowed;
        s.swipe(0, 0, c.dx, c.dy);
        // Tests the first character: an empty string ends at once, which marks a stroke that must
        // not be recognised.
        if (*c.expected) {
            EXPECT_EQ(s.stage->trace, std::vector<std::string>{c.expected});
            EXPECT_TRUE(swipe->hasBeenSwiped);
            EXPECT_FALSE(onInertiaList(s.input, swipe)) << "a recognised swipe has no failure feedback";
        } else {
            EXPECT_TRUE(s.stage->trace.empty());
            EXPECT_FALSE(swipe->hasBeenSwiped);
        }
        s.step(3); // any failure feedback runs out
        // The shake leaves the object slightly off its place. Without this reset the offsets of
        // the failing cases would add up.
        swipe->transform().setLocalPosition({0, 0, 0});
    }
}

TEST(Swipe, TheThresholdCountsInclusivelyAndTheDurationIsFromThePress) {
    Scene s("Swipes");
    auto* swipe = s.get<IC_Swipe>("Swipe");
    // Called directly, without the cursor, so that the press and the later points are exact.
    // Distances are measured from this point, (1, 1), and not from the object.
    swipe->Input_Down(engine::Vector3{1, 1, 0});
    s.step(3);
    // 1.49 - 1 is 0.49, just short of the threshold, so the stroke stays open.
    swipe->Input_Held(engine::Vector3{1.49f, 1, 0});
    EXPECT_FALSE(swipe->hasBeenSwiped);
    swipe->Input_Held(engine::Vector3{1.5f, 1, 0}); // exactly trigguerDistance (0.5)
    EXPECT_TRUE(swipe->hasBeenSwiped);
    EXPECT_EQ(s.stage->trace, std::vector<std::string>{"swipe:Swipe:Right"});
    // Three frames at 1/30 s make 0.1 s. The two Held calls come after those frames and add no
    // time, so a duration counted from the first of them would be 0.
    EXPECT_NEAR(swipe->SwipeDuration(), 3.0f / 30, 1e-4);
    // The direction keeps its length: 1.5 - 1 gives 0.5 and not a unit vector.
    EXPECT_FLOAT_EQ(swipe->SwipeDirection().x, 0.5f);
    swipe->Input_Up();
    // Release clears the start time, so the next press measures from its own moment.
    EXPECT_FLOAT_EQ(swipe->initialTime, 0);
}

TEST(Swipe, AScriptedSwipePlaysThroughTheRealInputPath) {
    Scene s("Swipes");
    std::string error;
    auto script = engine::InputScript::parse(R"({ "steps": [
        { "waitUntil": "interaction allowed" },
        { "swipe": "down", "at": { "object": "Swipe" }, "pixels": 120, "frames": 4 } ] })",
                                             "swipe.json", error);
    ASSERT_TRUE(script) << error;
    // The player asks for objects by path and needs a screen point to press. The lambda projects
    // the object's position through the main camera, and answers nullopt when either the object or
    // the camera is missing.
    engine::InputPlayer player(*s, *script, [&](const std::string& path) -> std::optional<engine::Vector2> {
        engine::SceneObject* o = s.find(path);
        engine::Camera* cam = engine::Camera::main(*s);
        if (!o || !cam) return std::nullopt;
        return cam->WorldToScreenPoint(o->transform().position()).xy();
    });
    // The player has to set its input before the frame that reads it, hence beforeFrame ahead of
    // step. The cap of 20 ends the loop if the script stays stuck at its wait.
    for (int i = 0; i < 20 && !player.finished(); ++i) {
        player.beforeFrame();
        s.step();
    }
    EXPECT_FALSE(player.failed()) << player.failure();
    EXPECT_EQ(s.stage->trace, std::vector<std::string>{"swipe:Swipe:Down"});
}

TEST(Swipe, AFailedStrokeShakesOnceAtReleaseThenLeavesTheInertiaList) {
    Scene s("Swipes");
    auto* swipe = s.get<IC_Swipe>("Swipe");
    // With no direction allowed a stroke fails whatever its length, so the feedback can be tested
    // without regard to the threshold.
    swipe->allowedDirection = Direction::None;
    s.down(0, 0);
    s.move(0.2f, 0);
    EXPECT_FLOAT_EQ(swipe->transform().localPosition().x, 0) << "a moving finger does not shake it";
    s.up(0.2f, 0);
    EXPECT_GT(swipe->transform().localPosition().x, 0) << "one shake step at release";
    EXPECT_TRUE(onInertiaList(s.input, swipe));
    EXPECT_TRUE(swipe->stopFailIntertia);
    // Noted before the next frame, because the step that ends the feedback must not move the
    // object any further.
    float afterRelease = swipe->transform().localPosition().x;
    s.step();
    EXPECT_FALSE(onInertiaList(s.input, swipe)) << "the stop step ends the feedback";
    EXPECT_FLOAT_EQ(swipe->transform().localPosition().x, afterRelease);
}

// A finger resting on the press point counts as a failed stroke on every frame: the object keeps shaking,
// and an up-only swipe plays its fail sound each time.
TEST(Swipe, AFingerRestingOnThePressPointShakesFrameAfterFrame) {
    Scene s("Swipes");
    auto* swipe = s.get<IC_Swipe>("Swipe");
    swipe->allowedDirection = Direction::None;
    s.down(0, 0);
    // One sample after each frame while the finger rests, so that neighbouring frames can be
    // compared.
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        s.step();
        xs.push_back(swipe->transform().localPosition().x);
    }
    // A still frame would give two equal neighbours, so this proves that the object moves on each
    // of the sampled frames after the first.
    for (size_t i = 1; i < xs.size(); ++i)
        EXPECT_NE(xs[i], xs[i - 1]) << "frame " << i;
    // The tolerance lets x run from -0.041 to 0.081: the shake stays in a narrow band and does not
    // drift away over time.
    for (float x : xs)
        EXPECT_NEAR(x, 0.02f, 0.061f) << "jitters around the band above its start";
    s.up(0, 0);

    auto* upOnly = s.get<IC_Swipe>("UpOnly");
    s.down(-4, 0);
    s.step(5);
    // Five resting frames give five sounds, so the frame of the press itself adds none.
    EXPECT_EQ(s.shotsOf("event:/SFX/UI/Fail"), 5);
    // The sound is placed at the world origin, although the object stands at x = -4.
    EXPECT_EQ(s.shots.back().position, engine::Vector3(0, 0, 0));
    s.up(-4, 0);
    EXPECT_NE(upOnly->transform().localPosition().x, -4);

    // Without a fail sound set, the shake goes on and nothing is asked of the sound manager.
    upOnly->sfx_fail.clear();
    // Empties the record of the earlier presses, so that a single new request would show.
    s.shots.clear();
    s.down(-4, 0);
    s.step(3);
    s.up(-4, 0);
    EXPECT_TRUE(s.shots.empty());
}

TEST(Swipe, AStageThatClearsTheFlagMeasuresTheNextStrokeFromTheLastRecognition) {
    Scene s("Swipes");
    auto* swipe = s.get<IC_Swipe>("Swipe");
    // The stage is told of the swipe during the recognition, and clearing the flag there leaves
    // the same press open for another one.
    s.stage->onSwipe = [](IC_Swipe* ic, Direction) { ic->hasBeenSwiped = false; };
    s.down(0, 0);
    s.move(1, 0);
    // The recognition at x = 1 becomes the new starting point. At 1.3 the finger is 0.3 past it,
    // under the 0.5 threshold, whereas measured from the press it would already count.
    s.move(1.3f, 0); // 0.3 past the recognition point
    EXPECT_EQ(s.stage->trace.size(), 1u);
    // Now 0.6 past the last recognition, so the same press yields a second swipe.
    s.move(1.6f, 0);
    EXPECT_EQ(s.stage->trace, (std::vector<std::string>{"swipe:Swipe:Right", "swipe:Swipe:Right"}));
    // The flag it cleared is what release reads: the press ends as if nothing had been recognised.
    s.up(1.6f, 0);
    EXPECT_TRUE(onInertiaList(s.input, swipe));
}

TEST(Swipe, WobblesSwingToBothSidesAndSettle) {
    // distancetomove > 0 reaches the second side first, which does not count: one more half-swing.
    struct Case {
        bool horizontal;
        float distancetomove;
        // How many times distancetomove is expected to change before the wobble settles.
        int sides;
    };
    for (Case c : {Case{true, 1, 3}, Case{true, -1, 2}, Case{false, 1, 2}, Case{false, -1, 2}}) {
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal " : "vertical ") << c.distancetomove);
        Scene s("Swipes");
        auto* wobble = s.get<IC_Swipe>("Wobble");
        // FailAnimation is a replaceable function, so each case picks its wobble here, before the
        // press that will fail. The captured pointer is the component that holds the function.
        wobble->FailAnimation = c.horizontal
                                    ? std::function<void()>([wobble] { wobble->HorizontalMovementFail(); })
                                    : std::function<void()>([wobble] { wobble->VerticalMovementFail(); });
        wobble->distancetomove = c.distancetomove;
        s.down(4, 0);
        s.move(4.2f, -0.2f); // not up: fails, without resting on the press point
        s.up(4.2f, -0.2f);
        int flips = 0;
        float last = wobble->distancetomove;
        int frames = 0;
        // Leaving the inertia list is the sign that the wobble has ended. The cap of 300 frames,
        // ten seconds, keeps one that never settles from hanging the test.
        while (onInertiaList(s.input, wobble) && frames < 300) {
            s.step();
            ++frames;
            // Compared once a frame. The wobble turns round by changing this value, so each change
            // seen is one side reached that counted.
            if (wobble->distancetomove != last) ++flips;
            last = wobble->distancetomove;
        }
        EXPECT_LT(frames, 300) << "the wobble settles";
        EXPECT_EQ(flips, c.sides);
        engine::Vector3 p = wobble->transform().position();
        // The object need not stop exactly where it began: within 0.2 of x = 4, or of y = 0 for
        // the vertical wobble, is enough.
        EXPECT_LE(std::fabs((c.horizontal ? p.x - 4 : p.y)), 0.2f);
        // Both side marks and the curve are back at their starting values, so the next failure
        // starts a fresh wobble instead of resuming this one.
        EXPECT_FALSE(wobble->pointA_checked || wobble->pointB_checked);
        EXPECT_FLOAT_EQ(wobble->curvefactor, 0);
    }
}

TEST(Swipe, ReturnOriginalPositionGlidesBackAndStopsWithinReach) {
    Scene s("Swipes");
    auto* swipe = s.get<IC_Swipe>("Swipe");
    // One call covers speed times frame time of the remaining distance: 3 * 1/30 is 0.1, which
    // takes x from 1 to 0.9.
    swipe->returningSpeed = 3;
    swipe->transform().setPosition({1, 0, 0});
    swipe->ReturnOriginalPosition();
    EXPECT_NEAR(swipe->transform().position().x, 0.9f, 1e-5) << "a tenth of the way at 1/30 s";
    EXPECT_FALSE(swipe->stopFailIntertia);
    // Gliding by a fraction of the distance left would never arrive exactly, so a small remainder
    // has to count as arrived. Here 0.05 on both axes is near enough to raise the stop flag.
    swipe->transform().setPosition({0.05f, -0.05f, 0});
    swipe->ReturnOriginalPosition();
    EXPECT_TRUE(swipe->stopFailIntertia);
    EXPECT_FLOAT_EQ(swipe->transform().position().x, 0.05f) << "close enough: not moved";
}

TEST(SwipePhysic, AStrokeThrowsTheBodyWithoutRelayingOrInertia) {
    // Thrown both ways, so a sign lost in the direction or in the push would show.
    for (float dx : {2.0f, -2.0f}) {
        Scene s("Physic");
        auto* ball = s.get<IC_Swipe_Physic>("Ball");
        auto* body = s.get<engine::Rigidbody2D>("Ball");
        ASSERT_TRUE(ball && body);
        s.down(-4, 0);
        s.move(-4 + dx, 0.3f);
        EXPECT_FALSE(ball->Interacting()) << "released at once";
        // The stroke covers dx in one frame, so per second it is thirty times as much: 2 units
        // give 60.
        EXPECT_NEAR(ball->dir.x, dx * 30, 1e-2) << "the stroke's speed, per second";
        s.up(-4 + dx, 0.3f);
        s.step(3);
        // The product is positive only when the body moves the same way as the stroke, which
        // checks both signs with one line.
        EXPECT_GT(body->velocity.x * dx, 0);
        EXPECT_FLOAT_EQ(body->velocity.y, 0) << "a sideways throw pushes along x only";
        EXPECT_FALSE(onInertiaList(s.input, ball));
        EXPECT_TRUE(s.stage->trace.empty());
    }
}

TEST(SwipePhysic, AStrokeInNoGameTimeThrowsNothing) {
    Scene s("Physic");
    auto* ball = s.get<IC_Swipe_Physic>("Ball");
    auto* body = s.get<engine::Rigidbody2D>("Ball");
    // Stops the game clock, and the step after it lets the new scale take hold before the press,
    // so the whole stroke lasts no game time.
    s.input->timeScale = 0;
    s.step();
    s.down(-4, 0);
    s.move(-2, 0);
    EXPECT_TRUE(ball->hasBeenSwiped);
    EXPECT_FLOAT_EQ(ball->SwipeDuration(), 0);
    EXPECT_TRUE(std::isfinite(ball->dir.x) && std::isfinite(ball->dir.y));
    // Speed is distance over duration, and 2 units over 0 s would be infinite. The direction must
    // come out as zero instead, or the body's velocity would be spoiled for good.
    EXPECT_EQ(ball->dir, engine::Vector2(0, 0));
    s.up(-2, 0);
    // Time runs again before the last check, so a throw that had merely been held back would now
    // move the body.
    s.input->timeScale = 1;
    s.step(3);
    EXPECT_TRUE(std::isfinite(body->velocity.x));
    EXPECT_FLOAT_EQ(body->velocity.x, 0);
}

TEST(SwipePhysic, AfterAFailedStrokeItWatchesForASwipeObject) {
    {
        Scene s("Physic");
        auto* ball = s.get<IC_Swipe_Physic>("Ball");
        ball->transform().setPosition({1.5f, 0, 0}); // within reach of the crate, and of its own collider
        s.step();
        s.down(1.5f, 0);
        // 0.2 is under the threshold, so the stroke fails and the ball begins to watch for a swipe
        // object nearby.
        s.move(1.5f, 0.2f);
        s.up(1.5f, 0.2f);
        EXPECT_EQ(s.stage->trace, std::vector<std::string>{"arrived:Ball"}) << "found by the step at release";
        // That first step's answer is not heeded: it goes on the list all the same, and its first step
        // there finds the crate again.
        EXPECT_TRUE(onInertiaList(s.input, ball));
        s.step();
        EXPECT_EQ(s.stage->trace, (std::vector<std::string>{"arrived:Ball", "arrived:Ball"}));
        EXPECT_FALSE(onInertiaList(s.input, ball));
        // The count stays at two, which shows that once off the list the ball no longer looks for
        // the crate.
        s.step(3);
        EXPECT_EQ(s.stage->trace.size(), 2u);
    }
    {
        // Out of reach, with only its own collider on the layer: it gives up after 500 steps.
        Scene s("Physic");
        auto* ball = s.get<IC_Swipe_Physic>("Ball");
        s.down(-4, 0);
        s.move(-4, 0.2f);
        s.up(-4, 0.2f);
        // Starts at one because the release already ran a step before the loop can count any.
        int steps = 1; // the one at release
        while (onInertiaList(s.input, ball) && steps < 1000) {
            s.step();
            ++steps;
        }
        EXPECT_EQ(steps, 500);
        // The step counter is back at zero, so a later failed stroke gets its full watch again.
        EXPECT_FLOAT_EQ(ball->time_inertia, 0);
        EXPECT_TRUE(s.stage->trace.empty());
    }
}

TEST(SwipePhysic, WithoutABodyTheThrowIsSkipped) {
    Scene s("Physic");
    // Created inactive, so that the collider and the swipe component are both in place before
    // SetActive wakes the object.
    engine::SceneObject* bare = s->world().CreateObject("Bare", nullptr, false);
    bare->transform().setPosition({0, 3, 0});
    bare->AddComponent<engine::BoxCollider2D>();
    auto* ic = bare->AddComponent<IC_Swipe_Physic>();
    bare->SetActive(true);
    s.step();
    s.down(0, 3);
    // 1.5 units is well past the threshold: the stroke is recognised and the press released as
    // usual, and the throw alone is left out.
    s.move(1.5f, 3);
    EXPECT_TRUE(ic->hasBeenSwiped);
    EXPECT_FALSE(ic->Interacting());
    s.up(1.5f, 3);
}

TEST(SwipePuzzlePiece, ASwipeSlidesOneCellAndReportsArrivalOnce) {
    Scene s("Puzzle");
    auto* piece = s.get<IC_Swipe_PuzzlePiece>("Grid/Piece_0");
    auto* sprite = s.get<engine::SpriteRenderer>("Grid/Piece_0");
    ASSERT_TRUE(piece && sprite);
    // The grid's first cell lies at world (-1, -1), so cell (x, y) is pressed at (x - 1, y - 1).
    s.down(-1, -1);
    EXPECT_EQ(sprite->sortingOrder, 3) << "drawn above the others while pressed";
    s.move(0, -1);
    // Target and cell change as soon as the stroke is recognised, while the finger is still down.
    // The tile itself catches up over the following frames.
    EXPECT_EQ(piece->targetPosition, engine::Vector3(1, 0, 0));
    EXPECT_EQ(piece->gridLocation, engine::Vector2(1, 0));
    s.up(0, -1);
    EXPECT_EQ(sprite->sortingOrder, 0);
    int frames = 0;
    // Runs until the stage hears of the arrival. The cap ends the loop if the tile never gets
    // there.
    while (s.stage->trace.empty() && frames < 120) {
        s.step();
        ++frames;
    }
    EXPECT_EQ(s.stage->trace, std::vector<std::string>{"arrived:Piece_0"});
    EXPECT_GT(frames, 10) << "it glides";
    EXPECT_NEAR(piece->transform().localPosition().x, 1, 1e-4);
    // The tile now rests on its target, and five frames of resting must not report the arrival
    // again.
    s.step(5);
    EXPECT_EQ(s.stage->trace.size(), 1u);

    // Against the left edge the stage keeps it in place: the arrival is reported at once.
    s.stage->trace.clear();
    piece->transform().setLocalPosition({0, 0, 0});
    // Position, target and cell describe one place and are set together. With the old target left
    // at (1, 0, 0) the tile would glide back to the right.
    piece->targetPosition = {0, 0, 0};
    piece->gridLocation = {0, 0};
    s.swipe(-1, -1, -1, 0);
    EXPECT_EQ(s.stage->trace, std::vector<std::string>{"arrived:Piece_0"});
}

TEST(SwipePuzzlePiece, WithEveryDirectionAllowedItRelaysTheDirectionAndStays) {
    Scene s("Puzzle");
    auto* piece = s.get<IC_Swipe_PuzzlePiece>("Grid/Piece_0");
    piece->allowedDirection = Direction::All;
    s.swipe(-1, -1, 0, 1);
    // Ten frames are enough for a slide to show, had one been started along with the relay.
    s.step(10);
    EXPECT_EQ(s.stage->trace, std::vector<std::string>{"swipe:Piece_0:Up"});
    EXPECT_EQ(piece->transform().localPosition(), engine::Vector3(0, 0, 0));
}

TEST(SwipePuzzlePiece, PreviousMovesShowWhilePressedAndShakeOnlyWhenMovesRunOut) {
    Scene s("Puzzle");
    auto* piece = s.get<IC_Swipe_PuzzlePiece>("Grid/Piece_0");
    auto* mark0 = s.get<IC_Swipe_PuzzlePiece>("Grid/Mark_0");
    auto* mark1 = s.get<IC_Swipe_PuzzlePiece>("Grid/Mark_1");
    // Two moves already made. The marks stand for them on the grid and start to show when the tile
    // is pressed.
    piece->Previous_moves() = {engine::Ref<IC_Swipe_PuzzlePiece>(mark0),
                               engine::Ref<IC_Swipe_PuzzlePiece>(mark1)};

    s.down(-1, -1);
    s.step(3); // resting on the press point
    EXPECT_FLOAT_EQ(mark0->SprRenderer()->color.a, 0.8f);
    EXPECT_FLOAT_EQ(mark1->SprRenderer()->color.a, 0.8f);
    EXPECT_FLOAT_EQ(mark0->SprRenderer()->color.g, 1) << "the colour is kept";
    EXPECT_FLOAT_EQ(piece->transform().localPosition().x, 0) << "moves left: no shake";
    s.up(-1, -1);
    // Release hides the mark again by its alpha alone, from 0.8 to 0.
    EXPECT_FLOAT_EQ(mark0->SprRenderer()->color.a, 0);
    EXPECT_EQ(piece->transform().localPosition(), engine::Vector3(0, 0, 0)) << "snapped back to its cell";

    // With a limit of two and two moves in the list none is left, so the same resting press that
    // did nothing above now shakes the tile.
    piece->SwipesAvailable(2); // both moves used
    s.down(-1, -1);
    s.step();
    EXPECT_NE(piece->transform().localPosition().x, 0) << "out of moves: it shakes";
    s.up(-1, -1);
    EXPECT_EQ(piece->transform().localPosition(), engine::Vector3(0, 0, 0)) << "release snaps it to its cell";
}

TEST(SwipePuzzlePiece, ReloadPutsTheTileBackAtItsStart) {
    Scene s("Puzzle");
    auto* piece = s.get<IC_Swipe_PuzzlePiece>("Grid/Piece_0");
    auto* mark0 = s.get<IC_Swipe_PuzzlePiece>("Grid/Mark_0");
    // The start cell has to be given first, as Reload puts gridLocation back to it.
    piece->OriginalGridLocation({0, 0});
    // Gives the list an entry, so the check that Reload empties it means something.
    piece->Previous_moves().emplace_back(mark0);
    s.swipe(-1, -1, 1, 0);
    s.step(2); // mid-slide
    ASSERT_GT(piece->transform().localPosition().x, 0);
    piece->Reload();
    EXPECT_EQ(piece->transform().localPosition(), piece->OriginalPosition());
    // The target has to go back along with the position, otherwise the interrupted slide would
    // carry on towards the next cell.
    EXPECT_EQ(piece->targetPosition, engine::Vector3(0, 0, 0));
    EXPECT_EQ(piece->gridLocation, engine::Vector2(0, 0));
    EXPECT_TRUE(piece->Previous_moves().empty());
    EXPECT_EQ(piece->tile_name, "TileGreen");
    // Two seconds, long enough for the slide to have finished and reported if Reload had left it
    // running.
    s.step(60);
    EXPECT_TRUE(s.stage->trace.empty()) << "the interrupted slide reports nothing";
    EXPECT_EQ(piece->transform().localPosition(), engine::Vector3(0, 0, 0));
}

TEST(SwipePuzzlePiece, TeleportTilesNameEachOtherAndSlideLikeTiles) {
    Scene s("Puzzle");
    auto* a = s.get<IC_Swipe_PuzzlePieceTeleport>("Grid/Portal_A");
    auto* b = s.get<IC_Swipe_PuzzlePieceTeleport>("Grid/Portal_B");
    ASSERT_TRUE(a && b);
    // The link is checked from both ends, since a one-sided link would let a tile through in one
    // direction and not back.
    EXPECT_EQ(a->TargetTeleport(), b);
    EXPECT_EQ(b->TargetTeleport(), a);
    s.swipe(1, -1, 0, 1); // Portal_B at cell (2, 0) goes up
    s.step(60);
    EXPECT_EQ(b->gridLocation, engine::Vector2(2, 1));
    // A single line for the tile that moved: its partner neither slides nor reports.
    EXPECT_EQ(s.stage->trace, std::vector<std::string>{"arrived:Portal_B"});
}
