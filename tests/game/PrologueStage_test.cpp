// The prologue's star paths over tests/fixtures/prologue: the tolerance square around a target, the order
// and ownership of pieces, a refused piece gliding back, the path file and its fallback, pieces seated off
// the board, and the man's last touch. Over the shipped scene: the man's three touches and their
// cinematics, and which fade events each sub-stage hears.
#include "audio/FMODSoundManager.h"
#include "core/EventManager.h"
#include "input/CameraFollowCamera.h"
#include "input/IC_Drag_ByPosition.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/OC_GroupElement.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "presentation/CameraFadeEffect_Cinematic.h"
#include "stages/SC_Prologue.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Shared by the tests and not to be written to; the test that needs a damaged path file works on a
// copy.
const std::string kFixture = std::string(VELUN_TEST_DATA) + "/fixtures/prologue";

// Loads the small star-path scene and runs one frame before taking the stage from its singleton.
// The cast leaves stage null when another stage type is loaded, so tests assert it before use.
struct Prologue : velun::test::EngineFixture {
    explicit Prologue(const std::string& assets = kFixture) : velun::test::EngineFixture(assets) {
        EXPECT_TRUE(engine->scenes().LoadSceneNow("StarPaths"));
        step();
        stage = dynamic_cast<SC_Prologue*>(StageBaseController::Instance.get());
    }
    SC_Prologue* stage = nullptr;

    // The path is relative to "Paths". A missing object, or one without the component, gives null.
    OC_GroupElement* piece(const std::string& path) {
        engine::SceneObject* o = engine->world().Find("Paths/" + path);
        return o ? o->GetComponent<OC_GroupElement>() : nullptr;
    }
    // Puts the piece at a local position and releases it there, as the drag does.
    void release(InteractableController* ic, engine::Vector3 at) {
        // A null controller is allowed: nothing is moved, and the stage is asked to judge an empty
        // hand.
        if (ic) ic->transform().setLocalPosition(at);
        // CheckDragIC takes no argument and judges whatever the input controller has selected, so
        // the selection has to be in place before the call.
        InputController::Instance->currentObjectSelected = ic;
        stage->CheckDragIC();
    }
    // A piece that was not found turns into the empty-hand case instead of a crash, so callers
    // check the outcome on the piece itself.
    void release(OC_GroupElement* p, engine::Vector3 at) { release(p ? p->ic() : nullptr, at); }
    // Begins path puzzle n (1-based).
    void beginPath(int n) {
        // The stage counts puzzles from 0, so n = 3 loops until the value is 2, beginning the
        // earlier puzzles on the way. A path that is already current or past is left as it is; the
        // helper cannot go back.
        while (stage->currentStarPathPuzzle < n - 1)
            stage->Star_BeginNewPath();
    }
};

// The first target is at (1, 0). A distance of exactly 2 is accepted and 2.01 is refused, on both
// sides of each axis. The corner (2, 2) passes although it is about 2.83 away, so the area is a
// square and not a circle.
TEST(PrologueStage, APieceIsAcceptedWithinTwoUnitsOfItsTargetOnEachAxisBoundsIncluded) {
    struct Case {
        float dx, dy;
        bool accepted;
    };
    // The last row is within reach in y and just outside in x: one failing axis is enough to
    // refuse the piece.
    for (Case c : {Case{0, 0, true}, Case{2, 2, true}, Case{-2, -2, true}, Case{2, -2, true},
                   Case{2.01f, 0, false}, Case{0, -2.01f, false}, Case{-2.01f, 2, false}}) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        Prologue f;
        ASSERT_NE(f.stage, nullptr);
        f.beginPath(1);
        OC_GroupElement* p = f.piece("Path1/Slot_0/P1_1");
        ASSERT_NE(p, nullptr);
        f.release(p, engine::Vector3(1 + c.dx, 0 + c.dy, 7)); // z is never compared
        // The piece's flag, the stage's counter and the drag component's flag are kept separately
        // and must agree, for a refused piece as well.
        EXPECT_EQ(p->activated, c.accepted);
        EXPECT_EQ(f.stage->currentPiecesCompleted, c.accepted ? 1 : 0);
        EXPECT_EQ(dynamic_cast<IC_Drag_ByPosition*>(p->ic())->hasDragBeenCompleted, c.accepted);
    }
}

// The turn is decided by path and order before position counts: a piece lying exactly on its own
// target is still refused when it is not the expected one.
TEST(PrologueStage, OnlyTheExpectedPieceOfTheCurrentPathCountsAndEachPathStartsAgainAtItsFirst) {
    Prologue f;
    ASSERT_NE(f.stage, nullptr);
    f.beginPath(1);
    // Nothing held, a touchable thing that is no piece, the second piece first, and the other path's
    // piece 0 on this path's first target: none of them counts.
    f.release(static_cast<InteractableController*>(nullptr), engine::Vector3());
    f.release(f->world().Find("Lamp")->GetComponent<InteractableController>(), engine::Vector3(1, 0, 0));
    // (3, 0) is this piece's own target, so its refusal comes from the order and not from the
    // distance.
    f.release(f.piece("Path1/Slot_1/P2_2"), engine::Vector3(3, 0, 0));
    // The position fits the first target of path 1 and the piece is the first of its own path, but
    // that path is not the current one.
    f.release(f.piece("Path2/Slot_0/2P1_1"), engine::Vector3(1, 0, 0));
    EXPECT_EQ(f.stage->currentPiecesCompleted, 0);
    EXPECT_FALSE(f.piece("Path2/Slot_0/2P1_1")->activated);

    // Builds the names P1_1, P2_2 and P3_3 in slots 0 to 2, with targets at x = 1, 3 and 5.
    for (int i = 0; i < 3; ++i) {
        const std::string name =
            "Path1/Slot_" + std::to_string(i) + "/P" + std::to_string(i + 1) + "_" + std::to_string(i + 1);
        f.release(f.piece(name), engine::Vector3(1 + 2.0f * i, 0, 0));
        EXPECT_TRUE(f.piece(name)->activated) << name;
        // 0.7 seconds are 21 frames, so 30 leave room for the walk to begin before the next piece
        // is judged.
        f.step(30); // the man walks on after 0.7 s
    }
    // The third piece completes the path, which puts the piece counter back to 0, while
    // currentStarSubPhase has advanced once for each of the three.
    EXPECT_EQ(f.stage->currentPiecesCompleted, 0);
    EXPECT_EQ(f.stage->currentStarSubPhase, 3);

    f.beginPath(2);
    // Dropped on its own target (3, 2) but out of turn. The order starts again at the first piece
    // with every path, whatever was laid before.
    f.release(f.piece("Path2/Slot_1/2P2_2"), engine::Vector3(3, 2, 0));
    EXPECT_FALSE(f.piece("Path2/Slot_1/2P2_2")->activated);
    // Half a unit off on both axes: accepted at once, then moved over the following frames to x =
    // 1.
    f.release(f.piece("Path2/Slot_0/2P1_1"), engine::Vector3(1.5f, 2.5f, 0));
    EXPECT_TRUE(f.piece("Path2/Slot_0/2P1_1")->activated);
    f.step(60);
    EXPECT_NEAR(f.piece("Path2/Slot_0/2P1_1")->transform().localPosition().x, 1, 0.05f)
        << "it settles on its seat";
}

// Goes through the controller's own press, hold and release instead of calling CheckDragIC, so the
// link from a release to the stage is covered too.
TEST(PrologueStage, APieceDroppedTooFarIsRefusedAndGlidesBackWhileOneWithinReachIsSeated) {
    struct Case {
        float dx;
        bool accepted;
    };
    for (Case c : {Case{2.0f, true}, Case{2.1f, false}}) {
        SCOPED_TRACE(c.dx);
        Prologue f;
        ASSERT_NE(f.stage, nullptr);
        // Without this the stage would not be listening to the pieces, and the release below would
        // go unjudged.
        f.stage->Init_SubStage_StarFollowPathMechanic(); // the stage hears each release
        f.beginPath(1);
        OC_GroupElement* p = f.piece("Path1/Slot_0/P1_1");
        ASSERT_NE(p, nullptr);
        InteractableController* ic = p->ic();
        engine::Transform& t = ic->transform();
        // Home in world coordinates, taken before the press. The distances below are measured from
        // it.
        const engine::Vector3 start = t.position();
        // Taken up, dragged, and let go 2.0 or 2.1 to the right of its target (1, 0).
        ic->Input_Down(start);
        ic->Input_Held(start + engine::Vector3(1, 1, 0));
        // Targets are in local coordinates, so the drop point is set locally and replaces wherever
        // the drag had left the piece.
        t.setLocalPosition(engine::Vector3(1 + c.dx, 0, 0));
        // Must come before Input_Up, because the stage judges the selected object during the
        // release.
        InputController::Instance->currentObjectSelected = ic;
        ic->Input_Up();
        InputController::Instance->currentObjectSelected = {}; // the finger has let go
        EXPECT_EQ(p->activated, c.accepted);
        // Distance from home at the moment of release, the measure for the first frame of the
        // return.
        const float dropped = (t.position() - start).magnitude();
        f.step();
        const float afterOneFrame = (t.position() - start).magnitude();
        f.step(60);
        if (c.accepted) {
            EXPECT_NEAR(t.localPosition().x, 1, 0.05f) << "seated on its target";
            continue;
        }
        // On its way home, not put there at once, and home within two seconds.
        EXPECT_LT(afterOneFrame, dropped);
        // More than half of the way is still left after one frame, which tells a glide from a jump
        // home.
        EXPECT_GT(afterOneFrame, 0.5f * dropped);
        EXPECT_LT((t.position() - start).magnitude(), 0.01f);
        EXPECT_EQ(f.stage->currentPiecesCompleted, 0);
    }
}

// Path 3's file leaves parts out. The list still has three entries, and an absent coordinate or
// position reads as 0, as in (0, 4, 0) and (0, 0, 0).
TEST(PrologueStage, TheTargetsComeFromThePathFileWithMissingPartsReadAsZero) {
    Prologue f;
    ASSERT_NE(f.stage, nullptr);
    f.beginPath(2);
    EXPECT_EQ(f.stage->puzzleData.positions[2], engine::Vector3(5, 2, 0));
    f.beginPath(3);
    ASSERT_EQ(f.stage->puzzleData.positions.size(), 3u);
    EXPECT_EQ(f.stage->puzzleData.positions[0], engine::Vector3(1, 4, 0));
    EXPECT_EQ(f.stage->puzzleData.positions[1], engine::Vector3(0, 4, 0));
    EXPECT_EQ(f.stage->puzzleData.positions[2], engine::Vector3(0, 0, 0));
}

// Three ways to have no usable file: none at all, text that is not JSON, and valid JSON that is an
// array. Each must give a full set of three targets and one message.
TEST(PrologueStage, AMissingOrBrokenPathFileFallsBackToTheSceneLayoutWithOneLogLine) {
    for (const char* content : {static_cast<const char*>(nullptr), "{ not json", "[1, 2]"}) {
        SCOPED_TRACE(content ? content : "missing");
        // A private copy for each case, so the shared fixture stays intact for the other tests.
        auto dir = velun::test::tempDir("prologue-assets") / "assets";
        std::filesystem::copy(kFixture, dir, std::filesystem::copy_options::recursive);
        auto file = dir / "Levels/PrologueStarPath/starPath1.json";
        // Removed in each case; it is written again just when there is content, so the null case
        // stays without a file.
        std::filesystem::remove(file);
        if (content) std::ofstream(file) << content;
        Prologue f(dir.string());
        ASSERT_NE(f.stage, nullptr);
        // Cleared after loading, so the count covers the beginning of the path and nothing from
        // the start of the scene.
        f->log().clearCaptured();
        f.beginPath(1);
        EXPECT_EQ(f->log().count("the targets are taken from the scene"), 1u);
        ASSERT_EQ(f.stage->puzzleData.positions.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const engine::Vector3 t = f.stage->puzzleData.positions[size_t(i)];
            // The scene layout gives x = -6, -4 and -2 at y = -1, while the file gives 1, 3 and 5
            // at y = 0. The two sources cannot be mistaken for each other.
            EXPECT_NEAR(t.x, 2.0f * i - 6, 0.01f) << i;
            EXPECT_NEAR(t.y, -1, 0.01f) << i;
        }
    }
}

// Two pieces of path 3 have scene seats outside the board. The path stays playable because judging
// and settling both use the target from the file, (1, 4) for the first piece, and not the scene
// seat.
TEST(PrologueStage, APieceSeatedOffTheBoardIsReportedAtStartAndSnapsToTheTargetItWasJudgedBy) {
    Prologue f;
    ASSERT_NE(f.stage, nullptr);
    // These messages come from loading the scene in the fixture, so the log must not be cleared
    // before they are read.
    EXPECT_TRUE(f->log().contains("piece 3P1_1 of path puzzle 3 sits at X -1, Y -1"));
    EXPECT_TRUE(f->log().contains("piece 3P3_3 of path puzzle 3 sits at X 5, Y 0"));
    EXPECT_FALSE(f->log().contains("piece P1_1 "));
    f.beginPath(3);
    OC_GroupElement* p = f.piece("Path3/Slot_0/3P1_1");
    // One unit off the target (1, 4) on each axis, so it is within reach.
    f.release(p, engine::Vector3(2, 3, 0));
    ASSERT_TRUE(p->activated);
    f.step(60);
    const engine::Vector3 at = p->transform().localPosition();
    EXPECT_NEAR(at.x, 1, 0.05f);
    EXPECT_NEAR(at.y, 4, 0.05f);
}

// On a board 3 wide and 2 high the seat is y * 3 + x, so (1, 1) gives 4. Each coordinate has to be
// checked on its own: (3, 0) would compute to 3, which is really the seat of (0, 1).
TEST(PrologueStage, SeatIndexIsOnlyGivenOnTheBoard) {
    struct Case {
        int x, y;
        std::optional<int> seat;
    };
    for (Case c : {Case{0, 0, 0}, Case{2, 0, 2}, Case{1, 1, 4}, Case{-1, 0, std::nullopt},
                   Case{0, -1, std::nullopt}, Case{3, 0, std::nullopt}, Case{0, 2, std::nullopt}})
        EXPECT_EQ(SC_Prologue::SeatIndex(c.x, c.y, 3, 2), c.seat) << c.x << ", " << c.y;
}

// The index already equals the number of cinematics. The touch must return before switching
// interaction off, since no cinematic would follow to switch it on again.
TEST(PrologueStage, ATouchOnTheManPastHisLastCinematicChangesNothing) {
    Prologue f;
    ASSERT_NE(f.stage, nullptr);
    f.stage->currentManInteraction = 1; // the one authored cinematic has played
    InputController::Instance->AllowInteraction();
    f->log().clearCaptured();
    f.stage->ManIC_Action();
    EXPECT_EQ(f.stage->currentManInteraction, 1);
    EXPECT_TRUE(InputController::Instance->allowInteraction);
    EXPECT_TRUE(f->log().contains("has no cinematic"));
}

// The shipped prologue at 1280 x 720, from its opening.
struct PrologueScene : velun::test::EngineFixture {
    // The defaults give the opening at the engine's standard size; tests pass another starting
    // point or screen when they need one.
    explicit PrologueScene(SC_Prologue::WhereStartLevel where = SC_Prologue::WhereStartLevel::ManBegining,
                           engine::EngineOptions options = {})
        : velun::test::EngineFixture(std::string(VELUN_TEST_DATA) + "/../assets", std::move(options)) {
        EXPECT_TRUE(engine->scenes().LoadSceneNow("0_Prologue"));
        // Set between loading and the first step, so the starting point is in place when the stage
        // runs its first frame.
        if (auto* s = dynamic_cast<SC_Prologue*>(StageBaseController::Instance.get()))
            s->whereToStartLevel = where;
        step();
        stage = dynamic_cast<SC_Prologue*>(StageBaseController::Instance.get());
    }
    SC_Prologue* stage = nullptr;

    // Static, so it can be passed directly as a condition to stepUntil. It is false while there is
    // no input controller.
    static bool allowed() { return InputController::Instance && InputController::Instance->allowInteraction; }
    // The condition is tested before each step, so one that already holds costs no frame. The
    // result is its state after the last step, not a frame count.
    bool stepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            step();
        return done();
    }
    engine::CinematicDirector* director(const std::string& name) {
        engine::SceneObject* o = engine->world().Find("Directors/" + name);
        return o ? o->GetComponent<engine::CinematicDirector>() : nullptr;
    }
    void touchTheNight() {
        // A tap at the middle column of the screen, 60 pixels from its centre line, with a frame
        // for the press and another for the release.
        engine->input().fingerDown(0, {640, 300});
        step();
        engine->input().fingerUp(0, {640, 300});
        step();
    }
    // Plays the opening and the three touches, up to the white world's disks.
    void intoTheWhiteWorld() {
        // A failed assertion in this helper leaves the helper but not the test that called it, so
        // callers check the resulting state themselves.
        ASSERT_TRUE(stepUntil(allowed, 30 * 10));
        for (int n = 1; n <= 3; ++n) {
            touchTheNight();
            engine::CinematicDirector* cm = director("ManIC_CM" + std::to_string(n));
            // Both conditions are needed: a touch made after the director stops but before
            // interaction returns would be ignored.
            ASSERT_TRUE(stepUntil([&] { return !cm->isPlaying() && allowed(); }, 30 * 10));
        }
    }
};

// The counter rises when a touch is accepted and not when the cinematic ends, so it reads n while
// cinematic n is still playing. Interaction is off for that time, which is what makes a second
// touch harmless.
TEST(PrologueStage, EachOfTheThreeTouchesPlaysItsCinematicWithInteractionOffUntilItsEnd) {
    PrologueScene f;
    ASSERT_NE(f.stage, nullptr);
    // The opening: the man is there, and he may be touched three seconds after it.
    ASSERT_TRUE(f.stepUntil(PrologueScene::allowed, 30 * 10));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        engine::CinematicDirector* cm = f.director("ManIC_CM" + std::to_string(n));
        ASSERT_NE(cm, nullptr);
        f.touchTheNight();
        EXPECT_TRUE(cm->isPlaying());
        EXPECT_FALSE(PrologueScene::allowed());
        EXPECT_EQ(f.stage->currentManInteraction, n);
        // A touch while it plays starts nothing more.
        f.touchTheNight();
        EXPECT_EQ(f.stage->currentManInteraction, n);
        ASSERT_TRUE(f.stepUntil([&] { return !cm->isPlaying(); }, 30 * 10));
        // Interaction may return a little after the director stops, so up to three more frames are
        // allowed before the check.
        for (int i = 0; i < 3 && !PrologueScene::allowed(); ++i)
            f.step();
        EXPECT_TRUE(PrologueScene::allowed()) << "interaction comes back at the cinematic's end";
    }
    // The third one has led into the white world: its disks are on, and the view and the man are there.
    engine::SceneObject* disks = f->world().FindIncludingInactive("SubStage_Disk");
    ASSERT_NE(disks, nullptr);
    EXPECT_TRUE(disks->activeInHierarchy());
    // This search also covers inactive objects, so finding nothing means the sub-stage is gone and
    // not merely switched off.
    EXPECT_EQ(f->world().FindIncludingInactive("SubStage_Man"), nullptr);
    EXPECT_GT(f->world().Find("Man")->transform().position().x, 90);
    EXPECT_TRUE(f->world().FindIncludingInactive("WhiteWorld/vcam_White")->activeInHierarchy());
}

// The night's fade raises events that begin with 1 and the transition's fade events that begin
// with 2. Leaving the man's sub-stage must drop the first set, or a night fade would start music
// changes in the white world.
TEST(PrologueStage, TheDiskSubStageHearsTheTransitionFadeButNotTheNightsFade) {
    PrologueScene f;
    ASSERT_NE(f.stage, nullptr);
    ASSERT_TRUE(f.stepUntil(PrologueScene::allowed, 30 * 10));
    const std::vector<std::string> nights = {"1FadeInBegin", "1FadeOutBegin", "1FadeOutDone"};
    // One listener for each event at this point gives the later check for zero its meaning: the
    // listeners existed and were removed.
    for (const std::string& e : nights)
        EXPECT_EQ(EventManager::ListenerCount(e), 1) << "the man's sub-stage hears " << e;
    f.intoTheWhiteWorld();
    ASSERT_TRUE(f->world().FindIncludingInactive("SubStage_Disk")->activeInHierarchy());
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    ASSERT_NE(sound, nullptr);
    // Ramps asked for wait in the pool until the sound manager's next step.
    ASSERT_TRUE(sound->lerpPool.empty());
    for (const std::string& e : nights) {
        EXPECT_LE(EventManager::ListenerCount(e), 0) << e;
        // Raised even though nobody should hear it, so a listener missed by the count would still
        // show as a ramp in the pool. No frame is stepped before the pool is read.
        EventManager::TriggerEvent(e);
    }
    EXPECT_TRUE(sound->lerpPool.empty()) << "no ramp of \"Blanco\" from the night's fade";
    EventManager::TriggerEvent("2FadeOutDone");
    // Exactly one ramp: a listener registered twice would leave two.
    EXPECT_EQ(sound->lerpPool.size(), 1u) << "the transition fade brings the music back";
}

// A 720 x 1560 screen is much narrower than the landscape one, so the main camera widens its view.
// The white world's camera must take the same size, or its picture would not match the screen.
TEST(PrologueStage, TheWhiteCameraFramesItsPictureLikeTheScreenOnATallPhone) {
    engine::EngineOptions tall;
    tall.width = 720;
    tall.height = 1560;
    tall.dpi = 320;
    PrologueScene f(SC_Prologue::WhereStartLevel::ManBegining, tall);
    f.step(3);
    const engine::Camera* screen = engine::Camera::main(*f);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(f.stage->cam_whiteWorld.get(), nullptr);
    // Guards the comparison below: without a real adjustment two untouched cameras of equal size
    // could pass it.
    EXPECT_GT(screen->orthographicSize, 5.2f) << "the night is framed wider than its landscape size";
    EXPECT_FLOAT_EQ(f.stage->cam_whiteWorld->orthographicSize, screen->orthographicSize);
}

// Compares the fades of two transitions. The first raises just the two fade-in events; the second
// raises those and the two fade-out events, and with the end of the fade-out the following camera
// is switched off.
TEST(PrologueStage, ATransitionFadesUnderFadeTwoAndTheViewFollowsUntilItsFadeOutEnds) {
    // Started as if the first piece had just been laid: "T1_CM" plays at once.
    PrologueScene f(SC_Prologue::WhereStartLevel::T1);
    ASSERT_NE(f.stage, nullptr);
    // Collects names without frames, so the order of the events is compared and not their timing.
    std::vector<std::string> heard;
    for (const char* e : {"2FadeInBegin", "2FadeInDone", "2FadeOutBegin", "2FadeOutDone"})
        EventManager::StartListening(e, EventListener([&heard, e] { heard.push_back(e); }, &heard));
    engine::CinematicDirector* t1 = f.director("T1_CM");
    engine::CinematicDirector* t2 = f.director("T2_CM");
    ASSERT_TRUE(t1 && t2);
    // Waits for interaction as well as for the director, so the next piece is laid once the stage
    // accepts input again.
    ASSERT_TRUE(f.stepUntil([&] { return !t1->isPlaying() && PrologueScene::allowed(); }, 30 * 10));
    // After the first step the light only swells and settles: no fade-out, and the view still follows.
    EXPECT_EQ(heard, (std::vector<std::string>{"2FadeInBegin", "2FadeInDone"}));
    EXPECT_TRUE(f.stage->camFollowCam->enabled());

    engine::SceneObject* piece = f->world().Find("SubStage_StarPath/StarPaths/Segment_0/Path1/Slot_1/P2_2");
    ASSERT_NE(piece, nullptr);
    // Placed exactly on the second target, so the tolerance plays no part in this test.
    piece->transform().setLocalPosition(f.stage->puzzleData.positions[1]);
    InputController::Instance->currentObjectSelected = piece->GetComponent<InteractableController>();
    f.stage->CheckDragIC();
    InputController::Instance->currentObjectSelected = {};
    // The start has to be seen first. Before it the director is not playing either, and waiting
    // for its end alone would succeed at once.
    ASSERT_TRUE(f.stepUntil([&] { return t2->isPlaying(); }, 30));
    ASSERT_TRUE(f.stepUntil([&] { return !t2->isPlaying(); }, 30 * 10));
    // The second fades out from half-way, and the end of its fade-out stops the view following.
    EXPECT_EQ(heard, (std::vector<std::string>{"2FadeInBegin", "2FadeInDone", "2FadeInBegin", "2FadeInDone",
                                               "2FadeOutBegin", "2FadeOutDone"}));
    EXPECT_FALSE(f.stage->camFollowCam->enabled());
    EXPECT_FALSE(f.stage->camFadeEffect->enabled());
}

} // namespace
