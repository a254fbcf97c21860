// Grouped elements, the walker and the trigger areas, played through the real input path on the
// tests/fixtures/oc scenes.
#include "OcFixture.h"
#include "input/IC_Swipe_PuzzlePiece.h"
#include "input/OC_FollowPath.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>

VELUN_REGISTER_TYPE(OcSpyStage, StageBaseController) {}
VELUN_REGISTER_TYPE(OcStrokeIC, InteractableController) {}
VELUN_REGISTER_TYPE(OcCarryIC, InteractableController) {}

namespace {

using oc_test::screenOf;
using Strings = std::vector<std::string>;

// The angle is in degrees and has no sign, so a quarter turn either way gives 90.
float turnAngle(engine::Quaternion a, engine::Quaternion b) {
    return engine::Quaternion::Angle(a, b);
}

// ---- grouped elements ------------------------------------------------------------------------------------

TEST(OC_GroupElement, PressAndStrokeReachTheGroupCallbacksNotTheBaseRelay) {
    oc_test::Scene s("OcGroup");
    s.tap(screenOf(0, 0));
    // The whole trace is compared, so an extra entry from another callback would fail the test as
    // surely as a missing one.
    EXPECT_EQ(s.stage->trace, Strings{"group-click:Piece"});

    s.stage->trace.clear();
    // A drag begins with a press on the piece, which is why a click is traced ahead of the swipe.
    s.drag(screenOf(0, 0), screenOf(2.5f, 0), 5);
    EXPECT_EQ(s.stage->trace, (Strings{"group-click:Piece", "group-swipe:Piece"}));

    // The relay with a direction is the base one: it never turns into a group swipe.
    s.stage->trace.clear();
    auto* oc = s.get<OC_GroupElement>("Piece");
    oc->Swipe_DoAction(Direction::Left);
    EXPECT_EQ(s.stage->trace, Strings{});

    // A drop is accepted exactly when the stage says so; the touched collider is not passed on.
    EXPECT_FALSE(oc->Drag_DoAction(nullptr));
    // Only the stage's answer changes between the two drops. The refused one is traced as well,
    // because the stage has to be asked before it can refuse.
    s.stage->acceptDrop = true;
    EXPECT_TRUE(oc->Drag_DoAction(s.get<engine::Collider2D>("Other")));
    EXPECT_EQ(s.stage->trace, (Strings{"group-drag:Piece", "group-drag:Piece"}));
    EXPECT_EQ(oc->groupID, 2);
    EXPECT_EQ(oc->X(), 1);
    EXPECT_EQ(oc->Y(), 0);
    EXPECT_EQ(oc->elementID, 1);
}

TEST(OC_GroupElement, FourQuarterTurnsByTapBringAPieceBack) {
    oc_test::Scene s("OcGroup");
    auto* oc = s.get<OC_GroupElement>("Piece");
    // The piece does not turn by itself: the tap reaches the stage, and this hook turns it.
    s.stage->onGroupClick = [](OC_GroupElement* piece) { piece->Turn(-90, engine::Color(1, 0, 0)); };
    const engine::Quaternion start = oc->transform().rotation();
    for (int press = 1; press <= 4; ++press) {
        // Each turn is measured from the rotation just before the press. The angle between two
        // rotations never exceeds 180, so measured from the start the third press would read 90
        // instead of 270.
        engine::Quaternion before = oc->transform().rotation();
        s.tap(screenOf(0, 0));
        EXPECT_NEAR(turnAngle(before, oc->transform().rotation()), 90, 1e-3) << "press " << press;
        // The collider has to be on again after each turn, or the next tap would go through the
        // piece.
        EXPECT_TRUE(oc->coll()->enabled());
    }
    EXPECT_EQ(s.stage->trace.size(), 4u) << "the turned piece is still under the finger";
    // The tolerance is wider than for a single turn, because the rounding of four turns can add
    // up.
    EXPECT_NEAR(turnAngle(start, oc->transform().rotation()), 0, 1e-2);
    EXPECT_NEAR(oc->transform().eulerAngles().z, 0, 1e-2);
}

TEST(OC_GroupElement, ChangeColorPaintsThePieceAndItsFirstChildOpaque) {
    oc_test::Scene s("OcGroup");
    auto* oc = s.get<OC_GroupElement>("Piece");
    // The colour passed here has an alpha of 0.5 and the one for "Other" has 0. Both come out as
    // 1, so just red, green and blue are taken from the argument.
    oc->ChangeColor(engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(oc->spriteRenderer()->color, engine::Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(s.get<engine::SpriteRenderer>("Piece/Color")->color, engine::Color(0.2f, 0.4f, 0.6f, 1));
    // Without a child only the piece itself is painted.
    s.get<OC_GroupElement>("Other")->ChangeColor(engine::Color(0, 1, 0, 0));
    EXPECT_EQ(s.get<engine::SpriteRenderer>("Other")->color, engine::Color(0, 1, 0, 1));
}

TEST(OC_GroupElement, LocalMovesKeepTheColliderOffUntilStrictlyInsideTheTolerance) {
    struct Case {
        const char* what;
        engine::Vector3 target;
        bool xOnly;
        int minFrames, maxFrames; // frames until the collider is back on
    };
    // "Other" starts at (-3, 2) with offset 0.1 and follows at 6 per second (a fifth of the gap a frame).
    const Case cases[] = {
        {"already within the tolerance", {-2.95f, 2.05f, 0}, false, 0, 0},
        {"far: glides there", {0, 0, 0}, false, 15, 25},
        {"x move: only x must arrive", {-2.95f, -4, 0}, true, 0, 0},
        {"x move far in x", {1, 2, 0}, true, 15, 25},
    };
    // A fifth of the gap closes each frame, so 0.8 of it is left. The far case starts 3 away in x:
    // 3 * 0.8^15 is about 0.106 and 3 * 0.8^16 about 0.084, so it gets inside 0.1 at the sixteenth
    // step. The x move starts 4 away and takes 17. The frame ranges leave room around these
    // numbers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        oc_test::Scene s("OcGroup");
        auto* oc = s.get<OC_GroupElement>("Other");
        c.xOnly ? oc->MoveToLocalPositionX(c.target) : oc->MoveToLocalPosition(c.target);
        int frames = 0;
        // Zero frames is a valid result: a target already within the tolerance has the collider on
        // when the call returns. The cap of 200 ends the loop if the element never arrives.
        while (!oc->coll()->enabled() && frames < 200) {
            s.step();
            ++frames;
        }
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        engine::Vector3 l = oc->transform().localPosition();
        EXPECT_LT(std::abs(l.x - c.target.x), 0.1f);
        // An x move is given a y target it does not have to reach, so y is left unchecked for it.
        if (!c.xOnly) {
            EXPECT_LT(std::abs(l.y - c.target.y), 0.1f);
        }
        // Arrived means it stops pulling.
        s.step(5);
        EXPECT_EQ(oc->transform().localPosition(), l);
    }
}

TEST(OC_GroupElement, ANonPositiveOffsetSeatsTheElementAtOnce) {
    oc_test::Scene s("OcGroup");
    auto* oc = s.get<OC_GroupElement>("Other");
    // No distance is strictly less than zero, so with such an offset a glide could never count as
    // arrived and the collider would stay off. The element is put on its target at once instead,
    // and one line is logged.
    for (float offset : {0.0f, -0.5f}) {
        oc->offset = offset;
        s->log().clearCaptured();
        oc->MoveToLocalPosition({1, 1, 0});
        EXPECT_TRUE(oc->coll()->enabled()) << offset;
        EXPECT_EQ(oc->transform().localPosition(), engine::Vector3(1, 1, 0));
        EXPECT_EQ(s->log().count("is not positive"), 1u);
        // Back to the starting place, so that the second offset also has a real distance to cover.
        oc->transform().setLocalPosition({-3, 2, 0});
    }
}

TEST(OC_GroupElement, FadeAndResetTakesTwentyFramesEachWay) {
    oc_test::Scene s("OcGroup");
    auto* oc = s.get<OC_GroupElement>("Piece");
    auto* sprite = oc->spriteRenderer();
    oc->transform().setPosition({2, 1, 0});
    oc->FadeAndReset();
    int down = 1; // the first step runs inside the call
    while (sprite->color.a > 0 && down < 100) {
        // The piece must not move while any of it can still be seen; the jump back waits until
        // alpha has reached zero.
        EXPECT_EQ(oc->transform().position(), engine::Vector3(2, 1, 0));
        s.step();
        ++down;
    }
    EXPECT_EQ(down, 20);
    s.step(); // the reset and the first step back up
    EXPECT_EQ(oc->transform().position(), engine::Vector3(0, 0, 0)) << "back where it started";
    // Starts at 1 because the frame just run already made the first step up, in the same way as
    // the count on the way down.
    int up = 1;
    while (sprite->color.a < 1 && up < 100) {
        s.step();
        ++up;
    }
    EXPECT_EQ(up, 20);
    EXPECT_NEAR(sprite->color.a, 1, 1e-5);

    // Nothing to fade: one log line and no change.
    engine::SceneObject* bare = s->world().CreateObject("Bare");
    auto* plain = bare->AddComponent<OC_GroupElement>();
    s.step();
    plain->FadeAndReset();
    EXPECT_EQ(s->log().count("OC_GroupElement Bare: no sprite to fade"), 1u);
}

TEST(OC_GroupElement, ResetValuesAndFollowObject) {
    oc_test::Scene s("OcGroup");
    auto* oc = s.get<OC_GroupElement>("Other");
    // The element has stored the pose it started with. ResetValues needs it to undo both changes
    // below, the move, including its z of 4, and the turn.
    EXPECT_EQ(oc->originalPosition, engine::Vector3(-3, 2, 0));
    oc->transform().setPosition({1, 1, 4});
    oc->Turn(45, {});
    oc->ResetValues();
    EXPECT_EQ(oc->transform().position(), engine::Vector3(-3, 2, 0));
    EXPECT_NEAR(turnAngle(oc->transform().rotation(), oc->originalRotation), 0, 1e-3);
    // One step: a fifth of the way (6 per second over 1/30 s), on the z = 0 plane.
    oc->transform().setPosition({0, 0, 3});
    // A fifth of 5 is 1, hence (1, -1). Neither the element's own z of 3 nor the target's 9
    // survives the step.
    oc->FollowObject({5, -5, 9});
    EXPECT_EQ(oc->transform().position(), engine::Vector3(1, -1, 0));
}

// ---- the walker ------------------------------------------------------------------------------------------

struct Walk : oc_test::Scene {
    Walk() : oc_test::Scene("OcWalker") {
        walker = get<OC_FollowPath>("Board/Walker");
        anim = get<engine::Animator>("Board/Walker");
    }
    // Steps until the walker's collider is back on; the states entered, in order.
    Strings run(int maxFrames = 600) {
        // The state is read before the collider is checked, so the state in which the walker
        // becomes touchable again is still recorded. Reading happens once a frame, so a state
        // entered and left within one frame is missed. The walk has to be under way before this is
        // called, or the loop ends at once with a single state.
        Strings states;
        for (int f = 0; f < maxFrames; ++f) {
            std::string now = anim->GetCurrentStateName();
            if (states.empty() || states.back() != now) states.push_back(now);
            if (walker->coll()->enabled()) break;
            step();
            // One position is stored for each step, so the size of frames is also the length of
            // the walk.
            frames.push_back(walker->transform().localPosition());
        }
        return states;
    }
    OC_FollowPath* walker = nullptr;
    engine::Animator* anim = nullptr;
    std::vector<engine::Vector3> frames;
};

TEST(OC_FollowPath, ATappedWalkerFollowsItsTilesThenReturns) {
    Walk w;
    w.stage->onClick = [&w](InteractableController* ic) {
        // The stage may report a click with no controller or on something else; the walk starts
        // for the walker alone.
        if (ic && ic->obj_name == "Walker")
            w.walker->FollowTiles({{"TileRed", {1, 0, 0}},
                                   {"TileRed", {1, 1, 0}},
                                   {"TileRed", {0, 1, 0}},
                                   {"TileRed", {0, 0, 0}}});
    };
    // Press and release are sent separately, not as a tap, so that the collider can be checked
    // between them.
    w->input().fingerDown(0, screenOf(-2, -2));
    w.step();
    ASSERT_FALSE(w.walker->coll()->enabled()) << "the walk started with the press";
    w->input().fingerUp(0, screenOf(-2, -2));
    Strings states = w.run();
    // The four tiles form a square, which gives each direction exactly one leg. Idle is the pause
    // before the walker returns.
    EXPECT_EQ(states, (Strings{"GoRight", "GoUp", "GoLeft", "GoDown", "Idle", "Return"}));
    EXPECT_TRUE(w.walker->coll()->enabled());
    EXPECT_TRUE(w.walker->spriteRenderer()->flipX) << "a vertical leg keeps the flip of the leftward one";
}

TEST(OC_FollowPath, EachLegStopsShortOfItsTileByTheSpriteSize) {
    Walk w;
    w.walker->FollowTiles({{"TileRed", {1, 0, 0}}, {"TileRed", {1, 1, 0}}});
    w.run();
    // Right: until the rounded x passes 1 - 0.2; up: until the rounded y passes 1 - 0.1, at vel / 1.1.
    const float dx = 0.8f / 30, dy = 0.8f / 30 / 1.1f;
    // The walker stops on the first frame past the limit, so it can be at most one step beyond it:
    // x lies between 0.8 and about 0.827, y between 0.9 and about 0.924. The extra 1e-4 covers
    // rounding.
    engine::Vector3 end = w.walker->transform().localPosition();
    EXPECT_GT(end.x, 0.8f);
    EXPECT_LE(end.x, 0.8f + dx + 1e-4f);
    EXPECT_GT(end.y, 0.9f);
    EXPECT_LE(end.y, 0.9f + dy + 1e-4f);
    bool sawUpStep = false;
    for (size_t i = 1; i < w.frames.size(); ++i) {
        float stepY = w.frames[i].y - w.frames[i - 1].y;
        if (stepY > 0) {
            EXPECT_NEAR(stepY, dy, 1e-5);
            sawUpStep = true;
        }
    }
    // Without this the test would pass even if no upward step had been compared at all.
    EXPECT_TRUE(sawUpStep);
}

TEST(OC_FollowPath, PurpleTilesCompoundTheSpeed) {
    Walk w;
    // The last tile is far away so that its leg lasts several frames even at 12.8 units a second,
    // which is about 0.43 a frame.
    w.walker->FollowTiles({{"TilePurple", {1, 0, 0}}, {"TilePurple", {2, 0, 0}}, {"TileRed", {8, 0, 0}}});
    std::vector<float> speeds;
    for (int f = 0; f < 400 && !w.walker->coll()->enabled(); ++f) {
        float before = w.walker->transform().localPosition().x;
        w.step();
        float moved = w.walker->transform().localPosition().x - before;
        // Distance in one frame times 30 gives units per second. Frames without movement to the
        // right are left out, so front and back are speeds of real walking.
        if (moved > 0) speeds.push_back(moved * 30);
    }
    ASSERT_FALSE(speeds.empty());
    EXPECT_NEAR(speeds.front(), 0.8f, 1e-4);
    EXPECT_NEAR(speeds.back(), 16 * 0.8f, 1e-3) << "the leg after the second purple tile";
    EXPECT_FLOAT_EQ(w.walker->vel, w.walker->originalVel) << "a red tile calms the walker";
}

TEST(OC_FollowPath, TheGoalTileIsJumpedOntoAndPausesTwentyFrames) {
    Walk w;
    // After the jump the next leg is judged from the tile before it: (1, 0) to (2, 0) is rightward, even
    // though the walker now stands right of it.
    w.walker->FollowTiles({{"TileRed", {1, 0, 0}}, {"TileGreen_Destiny", {3, 3, 0}}, {"TileRed", {2, 0, 0}}});
    // Both stay at -1 until their event is seen. The frame of landing and the first change of
    // state from then on mark the two ends of the pause.
    int landed = -1, nextLeg = -1;
    std::string last = w.anim->GetCurrentStateName();
    for (int f = 0; f < 400 && !w.walker->coll()->enabled(); ++f) {
        w.step();
        // Exact equality works because the jump puts the walker on the tile itself, whereas a
        // walked leg stops short of it.
        if (landed < 0 && w.walker->transform().localPosition() == engine::Vector3(3, 3, 0)) landed = f;
        std::string now = w.anim->GetCurrentStateName();
        if (landed >= 0 && nextLeg < 0 && now != last) nextLeg = f;
        last = now;
    }
    ASSERT_GE(landed, 0);
    EXPECT_EQ(nextLeg - landed, 20);
    // This is the position of the last tile, not the place where the walker stopped, and the
    // direction of a following leg is judged from it.
    EXPECT_EQ(w.walker->previousPosition, engine::Vector3(2, 0, 0));
    EXPECT_EQ(w.walker->dir, Direction::Right);
}

TEST(OC_FollowPath, AWalkerWithoutAnimatorOrSpriteStillWalks) {
    Walk w;
    engine::SceneObject* bare = w->world().CreateObject("Bare");
    auto* walker = bare->AddComponent<OC_FollowPath>();
    walker->FollowTiles({{"TileRed", {1, 0, 0}}, {"TileRed", {1, -1, 0}}});
    // run() watches the walker of the scene, not this one, so a fixed number of frames that covers
    // both legs is used instead.
    w.step(300);
    engine::Vector3 end = walker->transform().localPosition();
    EXPECT_GT(end.x, 0.8f);
    EXPECT_LT(end.y, -0.9f);
    EXPECT_EQ(walker->dir, Direction::Down);
    // The walk leaves the walker near its last tile; going back to the start takes this separate
    // call.
    walker->ReturnOriginalPosition();
    EXPECT_EQ(walker->transform().localPosition(), engine::Vector3(0, 0, 0));
}

TEST(OC_FollowPath, TilesAreReadWhenReachedAndAGoneOneIsSkipped) {
    Walk w;
    auto* t3 = w.get<IC_Swipe_PuzzlePiece>("Board/T3");
    w.walker->FollowPath(
        {w.get<IC_Swipe_PuzzlePiece>("Board/T1"), w.get<IC_Swipe_PuzzlePiece>("Board/T2"), t3});
    // While the first leg runs, the second tile goes and the third slides below the first.
    w->world().Destroy(w.find("Board/T2"));
    // FollowPath has already been called, yet the new position counts: (1, -1) is straight below
    // the first tile at (1, 0), so the next leg goes down.
    t3->targetPosition = {1, -1, 0};
    Strings states = w.run();
    EXPECT_EQ(states, (Strings{"GoRight", "GoDown", "Idle", "Return"}));
    // Tiles are counted from zero in the log, so tile 1 is T2, the one destroyed above.
    EXPECT_EQ(w->log().count("OC_FollowPath Walker: tile 1 is gone; skipped"), 1u);
}

TEST(OC_FollowPath, AWonStageReturnsWithoutThePause) {
    Walk w;
    w.stage->win = true;
    w.walker->FollowTiles({{"TileRed", {1, 0, 0}}});
    Strings states = w.run();
    EXPECT_EQ(states, (Strings{"GoRight", "Return"})) << "Idle and Return in the same frame";
    // The single leg takes about 31 frames, 0.8 units at 0.8 / 30 a frame. Fewer than 40 leaves no
    // room for a pause of twenty.
    EXPECT_LT(w.frames.size(), 40u);
}

// ---- trigger areas ---------------------------------------------------------------------------------------

TEST(OC_TriggerCollider, CarryingTheTaggedObjectInAndOutIsReported) {
    oc_test::Scene s("OcTriggers");
    s.drag(screenOf(0, 0), screenOf(3, 0), 6);
    // The extra frames give the report time to arrive before the trace is read.
    s.step(2);
    EXPECT_EQ(s.stage->trace, Strings{"enter:Area<Hero"});
    s.drag(screenOf(3, 0), screenOf(0, 0), 6);
    s.step(2);
    // The trace is not cleared between the two drags, so this also shows that leaving does not
    // report a second entry.
    EXPECT_EQ(s.stage->trace, (Strings{"enter:Area<Hero", "exit:Area<Hero"}));

    // An area that ignores exits reports the way in only.
    s.stage->trace.clear();
    s.drag(screenOf(0, 0), screenOf(-3, 0), 6);
    s.step(2);
    s.drag(screenOf(-3, 0), screenOf(0, 0), 6);
    s.step(2);
    EXPECT_EQ(s.stage->trace, Strings{"enter:Sticky<Hero"});

    // Another tag goes in and out unnoticed.
    s.stage->trace.clear();
    // The object picked up at (0, -3) has a different tag and goes into the same area that
    // reported the Hero above, so the tag alone makes the difference.
    s.drag(screenOf(0, -3), screenOf(3, 0), 6);
    s.step(2);
    s.drag(screenOf(3, 0), screenOf(0, -3), 6);
    s.step(2);
    EXPECT_EQ(s.stage->trace, Strings{});
}

TEST(OC_Trigger3DCollider, TheTaggedObjectEnteringTheVolumeIsReportedOnce) {
    oc_test::Scene s("OcTriggers");
    s.drag(screenOf(0, -3), screenOf(0, 3), 6);
    s.step(2);
    EXPECT_EQ(s.stage->trace, Strings{}) << "untagged";
    // The untagged object is taken away again before the Hero goes to the same place, so the two
    // do not meet there.
    s.drag(screenOf(0, 3), screenOf(0, -3), 6);
    s.drag(screenOf(0, 0), screenOf(0, 3), 6);
    // Staying where it was dropped for five more frames must not report the Hero a second time.
    s.step(5);
    EXPECT_EQ(s.stage->trace, Strings{"enter3d:Volume<Hero"});
}

} // namespace
