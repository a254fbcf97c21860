// The floating castle over the shipped scene: changing groups part-way puts the unfinished one out, the
// cracks open in the order the groups are solved, the last group ends the stage into the music stage with
// the next piece already playing, a misauthored castle is named in the log and still plays to its end, and
// a phone aligns its camera waypoints.
#include "audio/FMODSoundManager.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/OC_GroupElement.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/audio/AudioEngine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/services/Preferences.h"
#include "stages/StageVelunController.h"
#include "support/StageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Size and density are set together because the tests choose the device by them: 2048 x 1536 at
// 264 is the tablet, 720 x 1560 at 320 the phone.
engine::EngineOptions screen(int width, int height, float dpi) {
    engine::EngineOptions o;
    o.width = width;
    o.height = height;
    o.dpi = dpi;
    return o;
}

struct Castle : velun::test::StageFixture {
    // A landscape tablet unless told otherwise. `beforeStart` may change the scene before the stage starts.
    explicit Castle(engine::EngineOptions o = screen(2048, 1536, 264),
                    const std::function<void(StageVelunController&)>& beforeStart = {})
        : velun::test::StageFixture(std::move(o)) {
        // The order matters: the scene is loaded, the caller may then change it, and only the
        // frame after that starts the stage. A change made later would miss everything the stage
        // reads at its start.
        EXPECT_TRUE(engine->scenes().LoadSceneNow("9_FloatingCastle"));
        // Null when the loaded scene has another kind of stage. The change is then skipped, which
        // is why the tests check the pointer before using it.
        stage = dynamic_cast<StageVelunController*>(StageBaseController::Instance.get());
        if (stage && beforeStart) beforeStart(*stage);
        step();
        // Installed after the first frame, so sounds from the stage's start are not in the list.
        if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
            sound->oneShotObserver = [this](const std::string& path, engine::Vector3) {
                shots.push_back(path);
            };
    }
    StageVelunController* stage = nullptr;
    std::vector<std::string> shots;

    // Gathered anew from the stage at each call, in the order of its window list and without empty
    // entries. A group with no windows gives an empty list, and solving it then does nothing.
    std::vector<OC_GroupElement*> group(int g) {
        std::vector<OC_GroupElement*> out;
        for (const auto& w : stage->oc_windows)
            if (w && w->groupID == g) out.push_back(w.get());
        return out;
    }
    // Presses a window the way the input controller does, then lets the frame end.
    void press(OC_GroupElement* w) {
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_NE(w, nullptr);
        InteractableController* ic = w->GetComponent<InteractableController>();
        ASSERT_NE(ic, nullptr);
        // Down and up fall in the same frame, so each press costs exactly one frame.
        ic->Input_Down(engine::Vector3());
        ic->Input_Up();
        step();
    }
    void solve(int g) {
        for (OC_GroupElement* w : group(g))
            press(w);
    }
    std::string symbol(int g) { return stage->anim_symbols[size_t(g)]->GetCurrentStateName(); }
    bool crackOpen(int i) { return stage->castleCracks[size_t(i)]->activeSelf(); }
    bool logged(const std::string& text) {
        const auto& lines = engine->log().lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    long windowSounds() { return std::count(shots.begin(), shots.end(), "event:/SFX/FloatingCastle/Window"); }
    // Both the flag and the exact group colour have to match, since a window could keep one
    // without the other.
    bool lit(OC_GroupElement* w, engine::Color c) { return w->activated && w->spriteRenderer()->color == c; }
    // Asking for a scene that the data lacks also counts as the end, because the active scene
    // would then keep its name.
    bool ended() {
        return engine->scenes().missingScenes() > 0 ||
               engine->scenes().activeSceneName() != "9_FloatingCastle";
    }
};

TEST(FloatingCastle, ChangingGroupsPartWayPutsTheUnfinishedGroupOutAndLeavesSolvedOnesLit) {
    Castle f;
    ASSERT_NE(f.stage, nullptr);
    ASSERT_TRUE(f.stepUntil([&] { return f.interaction(); }, 300)) << "the opening hands over the windows";
    const auto& colours = f.stage->color_windows;

    // Solving group 0 opens the last crack first, index 3, and leaves the others shut.
    f.solve(0);
    EXPECT_EQ(f.symbol(0), "Show");
    EXPECT_TRUE(f.crackOpen(3));
    EXPECT_FALSE(f.crackOpen(2));
    EXPECT_EQ(f.stage->currentMan, 2);

    const auto squares = f.group(2);
    f.press(squares[0]);
    f.press(squares[1]);
    // The counter holds the windows still to be lit: group 2 has four, and two presses leave 2.
    EXPECT_EQ(f.stage->windowGroupCurrent[2], 2);
    const auto arches = f.group(1);
    // The first press in another group puts out the two squares and restores their counter to 4,
    // while the arches go from 3 to 2. Group 0 is already solved and so keeps its light.
    f.press(arches[0]);
    for (OC_GroupElement* w : {squares[0], squares[1]}) {
        EXPECT_FALSE(w->activated) << w->name();
        EXPECT_EQ(w->spriteRenderer()->color, engine::Color::black()) << w->name();
    }
    EXPECT_EQ(f.stage->windowGroupCurrent[2], 4);
    EXPECT_EQ(f.symbol(2), "Idle");
    EXPECT_EQ(f.symbol(1), "Show");
    EXPECT_EQ(f.stage->windowGroupCurrent[1], 2);
    EXPECT_EQ(f.stage->currentGroup, 1);
    for (OC_GroupElement* w : f.group(0))
        EXPECT_TRUE(f.lit(w, colours[0])) << "a solved group stays lit: " << w->name();
    EXPECT_EQ(f.symbol(0), "Show");

    // A lit window only takes its colour again: nothing counts and nothing sounds.
    const long sounded = f.windowSounds();
    // Two windows of group 0, two squares and one arch make five sounds.
    EXPECT_EQ(sounded, 5);
    f.press(arches[0]);
    EXPECT_EQ(f.stage->windowGroupCurrent[1], 2);
    EXPECT_EQ(f.windowSounds(), sounded);

    // A window put out can be lit again, which in turn puts the arches out.
    f.press(squares[0]);
    EXPECT_TRUE(f.lit(squares[0], colours[2]));
    // The square takes group 2 from 4 to 3 again, and the arches, put out in turn, return from 2
    // to their full 3.
    EXPECT_EQ(f.stage->windowGroupCurrent[2], 3);
    EXPECT_EQ(f.stage->windowGroupCurrent[1], 3);
    EXPECT_FALSE(arches[0]->activated);
    EXPECT_EQ(f.windowSounds(), sounded + 1);
}

TEST(FloatingCastle, CracksOpenInTheOrderTheGroupsAreSolvedAndTheLastEndsIntoTheMusicStage) {
    // Two different orders must give the same crack sequence, so the cracks follow the number of
    // groups solved and not their IDs.
    for (std::vector<int> order : {std::vector<int>{0, 1, 2, 3}, std::vector<int>{3, 1, 0, 2}}) {
        SCOPED_TRACE(::testing::PrintToString(order));
        Castle f;
        ASSERT_NE(f.stage, nullptr);
        ASSERT_TRUE(f.stepUntil([&] { return f.interaction(); }, 300));
        for (int k = 0; k < 4; ++k) {
            f.solve(order[size_t(k)]);
            // After the first group (k = 0) only crack 3 is open, after the second cracks 2 and 3,
            // and after the fourth (k = 3) all of them. Meanwhile currentMan runs 2, 1, 0, -1.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(f.crackOpen(i), i >= 3 - k) << "after " << k + 1 << " groups, crack " << i;
            EXPECT_EQ(f.stage->currentMan, 2 - k);
        }
        EXPECT_FALSE(f.interaction()) << "the castle explodes untouched";
        EXPECT_TRUE(f.logged("achievement unlocked: achievement_freedom"));
        EXPECT_EQ(f.shots.back(), "event:/SFX/FloatingCastle/Win");
        // The star holder is still off right after the last press and must be on 16 frames later,
        // so it is switched on with a delay and not by the press itself.
        EXPECT_FALSE(f.stage->starHolder->activeSelf());

        f.step(16);
        EXPECT_TRUE(f.stage->starHolder->activeSelf());
        ASSERT_NE(f.stage->director_castleExplodes, nullptr);
        EXPECT_TRUE(f.stage->director_castleExplodes->isPlaying());

        FMODSoundManager* sound = FMODSoundManager::Instance.get();
        ASSERT_NE(sound, nullptr);
        // Copied while the stage exists: the loop below runs until the scene has changed, after
        // which the stage pointer must not be used.
        const std::string next = f.stage->musicNextScene_fondoJuegoMusical;
        const std::string music = f.stage->stageMusic;
        bool nextPlayedBeforeTheEnd = false;
        // At most 900 frames, so a stage that never ends fails the assertion below instead of
        // hanging the test.
        for (int i = 0; i < 30 * 30 && !f.ended(); ++i) {
            f.step();
            // Overwritten in each frame before the end, so the value left over is that of the last
            // such frame. Music that started and stopped again would not pass.
            if (!f.ended()) nextPlayedBeforeTheEnd = sound->FindEvent(next).valid();
        }
        ASSERT_TRUE(f.ended());
        EXPECT_TRUE(nextPlayedBeforeTheEnd) << "the explosion outlasts its delayed music call";
        EXPECT_EQ(f->prefs().GetInt("level", 0), 9);
        const engine::EventHandle stageMusic = sound->FindEvent(music);
        ASSERT_TRUE(stageMusic.valid());
        // The old music must still be fading when the scene is over: its fadeout has not reached
        // 1, and dist lies between 20 and 80.
        EXPECT_LT(f->audio().getParameter(stageMusic, "fadeout"), 1);
        const float dist = f->audio().getParameter(stageMusic, "dist");
        EXPECT_GT(dist, 20) << "the distant choir fades slowly";
        EXPECT_LT(dist, 80);
    }
}

TEST(FloatingCastle, AMisauthoredCastleIsNamedInTheLogAndStillPlaysToItsEnd) {
    struct Case {
        const char* what;
        int fromGroup; // windows taken out of this group...
        int howMany;   // ...this many of them...
        int toGroupID; // ...get this groupID
        const char* expected;
    };
    // IDs 4 and 9 lie outside the groups 0 to 3. The first case leaves group 3 with three of its
    // four windows, the second leaves group 0 with none, so it must count as solved or the castle
    // could not be finished.
    for (Case c :
         {Case{"a diamond window outside the groups", 3, 1, 4, "group 3 has 3 windows in the scene, not 4"},
          Case{"no round window left", 0, 2, 9,
               "group 0 has 0 windows in the scene, not 2; it counts as solved"}}) {
        SCOPED_TRACE(c.what);
        // Declared before the fixture because the change made during its construction fills this
        // list.
        std::vector<OC_GroupElement*> moved;
        Castle f(screen(2048, 1536, 264), [&](StageVelunController& stage) {
            // The log check below expects "EndCM", so the new name tests that the end of the
            // explosion is still heard when the director is called something else.
            stage.director_castleExplodes->gameObject().setName("Explosion");
            for (const auto& w : stage.oc_windows)
                if (w->groupID == c.fromGroup && int(moved.size()) < c.howMany) {
                    w->groupID = c.toGroupID;
                    moved.push_back(w.get());
                }
        });
        ASSERT_NE(f.stage, nullptr);
        EXPECT_TRUE(f.logged("the explosion director is named \"Explosion\", not \"EndCM\""));
        EXPECT_TRUE(f.logged("window " + moved[0]->name() + " has groupID " + std::to_string(c.toGroupID)));
        EXPECT_TRUE(f.logged(c.expected));

        ASSERT_TRUE(f.stepUntil([&] { return f.interaction(); }, 300));
        // The stray window is pressed before any other, so the sound count must still be zero.
        f.press(moved[0]);
        EXPECT_EQ(f.windowSounds(), 0) << "a window of no group lights nothing";
        EXPECT_FALSE(moved[0]->activated);
        // Presses what is left in each group. In the second case group 0 is empty and adds no
        // presses, and the remaining three groups have to be enough.
        for (int g = 0; g < 4; ++g)
            f.solve(g);
        EXPECT_FALSE(f.interaction()) << "the last group with windows breaks the castle";
        EXPECT_TRUE(f.stepUntil([&] { return f.ended(); }, 30 * 30)) << "the explosion's end is heard";
        EXPECT_EQ(f->prefs().GetInt("level", 0), 9);
    }
}

// A castle none of whose windows lights a group could never be solved: after the opening it explodes on its
// own, says so once, hands no interaction back and ends into the music stage.
TEST(FloatingCastle, ACastleWithNoWindowToLightExplodesAfterItsOpening) {
    // Two ways to the same state: windows that exist but belong to no group, and no windows at
    // all.
    const std::function<void(StageVelunController&)> breakIt[] = {
        [](StageVelunController& stage) {
            for (const auto& w : stage.oc_windows)
                w->groupID = 7;
        },
        [](StageVelunController& stage) { stage.oc_windows.clear(); },
    };
    for (const auto& broken : breakIt) {
        Castle f(screen(2048, 1536, 264), broken);
        ASSERT_NE(f.stage, nullptr);
        bool interactionCameBack = false;
        EXPECT_TRUE(f.stepUntil(
            [&] {
                // Collected over all frames, so even a single frame in which interaction came back
                // is remembered.
                interactionCameBack |= f.interaction();
                return f.ended();
            },
            60 * 30));
        // The limit of 1800 frames has to cover the opening as well as the explosion.
        EXPECT_FALSE(interactionCameBack);
        EXPECT_EQ(f->log().count("no window lights a group; the castle explodes at once"), 1u);
        EXPECT_EQ(f->prefs().GetInt("level", 0), 9);
    }
}

TEST(FloatingCastle, APhoneTakesItsOwnOpeningAndAlignsTheCameraWaypoints) {
    struct Case {
        engine::EngineOptions screen;
        bool phone;
    };
    for (Case c : {Case{screen(720, 1560, 320), true}, Case{screen(2048, 1536, 264), false}}) {
        SCOPED_TRACE(c.phone ? "phone" : "tablet");
        // Set before the stage starts, so the values checked below can be traced to this camera
        // and not to positions stored in the scene.
        const engine::Vector3 phoneShot{0.3f, 1.5f, -12};
        engine::Vector3 before, end, level;
        Castle f(c.screen, [&](StageVelunController& stage) {
            stage.cam_levelCellphone->transform().setPosition(phoneShot);
            // Read before the stage starts, because on a phone the start moves these same cameras.
            before = stage.cam_levelBeforeCellphone->transform().position();
            end = stage.cam_levelEndCellphone->transform().position();
            level = stage.cam_level->transform().position();
        });
        ASSERT_NE(f.stage, nullptr);
        StageVelunController& s = *f.stage;
        const engine::Vector3 nowBefore = s.cam_levelBeforeCellphone->transform().position();
        const engine::Vector3 nowEnd = s.cam_levelEndCellphone->transform().position();
        if (c.phone) {
            // On a phone the level camera takes over the whole phone position, while the two
            // waypoints keep their own x and take only y = 1.5 and z = -12 from it. On a tablet
            // the priority stays 0 and the level and end cameras do not move.
            EXPECT_EQ(s.cam_levelCellphone->priority, 40);
            EXPECT_EQ(s.cam_level->transform().position(), phoneShot);
            EXPECT_EQ(nowBefore, engine::Vector3(before.x, phoneShot.y, phoneShot.z));
            EXPECT_EQ(nowEnd, engine::Vector3(end.x, phoneShot.y, phoneShot.z));
            EXPECT_TRUE(s.director_beginCellphone->isPlaying());
        } else {
            EXPECT_EQ(s.cam_levelCellphone->priority, 0);
            EXPECT_EQ(s.cam_level->transform().position(), level);
            EXPECT_EQ(nowEnd, end);
            EXPECT_TRUE(s.director_begin->isPlaying());
        }
        EXPECT_TRUE(f.stepUntil([&] { return f.interaction(); }, 300))
            << "either opening hands over the windows";
        EXPECT_EQ(s.anim_castlePos->GetCurrentStateName(), "Float");
        // The search covers inactive objects too, so an opening that was merely switched off would
        // still be found; null means that it was removed.
        EXPECT_EQ(f->world().FindIncludingInactive("Opening"), nullptr) << "the opening's sub-stage is gone";
    }
}

} // namespace
