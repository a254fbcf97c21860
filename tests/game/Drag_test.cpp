/*
 * Presses, moves and releases a simulated finger over the "Drags" scene and checks where the
 * objects end up, what the stage was asked and whether a release starts a glide home. The calls on
 * Scene feed the finger and run frames, the drag component moves its object, and the spy stage
 * writes lines such as "drop:Drag:Goal" into its trace, which the tests count by prefix. Finger
 * moves run a frame themselves, so expected totals include it. The by-position tests add a fixture
 * that plays the stage's part through an event listener and counts two separate feedbacks.
 */
#include "InteractFixture.h"
#include "core/EventManager.h"
#include "input/CursorController.h"
#include "input/IC_Drag.h"
#include "input/IC_Drag_ByPosition.h"
#include "input/IC_Drag_PuzzlePiece.h"
#include "platform/animation/Animator.h"
#include "platform/data/Registry.h"
#include "platform/physics/Rigidbody2D.h"
#include "presentation/AnimationByCode.h"

#include <gtest/gtest.h>

#include <cmath>

VELUN_REGISTER_TYPE(InteractSpyStage, StageBaseController) {}

using interact_test::Scene;

namespace {

// Counts how often its owner plays and stops it.
class SpyFeedback : public AnimationByCode {
public:
    // Separate counters, so a feedback that was broken off can be told from one that only played.
    int plays = 0, stops = 0;
    void DoAnimationByCode() override { ++plays; }
    void StopAnimationByCode() override { ++stops; }
};

// The path has to exist in the scene, because the found object is used without a check.
engine::Vector3 at(Scene& s, const char* path) {
    return s.find(path)->transform().position();
}

} // namespace

TEST(Drag, EachAllowedSetMovesAlongItsAxesOnly) {
    struct Case {
        Direction allowed;
        float dx, dy;
        int sx, sy;        // sign of the object's movement
        const char* alert; // the relayed axis, empty for none
    };
    // The last digit of an alert follows the movement: 1 up, 2 down, 3 right, 4 left. A row with a
    // zero sign on both axes expects no movement and no alert, while All moves on both axes and
    // still raises none.
    const Case cases[] = {
        {Direction::VerticalSides, 0, 1, 0, 1, "alert:Drag:1"},
        {Direction::VerticalSides, 0, -1, 0, -1, "alert:Drag:2"},
        {Direction::VerticalSides, 1, 0, 0, 0, ""},
        {Direction::Up, 0, -1, 0, 0, ""},
        {Direction::Down, 0, -1, 0, -1, "alert:Drag:2"},
        {Direction::HorizontalSides, -1, 0, -1, 0, "alert:Drag:4"},
        {Direction::HorizontalSides, 1, 0, 1, 0, "alert:Drag:3"},
        {Direction::HorizontalSides, 0, 1, 0, 0, ""},
        {Direction::Right, -1, 0, 0, 0, ""},
        {Direction::Left, -1, 0, -1, 0, "alert:Drag:4"},
        // The first match wins: a diagonal under VerticalSides moves vertically only.
        {Direction::VerticalSides, 1, 1, 0, 1, "alert:Drag:1"},
        {Direction::FourSides, 1, 1, 0, 0, ""},
        {Direction::None, 1, 1, 0, 0, ""},
        {Direction::All, 1, 1, 1, 1, ""},
    };
    Scene s("Drags");
    auto* drag = s.get<IC_Drag>("Drag");
    ASSERT_NE(drag, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "allowed " << static_cast<int>(c.allowed) << " finger " << c.dx << "," << c.dy);
        drag->allowedDirection = c.allowed;
        // One scene serves all the rows, so position and trace are reset before the press.
        // Otherwise the signs and the alert count would include the previous row.
        drag->transform().setPosition({0, 0, 0});
        s.stage->trace.clear();
        s.down(0, 0);
        s.move(c.dx * 0.5f, c.dy * 0.5f);
        // The move runs one frame and this adds two, which makes the three alerts expected below.
        s.step(2);
        engine::Vector3 p = drag->transform().position();
        EXPECT_TRUE(drag->hasIntendedDrag);
        // Reduces the movement to -1, 0 or 1. The band of 1e-4 keeps rounding noise from counting
        // as movement.
        EXPECT_EQ(p.x > 1e-4f ? 1 : p.x < -1e-4f ? -1 : 0, c.sx);
        EXPECT_EQ(p.y > 1e-4f ? 1 : p.y < -1e-4f ? -1 : 0, c.sy);
        EXPECT_EQ(s.stage->count("alert:"), *c.alert ? 3 : 0) << "one alert per frame of axis movement";
        // The trace was emptied before the press, so its front is read only for rows that expect
        // an alert.
        if (*c.alert) {
            EXPECT_EQ(s.stage->trace.front(), c.alert);
        }
        s.up(c.dx * 0.5f, c.dy * 0.5f);
        // Back on the origin before the extra frame, so a glide begun by the release has no
        // distance left to cover when the next row presses.
        drag->transform().setPosition({0, 0, 0});
        s.step();
    }
}

// The target is offset by the whole displacement since the press: a finger held still away from the press
// point keeps the object moving.
TEST(Drag, AFingerHeldAwayKeepsTheObjectMoving) {
    Scene s("Drags");
    auto* drag = s.get<IC_Drag>("Drag");
    drag->allowedDirection = Direction::Right;
    s.down(0, 0);
    s.move(0.5f, 0);
    float first = drag->transform().position().x;
    // A displacement of 0.5 gives 0.5 * 3 / 30 = 0.05 for the single frame run by the move. Five
    // more frames make six equal steps, or 0.3.
    EXPECT_NEAR(first, 0.5f * 3 / 30, 1e-4);
    s.step(5);
    EXPECT_NEAR(drag->transform().position().x, 6 * first, 1e-4) << "the same step every frame";
    s.up(0.5f, 0);
}

TEST(Drag, ADropOnTheRightTagAndLayerCompletesWhileTheFingerIsDown) {
    Scene s("Drags");
    auto* drag = s.get<IC_Drag>("Drag");
    s.down(0, 0);
    s.move(0, 3.5f);
    // The limit of 30 frames turns a drop that is never accepted into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 30 && drag->Interacting(); ++i)
        s.step();
    EXPECT_FALSE(drag->Interacting()) << "released as soon as the stage accepts";
    EXPECT_EQ(s.stage->count("drop:"), 1);
    EXPECT_EQ(s.stage->trace.back(), "drop:Drag:Goal");
    EXPECT_EQ(drag->col_index, 0);
    EXPECT_EQ(s.input->currentObjectSelected.get(), nullptr) << "the touch end does not release it again";
    EXPECT_EQ(drag->Anim()->GetCurrentStateName(), "Drag_DoAction");
    // Taken before the finger lifts, so the exact comparison after ten more frames catches both a
    // jump at release and a later glide.
    engine::Vector3 done = drag->transform().position();
    s.up(0, 3.5f);
    s.step(10);
    EXPECT_FALSE(s.onInertiaList(drag));
    EXPECT_EQ(drag->transform().position(), done) << "a completed drag stays where it is";
}

TEST(Drag, ARefusedDropGlidesBackToItsRestPoint) {
    struct Case {
        const char* name;
        float fx, fy;
        bool stageAccepts;
        int drops; // how often the stage was asked (at least)
    };
    // In the first two rows the stage is willing, so only the tag or the layer can stand in the
    // way. The third goes to the same point as the accepted drop of the previous test and differs
    // only in the stage's answer.
    const Case cases[] = {
        {"wrong tag", 3.5f, 0, true, 0},
        {"wrong layer", -3.5f, 0, true, 0},
        {"stage refuses", 0, 3.5f, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s("Drags");
        auto* drag = s.get<IC_Drag>("Drag");
        s.stage->acceptDrops = c.stageAccepts;
        s.down(0, 0);
        s.move(c.fx, c.fy);
        s.step(30);
        EXPECT_TRUE(drag->Interacting()) << "the finger drags on";
        EXPECT_GE(s.stage->count("drop:"), c.drops);
        // The lower bound above holds trivially for zero, so rows where the stage must not be
        // asked need this exact check.
        if (c.drops == 0) {
            EXPECT_EQ(s.stage->count("drop:"), 0);
        }
        // The object must be well away from home before the release, or the return checked below
        // would prove nothing.
        EXPECT_GT(engine::Vector3::Distance(drag->transform().position(), at(s, "Home")), 1.0f);
        s.up(c.fx, c.fy);
        // The glide runs with a willing stage, so the object's return does not depend on a
        // continued refusal.
        s.stage->acceptDrops = true;
        EXPECT_TRUE(s.onInertiaList(drag));
        for (int i = 0; i < 200 && s.onInertiaList(drag); ++i)
            s.step();
        EXPECT_FALSE(s.onInertiaList(drag)) << "the glide ends";
        engine::Vector3 p = drag->transform().position();
        EXPECT_LE(std::fabs(p.x), 0.05f);
        EXPECT_LE(std::fabs(p.y), 0.05f);
    }
}

TEST(Drag, WithoutAReturnPointTheGlideEndsAtOnce) {
    Scene s("Drags");
    auto* drag = s.get<IC_Drag>("Drag");
    // With no return point there is nothing to glide towards: the release may put the object on
    // the inertia list, but one frame must take it off again without moving it.
    drag->ReturnPosition(nullptr);
    drag->allowedDirection = Direction::Right;
    s.down(0, 0);
    s.move(1, 0);
    s.up(1, 0);
    engine::Vector3 left = drag->transform().position();
    s.step();
    EXPECT_FALSE(s.onInertiaList(drag));
    EXPECT_TRUE(std::isfinite(drag->transform().position().x));
    EXPECT_EQ(drag->transform().position(), left);
}

TEST(Drag, APressWithoutMovementNudgesOnceAndDoesNotGlide) {
    Scene s("Drags");
    auto* drag = s.get<IC_Drag>("Drag");
    drag->amount = 1; // big enough to see
    drag->speed = 1;
    s.down(0, 0);
    s.up(0, 0);
    // Press and release share one point, so no drag was intended. The release still shifts the
    // object once, and the exact comparison after three frames shows that the shift neither
    // repeats nor turns into a glide.
    EXPECT_FALSE(drag->hasIntendedDrag);
    float nudged = drag->transform().position().x;
    EXPECT_NE(nudged, 0);
    s.step(3);
    EXPECT_FALSE(s.onInertiaList(drag));
    EXPECT_EQ(drag->transform().position().x, nudged) << "once, at release";
}

TEST(DragPuzzlePiece, TheDropIsJudgedAtReleaseFromTheElementsActivated) {
    for (bool accepts : {true, false}) {
        SCOPED_TRACE(accepts ? "accepted" : "refused");
        Scene s("Drags");
        s.stage->acceptDrops = accepts;
        auto* piece = s.get<IC_Drag_PuzzlePiece>("Piece");
        s.down(5, 3);
        EXPECT_EQ(piece->rigidBody->bodyType, engine::RigidbodyType2D::Static) << "held still while dragged";
        s.move(6, 3);
        s.step(10);
        EXPECT_EQ(s.stage->count("groupDrop:"), 0) << "nothing is judged while the finger is down";
        s.up(6, 3);
        EXPECT_EQ(s.stage->trace.back(), "groupDrop:Piece");
        // Only a refused piece is put on the inertia list; an accepted one stays where it was
        // released.
        EXPECT_EQ(s.onInertiaList(piece), !accepts);
        s.step(120);
        // The press is at x = 5 and the finger goes to 6. An accepted piece remains beyond 5.1,
        // while a refused one has had 120 frames to come back below it.
        EXPECT_EQ(piece->transform().position().x > 5.1f, accepts);
    }
}

namespace {

// The listener captures this, so the fixture must stay where it was built and not be copied or
// moved. The scene comes first among the members because the constructor body looks up its objects
// and needs its event bus.
struct ByPosition {
    Scene s{"Drags"};
    IC_Drag_ByPosition* drag = nullptr;
    SpyFeedback* failIC = nullptr;
    SpyFeedback* failEnd = nullptr;
    std::vector<std::string> seen; // what the stage saw at "CheckEnd"
    bool completeIt = false;

    ByPosition() {
        drag = s.get<IC_Drag_ByPosition>("ByPos");
        failIC = s.find("ByPos")->AddComponent<SpyFeedback>();
        failEnd = s.find("ByPos")->AddComponent<SpyFeedback>();
        drag->failFeedbackIC = failIC;
        drag->failFeedbackEnd = failEnd;
        EventManager::StartListening("ByPosCheckEnd", [this] {
            // Adds ", end played" if the end feedback has already run when the event is raised.
            // The expected strings lack that suffix, so a wrong order fails the comparison.
            seen.push_back(std::string(drag->hasDragBeenTried ? "tried" : "not tried") +
                           (failEnd->plays ? ", end played" : ""));
            // This is the stage's answer: the flag is set while the event is being raised, and the
            // drag then leaves out its end feedback.
            if (completeIt) drag->hasDragBeenCompleted = true;
        });
    }
    // The arguments are offsets from the press point (0, -3), not scene positions. The frames
    // before the release give the hold feedback time to play.
    void gesture(float dx, float dy) {
        s.down(0, -3);
        s.move(dx, -3 + dy);
        s.step(3);
        s.up(dx, -3 + dy);
    }
};

} // namespace

TEST(DragByPosition, CheckEndAtEveryReleaseAndTheStageAnswerDecidesTheFeedback) {
    struct Case {
        float dx, dy;
        bool stageCompletes;
        const char* seen;
        int failICPlays, failEndPlays;
    };
    // A drag that reaches the trigger counts as tried, and fails at release unless the stage
    // completes it. One that falls short, such as 0.05 against 0.1, plays the hold feedback
    // instead and never the end feedback.
    const Case cases[] = {
        {1, 0, false, "tried", 0, 1},
        {1, 0, true, "tried", 0, 0},
        {0.1f, 0, false, "tried", 0, 1}, // the trigger counts inclusively
        {0, 1, false, "tried", 0, 1},
        // Signed comparisons: left or down alone never reaches the trigger, however far.
        {-1, 0, false, "not tried", 1, 0},
        {0, -1, false, "not tried", 1, 0},
        {0.05f, 0, false, "not tried", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "finger " << c.dx << "," << c.dy << " completes " << c.stageCompletes);
        ByPosition b;
        b.completeIt = c.stageCompletes;
        b.gesture(c.dx, c.dy);
        EXPECT_EQ(b.seen, std::vector<std::string>{c.seen}) << "raised once, before the end feedback";
        EXPECT_EQ(b.failIC->plays, c.failICPlays) << "the hold feedback plays once per press";
        EXPECT_EQ(b.failEnd->plays, c.failEndPlays);
        EXPECT_FALSE(b.drag->Interacting());
    }
}

TEST(DragByPosition, ANewPressStopsTriggeredFeedbackAndStartsAFreshAttempt) {
    ByPosition b;
    // The leftward gesture plays the hold feedback, which the second press stops. The second
    // gesture is tried but not completed, so its end feedback plays until the third press stops
    // it.
    b.gesture(-1, 0);
    b.gesture(1, 0);
    EXPECT_EQ(b.failIC->stops, 1) << "the hold feedback of the first press is broken off";
    EXPECT_EQ(b.failEnd->plays, 1);
    b.gesture(1, 0);
    EXPECT_EQ(b.failEnd->stops, 1);
    EXPECT_EQ(b.seen.size(), 3u);
}

TEST(DragByPosition, FollowsTheHitMarkerOrWithoutACursorTheFinger) {
    for (bool withCursor : {true, false}) {
        SCOPED_TRACE(withCursor ? "cursor" : "no cursor");
        ByPosition b;
        if (!withCursor) {
            b.s.engine->world().Destroy(&CursorController::Instance->gameObject());
            // The destruction takes effect during a frame, so one has to run before the instance
            // reads as empty.
            b.s.step();
            ASSERT_EQ(CursorController::Instance.get(), nullptr);
        }
        b.s.down(0, -3);
        b.s.move(2, -3);
        b.s.step(60);
        engine::Vector3 p = b.drag->transform().position();
        EXPECT_NEAR(p.x, 2, 0.05f);
        EXPECT_NEAR(p.y, -3, 0.05f);
        EXPECT_TRUE(std::isfinite(p.x));
        b.s.up(2, -3);
    }
}
