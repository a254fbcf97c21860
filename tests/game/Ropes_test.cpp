/*
 * Checks two kinds of rope in the Ropes scene: a chain of hinge-jointed links that a blade stroke
 * cuts, and a line drawn through points that splits when one of them is destroyed. The chain tests
 * start from a settled RopeScene, then drive the blade by press, move and release, or call a
 * link's trigger handler directly. The stage's cut count, the surviving links and the height of
 * the weight tell the outcome. Destroyed objects go at a frame's end, so the tests step the world
 * before counting what is left.
 */
#include "InteractFixture.h"
#include "input/BladeTrailController.h"
#include "input/LineRopeController.h"
#include "input/Rope.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

using interact_test::Scene;

namespace {

struct RopeScene : Scene {
    RopeScene() : Scene("Ropes") {
        input->allowNinjaCut = true;
        step(30); // the rope settles
    }
    // Leaves out children without the Link tag, such as the knot at index 0, and links whose
    // destruction is still pending: 11 children give 10 links on a whole rope.
    int links() {
        int n = 0;
        for (engine::Transform* t : find("Rope")->transform().children())
            n += t->gameObject().CompareTag("Link") && !t->gameObject().destroyPending();
        return n;
    }
    float weightY() { return find("Weight")->transform().position().y; }
    // A horizontal stroke across the rope at height y, `step` world units a frame.
    void stroke(float y, float step) {
        float x = -1.5f;
        down(x, y);
        // The bound is tested before the step, so the last move can pass 1.5 by up to one step,
        // and the release happens there. A step of 0.1 crosses the 3 units in about 30 frames,
        // 0.02 in about 150; a step of zero would never end.
        while (x < 1.5f) {
            x += step;
            move(x, y);
        }
        up(x, y);
    }
};

} // namespace

TEST(Rope, TenLinksHangFromTheHookWithTheWeightBelowTheLast) {
    RopeScene s;
    engine::Transform& rope = s.find("Rope")->transform();
    ASSERT_EQ(rope.childCount(), 11);
    EXPECT_EQ(rope.GetChild(0)->gameObject().name(), "Knot") << "child 0 is not a link";
    // The body the next link must be joined to: first the hook, then each link in turn. What it
    // holds after the loop is the last link, from which the weight must hang.
    engine::Rigidbody2D* above = s.get<engine::Rigidbody2D>("RopeHook");
    for (int i = 1; i < 11; ++i) {
        engine::SceneObject& link = rope.GetChild(i)->gameObject();
        EXPECT_EQ(link.name(), "3") << "named after numcuts";
        auto* joint = link.GetComponent<engine::HingeJoint2D>();
        EXPECT_EQ(joint->connectedBody.get(), above) << "link " << i;
        EXPECT_TRUE(joint->isBuilt());
        above = link.GetComponent<engine::Rigidbody2D>();
    }
    auto* hang = s.get<engine::HingeJoint2D>("Weight");
    ASSERT_NE(hang, nullptr);
    EXPECT_EQ(hang->connectedBody.get(), above);
    EXPECT_FALSE(hang->autoConfigureConnectedAnchor);
    EXPECT_EQ(hang->connectedAnchor, engine::Vector2(0, -0.6f));
    s.step(60);
    EXPECT_NEAR(s.weightY(), -1.35f, 0.2f) << "it hangs, it does not fall";
    EXPECT_NEAR(s.find("Weight")->transform().position().x, 0, 0.05f);
}

TEST(Rope, AFastBladeStrokeCutsItAndASlowOneDoesNot) {
    struct Case {
        float step;
        bool cuts;
    };
    // At 1/30 s a frame the blade arms from 0.03 units a frame on.
    for (const Case& c : {Case{0.02f, false}, Case{0.1f, true}}) {
        SCOPED_TRACE(c.step);
        RopeScene s;
        auto* blade = BladeTrailController::Instance.get();
        ASSERT_NE(blade, nullptr);
        s.stroke(1.2f, c.step);
        EXPECT_FALSE(blade->IsCutting());
        EXPECT_FALSE(s.get<engine::CircleCollider2D>("Blade")->enabled()) << "disarmed at release";
        s.step(45);
        EXPECT_EQ(s.stage->cuts > 0, c.cuts);
        // One stroke may cut more than one link, so the expected count follows the stage: 2 cuts
        // would leave 8 links.
        EXPECT_EQ(s.links(), c.cuts ? 10 - s.stage->cuts : 10);
        if (c.cuts) {
            EXPECT_LT(s.weightY(), -4) << "the lower part falls, the weight with it";
        } else {
            EXPECT_NEAR(s.weightY(), -1.35f, 0.2f);
        }
    }
}

TEST(Rope, BladeArmingFollowsItsSpeedAtTheFixedFrameTime) {
    struct Case {
        float step;
        bool armed;
    };
    // 0.02 units a frame gives 0.00067, 0.05 gives 0.0017, against the default 0.001.
    for (const Case& c : {Case{0.02f, false}, Case{0.05f, true}, Case{0.03f, true}}) {
        RopeScene s;
        auto* blade = BladeTrailController::Instance.get();
        s.down(3, -3);
        s.move(3 + c.step, -3);
        // The third case sits on the threshold, 0.03 / 30 = 0.001, and expects an armed blade.
        EXPECT_EQ(s.get<engine::CircleCollider2D>("Blade")->enabled(), c.armed) << c.step;
        EXPECT_NEAR(blade->transform().position().x, 3 + c.step, 1e-3) << "under touch it follows the finger";
        s.up(3 + c.step, -3);
    }
}

TEST(Rope, UnderMouseControlTheBladeArmsWithoutMoving) {
    RopeScene s;
    auto* blade = BladeTrailController::Instance.get();
    s.input->controlType = ControlType::Mouse;
    engine::Vector3 before = blade->transform().position();
    s.down(3, -3);
    s.move(3.5f, -3);
    EXPECT_TRUE(s.get<engine::CircleCollider2D>("Blade")->enabled());
    EXPECT_EQ(blade->transform().position(), before);
    s.up(3.5f, -3);
}

TEST(Rope, ASegmentAlreadyCutThisFrameIsNotCutAgain) {
    RopeScene s;
    engine::SceneObject* link = &s.find("Rope")->transform().GetChild(5)->gameObject();
    auto* oc = link->GetComponent<OC_TriggerCollider>();
    auto* blade = s.get<engine::CircleCollider2D>("Blade");
    oc->OnTriggerEnter2D(*blade);
    // No frame runs between the two calls, so the link object still exists and the handler itself
    // has to ignore the second contact.
    oc->OnTriggerEnter2D(*blade);
    EXPECT_EQ(s.stage->cuts, 1);
    s.step();
    EXPECT_EQ(s.links(), 9);
}

TEST(LineRope, ADestroyedPointSplitsTheLineIntoANewClone) {
    struct Case {
        int destroyed;
        int keeps, moved;
    };
    // The line starts with six points, P0 to P5. Losing P3 leaves P0 to P2 on the old line and
    // hands P4 and P5 to the clone. Losing an end point still makes a clone, with one of the two
    // lines left empty.
    for (const Case& c : {Case{3, 3, 2}, Case{5, 5, 0}, Case{0, 0, 5}}) {
        SCOPED_TRACE(c.destroyed);
        Scene s("Ropes");
        auto* line = s.get<LineRopeController>("Line");
        s.engine->world().Destroy(s.find("Line/P" + std::to_string(c.destroyed)));
        s.step(3); // gone at the end of this frame, split at the next, the new half draws at the one after
        std::vector<LineRopeController*> all;
        s.engine->world().FindObjectsOfType(all);
        ASSERT_EQ(all.size(), 2u);
        LineRopeController* rest = all[0] == line ? all[1] : all[0];
        EXPECT_EQ(line->points.size(), static_cast<size_t>(c.keeps));
        EXPECT_EQ(line->lineRenderer->positionCount(), c.keeps);
        EXPECT_EQ(rest->points.size(), static_cast<size_t>(c.moved));
        EXPECT_EQ(rest->lineRenderer->positionCount(), c.moved);
        EXPECT_TRUE(rest->start);
        if (c.moved > 0) {
            EXPECT_EQ(rest->points.front().get(), s.find("Line/P" + std::to_string(c.destroyed + 1)));
            EXPECT_EQ(rest->lineRenderer->GetPosition(0), rest->points.front()->transform().position())
                << "the new half draws its own points";
        }
    }
}
