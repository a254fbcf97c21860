// The breaking-lighthouse stage over its shipped scene, played through the real input path: the words,
// the three sideways moves and the swipe up, the shake's timed stones, the ropes cut by touch and by the
// blade, the end into the floating castle, and the checks that keep a bad rope layout from stalling it.
#include "audio/FMODSoundManager.h"
#include "audio/MusicManager.h"
#include "core/CinematicManager.h"
#include "core/LevelManager.h"
#include "input/BladeTrailController.h"
#include "input/IC_Swipe.h"
#include "input/InputController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Preferences.h"
#include "stages/SC_LighthouseBreaking.h"
#include "support/StageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Breaking : velun::test::StageFixture {
    SC_LighthouseBreaking* stage = nullptr;
    std::vector<std::string> oneShots;

    int count(const std::string& path) const {
        int n = 0;
        for (const auto& p : oneShots)
            n += p == path;
        return n;
    }
    engine::Vector2 screen(engine::Vector2 world) {
        engine::Vector3 p = engine::Camera::main(*engine)->WorldToScreenPoint({world.x, world.y, 0});
        return {p.x, p.y};
    }
    // One finger stroke in world units, a frame per point: press on the first, release on the last.
    void stroke(const std::vector<engine::Vector2>& points) {
        engine->input().fingerDown(0, screen(points.front()));
        step();
        for (size_t i = 1; i < points.size(); ++i) {
            engine->input().fingerMove(0, screen(points[i]));
            step();
        }
        engine->input().fingerUp(0, screen(points.back()));
        step();
    }
    // A swipe from the tower's window by dx, dy world units over four frames.
    void swipe(float dx, float dy) {
        engine::Vector3 w = find("Tower/Shaft/Window")->transform().position();
        std::vector<engine::Vector2> pts;
        for (int i = 0; i <= 4; ++i)
            pts.push_back({w.x + dx * i / 4, w.y + dy * i / 4});
        stroke(pts);
    }
    float towerX() { return find("Tower")->transform().position().x; }
    bool cracked(int i) {
        return find("Tower/Shaft/Cracks/Crack_" + std::to_string(i))
            ->GetComponent<engine::Animator>()
            ->GetBool("Interact");
    }

    // Loads the stage and waits for the words to be touchable.
    void toTheWords() {
        ASSERT_TRUE(engine->scenes().LoadSceneNow("8_LighthouseBreaking"));
        FMODSoundManager::Instance->oneShotObserver = [this](const std::string& path, engine::Vector3) {
            oneShots.push_back(path);
        };
        step();
        stage = dynamic_cast<SC_LighthouseBreaking*>(StageBaseController::Instance.get());
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(stepUntil([&] { return interaction(); }, 400));
    }
    void touchTheWords() {
        engine::Vector3 p = find("LetGo")->transform().position();
        stroke({{p.x, p.y}, {p.x, p.y}});
        step(15);
    }
    // The three counted moves, right, left and right, and the moment the swipe takes to accept only up.
    void rockThrice() {
        swipe(1.5f, 0);
        swipe(-1.5f, 0);
        swipe(1.5f, 0);
        step(20);
    }
    // Words touched, the tower rocked right, left and right and swiped up; waits for the ropes.
    void toTheRopes() {
        toTheWords();
        touchTheWords();
        rockThrice();
        swipe(0, 1.5f);
        ASSERT_TRUE(stepUntil([&] { return !director_shake()->isPlaying(); }, 200));
        ASSERT_TRUE(interaction());
    }
    engine::CinematicDirector* director_shake() { return stage->director_shake.get(); }
    engine::Collider2D* segment(const std::string& path) {
        engine::SceneObject* o = find(path);
        return o ? o->GetComponent<engine::Collider2D>() : nullptr;
    }
    void cut(const std::string& path) { stage->TriggerEnterColliderAction(nullptr, segment(path)); }
};

TEST(LighthouseBreaking, TheTowerRocksRightLeftRightThenOnlyUpIsAccepted) {
    Breaking f;
    f.toTheWords();
    EXPECT_TRUE(f->log().contains("achievement unlocked: achievement_"));
    EXPECT_TRUE(f.active("LetGo"));
    const float home = f.towerX();
    const float d = f.stage->desplazamiento;
    f.touchTheWords();
    EXPECT_NEAR(f.towerX(), home - d, 1e-4) << "the first move, to the left, is not counted";
    EXPECT_EQ(f.stage->num_lighousehorizontalswipes, 0);
    EXPECT_TRUE(f.stepUntil([&] { return !f.active("Opening"); }, 30)) << "the bird goes with the opening";

    // The same side again is recognised by the swipe and does nothing.
    IC_Swipe* tower = f.stage->ic_tower.get();
    f.swipe(-1.5f, 0);
    EXPECT_TRUE(tower->hasBeenSwiped);
    EXPECT_NEAR(f.towerX(), home - d, 1e-4);
    EXPECT_EQ(f.stage->num_lighousehorizontalswipes, 0);

    const float expected[] = {home, home - d, home};
    const float dx[] = {1.5f, -1.5f, 1.5f};
    for (int i = 0; i < 3; ++i) {
        f.swipe(dx[i], 0);
        EXPECT_NEAR(f.towerX(), expected[i], 1e-4) << "move " << i;
        engine::Vector3 p = f.find("Tower")->transform().position();
        EXPECT_FLOAT_EQ(p.y, -2.53f);
        EXPECT_FLOAT_EQ(p.z, 10);
        EXPECT_FLOAT_EQ(f.find("Tower/Plinth")->transform().position().x, f.stage->transform().position().x)
            << "the lower parts stay under the stage";
    }
    EXPECT_EQ(f.stage->num_lighousehorizontalswipes, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(f.cracked(i)) << i;
    EXPECT_FALSE(f.cracked(3));
    for (const char* on : {"Feedback/Left_0", "Feedback/Right_0", "Feedback/Left_1", "Feedback/Right_2"})
        EXPECT_TRUE(f.active(on)) << on;
    for (const char* off : {"Feedback/Right_1", "Feedback/Left_2", "Feedback/Above_0"})
        EXPECT_FALSE(f.active(off)) << off;
    EXPECT_EQ(f.count("event:/SFX/LighthouseBreaking/Crack"), 4) << "one per move";
    EXPECT_EQ(tower->allowedDirection, Direction::Up);

    // Sideways is no longer accepted: nothing moves, and up may still be tried.
    f.swipe(-1.5f, 0);
    EXPECT_NEAR(f.towerX(), home, 0.25f);
    EXPECT_TRUE(f.stage->ic_tower);
    EXPECT_FALSE(InputController::Instance->allowNinjaCut);
}

TEST(LighthouseBreaking, ThePuzzlesMusicFadesOutAsTheBirdFlies) {
    Breaking f;
    ASSERT_TRUE(f->scenes().LoadSceneNow("8_LighthouseBreaking"));
    f.step();
    const std::string previous = *MusicManager::Instance->GetMusicString(MusicName::HombreEchadoYFaroInf);
    EXPECT_TRUE(f->audio().isValid(FMODSoundManager::Instance->FindEvent(previous)));
    f.step(3 * 30 + 2);
    EXPECT_FALSE(f->audio().isValid(FMODSoundManager::Instance->FindEvent(previous)));
}

TEST(LighthouseBreaking, AFailedStrokeWobblesAndGlidesBack) {
    Breaking f;
    f.toTheWords();
    f.touchTheWords();
    IC_Swipe* tower = f.stage->ic_tower.get();
    const float home = tower->originalPosition.x;
    f.swipe(0.4f, 0); // short of the swipe's distance
    EXPECT_FALSE(tower->hasBeenSwiped);
    std::vector<float> xs;
    for (int i = 0; i < 200; ++i) {
        f.step();
        xs.push_back(f.towerX());
    }
    const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
    EXPECT_LT(*lo, home - tower->totaldistance / 2 + 1e-3f) << "swings to the left";
    EXPECT_GT(*hi, home + tower->totaldistance / 2 - 1e-3f) << "and to the right";
    EXPECT_LE(std::fabs(xs.back() - home), 0.2f) << "and comes to rest at home";
    EXPECT_FLOAT_EQ(xs.back(), xs[xs.size() - 2]);
    EXPECT_EQ(f.stage->num_lighousehorizontalswipes, 0);

    // However the wobble left it, the shake puts the tower and its base back where the ropes are tied.
    f.rockThrice();
    f.swipe(0, 1.5f);
    ASSERT_TRUE(f.stepUntil([&] { return !f.director_shake()->isPlaying(); }, 200));
    EXPECT_NEAR(f.towerX(), home, 1e-4);
    for (const char* part : {"Tower/Plinth", "Tower/FootRocks"})
        EXPECT_NEAR(f.find(part)->transform().position().x, home, 1e-4) << part;
}

TEST(LighthouseBreaking, TheSwipeUpShakesTheTowerLooseWithItsTimedStones) {
    Breaking f;
    f.toTheWords();
    f.touchTheWords();
    f.rockThrice();
    engine::Ref<IC_Swipe> tower = f.stage->ic_tower;
    // Pressed on the window; the first move up is the swipe.
    engine::Vector3 w = f.find("Tower/Shaft/Window")->transform().position();
    f->input().fingerDown(0, f.screen({w.x, w.y}));
    f.step();
    f->input().fingerMove(0, f.screen({w.x, w.y + 0.5f}));
    f.step();
    EXPECT_FALSE(tower) << "the swipe and its collider are gone";
    EXPECT_FALSE(f.stage->coll_lighthouse);
    EXPECT_TRUE(InputController::Instance->allowNinjaCut);
    EXPECT_TRUE(f.stage->director_shake->isPlaying());
    EXPECT_TRUE(f.active("Feedback/Above_0"));
    EXPECT_EQ(f.stage->rb_lighthouse->constraints, engine::RigidbodyConstraints2D::FreezePositionX |
                                                       engine::RigidbodyConstraints2D::FreezeRotation);
    for (const auto& body : f.stage->rb_lighthouseRopes)
        EXPECT_EQ(body->constraints, engine::RigidbodyConstraints2D::FreezeRotation);
    f->input().fingerUp(0, f.screen({w.x, w.y + 0.5f}));

    // Stones 0.3 s after the swipe, the second crack with more stones at 3.1 s, the last stones at 3.13 s.
    f.step(8);
    EXPECT_FALSE(f.active("Feedback/Above_2"));
    f.step(2);
    EXPECT_TRUE(f.active("Feedback/Above_2"));
    f.step(82); // 92 frames after the swipe
    EXPECT_FALSE(f.active("Feedback/Above_1"));
    EXPECT_FALSE(f.active("Feedback/Above_3"));
    EXPECT_FALSE(f.cracked(3));
    f.step(3);
    EXPECT_TRUE(f.active("Feedback/Above_1"));
    EXPECT_TRUE(f.active("Feedback/Above_3"));
    EXPECT_TRUE(f.cracked(3));
    EXPECT_TRUE(f.active("Ropes")) << "the shake shows the ropes";
    EXPECT_TRUE(f.stepUntil([&] { return !f.stage->director_shake->isPlaying(); }, 60));
    EXPECT_TRUE(f.interaction()) << "the ropes can be cut after the shake";
    EXPECT_TRUE(InputController::Instance->allowNinjaCut);
}

TEST(LighthouseBreaking, SegmentsWearDownAndARopeCountsOnce) {
    Breaking f;
    f.toTheRopes();
    ASSERT_EQ(f.stage->num_ropes, 4);

    // A segment named "3" takes three cuts, wearing each time and snapping with the third.
    engine::Collider2D* seg = f.segment("Ropes/3/3");
    engine::Animator* anim = seg->GetComponent<engine::Animator>();
    for (const char* name : {"2", "1"}) {
        f.stage->TriggerEnterColliderAction(nullptr, seg);
        EXPECT_EQ(seg->gameObject().name(), name);
        EXPECT_EQ(anim->GetCurrentStateName(), "Worn");
        f.step();
    }
    f.stage->TriggerEnterColliderAction(nullptr, seg);
    EXPECT_EQ(seg->gameObject().name(), "0");
    EXPECT_EQ(anim->GetCurrentStateName(), "Break");
    EXPECT_FALSE(seg->enabled());
    EXPECT_EQ(f.stage->num_ropes_done, 1);
    EXPECT_EQ(f.count("event:/SFX/LighthouseBreaking/RopeDone"), 1);

    // Hitting the snapped segment again, or snapping another segment of the same rope, counts nothing.
    for (int i = 0; i < 3; ++i)
        f.stage->TriggerEnterColliderAction(nullptr, seg);
    f.cut("Ropes/3/2");
    f.cut("Ropes/3/1");
    EXPECT_EQ(f.stage->num_ropes_done, 1);
    EXPECT_EQ(f.count("event:/SFX/LighthouseBreaking/RopeDone"), 1);
    EXPECT_EQ(f.stage->ropes_done, (std::vector<bool>{false, false, true, false}));

    // A name that is not a positive decimal number is no segment.
    for (const char* name : {"0", "-1", "Knot", "2a", ""}) {
        seg->gameObject().setName(name);
        f.stage->TriggerEnterColliderAction(nullptr, seg);
        EXPECT_EQ(seg->gameObject().name(), name);
    }
}

TEST(LighthouseBreaking, TouchesAndTheBladeCutTheRopesAndTheLastOneLiftsTheLighthouse) {
    Breaking f;
    f.toTheRopes();
    auto tap = [&](const std::string& path) {
        engine::Vector3 p = f.find(path)->transform().position();
        f.stroke({{p.x, p.y}, {p.x, p.y}});
    };
    tap("Ropes/2/1");
    tap("Ropes/4/1");
    tap("Ropes/1/2");
    tap("Ropes/1/1");
    EXPECT_EQ(f.stage->num_ropes_done, 3);

    // Rope 3's middle segment takes two blade strokes started in the open sky beside it.
    for (const char* name : {"Ropes/3/2", "Ropes/3/1"}) {
        engine::Vector3 c = f.find(name)->transform().position();
        std::vector<engine::Vector2> pts;
        for (int i = 0; i <= 8; ++i)
            pts.push_back({c.x, c.y + 1.6f - 2.4f * i / 8});
        f.stroke(pts);
    }
    EXPECT_EQ(f.stage->num_ropes_done, 4);
    EXPECT_EQ(f.count("event:/SFX/LighthouseBreaking/RopeDone"), 3);
    EXPECT_EQ(f.count("event:/SFX/LighthouseBreaking/LighthouseRise"), 1);
    EXPECT_TRUE(f->log().contains("achievement unlocked: achievement_"));
    EXPECT_FLOAT_EQ(f.stage->rb_lighthouse->mass, 50);
    EXPECT_TRUE(f.stage->director_end->isPlaying());
    EXPECT_FALSE(f.interaction());
    EXPECT_FALSE(InputController::Instance->allowNinjaCut);
    f.step();
    for (const auto& body : f.stage->rb_lighthouseRopes)
        EXPECT_EQ(body->GetComponent<engine::Collider2D>(), nullptr);

    // The closing cinematic lifts the lighthouse and hands over to the floating castle.
    const float startY = f.find("Tower")->transform().position().y;
    float highest = startY;
    EXPECT_TRUE(f.stepUntil(
        [&] {
            if (engine::SceneObject* tower = f->world().Find("Tower"))
                highest = std::max(highest, tower->transform().position().y);
            return f->scenes().activeSceneName() == "9_FloatingCastle";
        },
        260));
    EXPECT_GT(highest, startY + 5) << "the lighthouse has risen";
    EXPECT_EQ(f->prefs().GetInt("level", 0), 8);
}

// Every rope cut while the shake still plays: the closing cinematic starts beside it. Both ends are heard,
// the shake's does not hand interaction back, and the closing one ends the stage.
TEST(LighthouseBreaking, TheEndStartedWhileTheShakeStillPlaysEndsTheStage) {
    Breaking f;
    f.toTheWords();
    f.touchTheWords();
    f.rockThrice();
    f.swipe(0, 1.5f);
    ASSERT_TRUE(f.stage->director_shake->isPlaying());
    for (engine::Transform* rope : f.find("Ropes")->transform().children())
        for (engine::Transform* seg : rope->children())
            for (int i = 0; i < 9 && SC_LighthouseBreaking::ParseCount(seg->gameObject().name()) > 0; ++i)
                f.cut("Ropes/" + rope->gameObject().name() + "/" + seg->gameObject().name());
    ASSERT_EQ(f.stage->num_ropes_done, f.stage->num_ropes);
    EXPECT_TRUE(f.stage->director_shake->isPlaying());
    EXPECT_TRUE(f.stage->director_end->isPlaying());
    EXPECT_EQ(CinematicManager::Instance->followedCount(), 2u);
    bool interactionCameBack = false;
    EXPECT_TRUE(f.stepUntil(
        [&] {
            interactionCameBack |= f.interaction();
            return f->scenes().activeSceneName() == "9_FloatingCastle";
        },
        400));
    EXPECT_FALSE(interactionCameBack);
    EXPECT_FALSE(f->log().contains("ignored"));
}

// The blade disarms on slow steps and arms again when the finger speeds up. A stroke that stops over a
// segment and goes on meets it again, but one stroke cuts a segment once; the next stroke cuts it again.
TEST(LighthouseBreaking, ASlowStrokeCutsASegmentOnce) {
    Breaking f;
    f.toTheRopes();
    engine::SceneObject& seg = *f.find("Ropes/3/4"); // the lowest of the right-hand rope, open sky beside it
    const engine::Vector3 c = seg.transform().position();
    const int before = SC_LighthouseBreaking::ParseCount(seg.name());
    ASSERT_GE(before, 3);
    auto slowStroke = [&] {
        std::vector<engine::Vector2> pts;
        for (int i = 0; i <= 4; ++i) // fast from the open sky onto the segment
            pts.push_back({c.x + 1.6f - 0.4f * i, c.y});
        for (int pause = 0; pause < 3; ++pause) {
            for (int i = 0; i < 3; ++i) // the finger rests: the edge disarms
                pts.push_back(pts.back());
            for (int i = 0; i < 2; ++i) // and creeps on, just fast enough to arm it again
                pts.push_back({pts.back().x - 0.05f, c.y});
        }
        f.stroke(pts);
    };
    slowStroke();
    EXPECT_EQ(SC_LighthouseBreaking::ParseCount(seg.name()), before - 1);
    slowStroke();
    EXPECT_EQ(SC_LighthouseBreaking::ParseCount(seg.name()), before - 2);
}

TEST(LighthouseBreaking, TheTowerColliderMayBeDestroyedTwice) {
    Breaking f;
    f.toTheWords();
    f.touchTheWords();
    f.rockThrice();
    // The swipe up destroys the collider; the end destroys it again in the same frame, and once more after
    // it has gone.
    IC_Swipe* tower = f.stage->ic_tower.get();
    f.stage->Swipe_DoAction(tower, Direction::Up);
    ASSERT_TRUE(f.stage->coll_lighthouse->destroyPending());
    f.stage->TriggerEnd();
    f.step();
    EXPECT_FALSE(f.stage->coll_lighthouse);
    f.stage->TriggerEnd();
    f.step();
    EXPECT_TRUE(f.stage->director_end->isPlaying());
    EXPECT_EQ(f->log().count("achievement unlocked: achievement_"), 2u)
        << "the words' and the end's, once each";
}

TEST(LighthouseBreaking, ABadRopeLayoutIsLoggedAndNeverStallsTheStage) {
    struct Case {
        const char* what;
        std::function<void(Breaking&)> spoil;
        const char* logged;
        int ropesToCut; // ropes the player must still break
    };
    auto rename = [](const char* from, const char* to) {
        return [from, to](Breaking& f) { f.find(from)->setName(to); };
    };
    const Case cases[] = {
        {"a misnamed rope", rename("Ropes/4", "Rope4"), "should hold exactly one child that is not a rope",
         3},
        {"a rope named past the count", rename("Ropes/4", "7"), "rope 7 is numbered past the 5 children", 3},
        {"a rope named past any count", rename("Ropes/4", "999999999"), "can never count", 3},
        {"a gap in the numbers", rename("Ropes/3", "5"), "no rope is named 3", 4},
        {"two ropes of one name", rename("Ropes/4", "2"), "2 ropes are named 2", 3},
        {"a rope without segments",
         [](Breaking& f) {
             engine::Transform& rope = f.find("Ropes/4")->transform();
             for (int i = 0; i < rope.childCount(); ++i) {
                 engine::SceneObject& child = rope.GetChild(i)->gameObject();
                 if (SC_LighthouseBreaking::ParseCount(child.name()) > 0) child.setName("Frayed");
             }
         },
         "rope 4 has no segment that can be cut", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Breaking f;
        f.toTheWords();
        c.spoil(f);
        f.touchTheWords();
        EXPECT_TRUE(f->log().contains(c.logged));
        // Cut every segment of every rope that can still count, until the lighthouse goes.
        int cut = 0;
        for (int guard = 0; guard < 40 && !f.stage->director_end->isPlaying(); ++guard) {
            bool any = false;
            engine::Transform& ropes = f.find("Ropes")->transform();
            for (int r = 0; r < ropes.childCount() && !any; ++r) {
                engine::Transform* rope = ropes.GetChild(r);
                const int b = SC_LighthouseBreaking::ParseCount(rope->gameObject().name());
                if (b < 1 || b > f.stage->num_ropes || f.stage->ropes_done[size_t(b - 1)]) continue;
                for (int k = 0; k < rope->childCount() && !any; ++k) {
                    auto* coll = rope->GetChild(k)->gameObject().GetComponent<engine::Collider2D>();
                    if (!coll || !coll->enabled() || SC_LighthouseBreaking::ParseCount(coll->name()) <= 0)
                        continue;
                    const int before = f.stage->num_ropes_done;
                    f.stage->TriggerEnterColliderAction(nullptr, coll);
                    if (f.stage->num_ropes_done > before) ++cut;
                    any = true;
                }
            }
            if (!any) break;
        }
        EXPECT_EQ(cut, c.ropesToCut);
        EXPECT_TRUE(f.stage->director_end->isPlaying())
            << "the lighthouse rises once every rope that counts is cut";
    }
}

TEST(LighthouseBreaking, MissingCracksAndFeedbackAreSkipped) {
    Breaking f;
    f.toTheWords();
    f.stage->anim_crackingThunder.resize(1);
    f.stage->anim_feedbackSwipeLeft.clear();
    f.stage->anim_feedbackSwipeRight.resize(1);
    f.stage->anim_feedbackSwipeAbove.resize(2);
    f.stage->anim_crackingThunder[0].reset();
    f.touchTheWords();
    f.rockThrice();
    f.swipe(0, 1.5f);
    EXPECT_TRUE(f.stepUntil([&] { return f.interaction(); }, 200)) << "the stage goes on to the ropes";
    EXPECT_TRUE(f.active("Feedback/Right_0"));
    EXPECT_FALSE(f.active("Feedback/Right_2"));
    EXPECT_FALSE(f.active("Feedback/Above_2"));
}

} // namespace
