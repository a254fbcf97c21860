/*
 * Places a few named colliders, moves, switches or drops them, steps the engine and compares what
 * a ContactLog heard with the exact expected list of calls. Each scene gets its own
 * PhysicsFixture, so no pair or log entry carries over. A call lands in a log only if the log was
 * attached before the event, which is why the logs go on before the step that should produce it,
 * except where a late listener is the point. Stay calls are only counted, so a resting trigger
 * pair leaves the list as it was.
 */
#include "PhysicsFixture.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace engine;
using namespace velun::test;

namespace {

using Calls = std::vector<std::string>;

// Transform has no Rigidbody2D. Kinematic has one but is still moved by writing its transform, and
// KinematicByVelocity lets the simulation carry it in.
enum class Mover { Transform, Kinematic, KinematicByVelocity };

struct TriggerCase {
    const char* name;
    std::optional<RigidbodyType2D> triggerBody; // none: a plain static collider
    Mover mover;
};

} // namespace

// Box2D reports nothing unless one body is dynamic; our own pass covers every other pairing.
TEST(PhysicsTriggers, EnterAndExitForEveryNonDynamicPairing) {
    const TriggerCase cases[] = {
        {"static trigger, kinematic moved by transform", std::nullopt, Mover::Kinematic},
        {"kinematic trigger, kinematic moved by transform", RigidbodyType2D::Kinematic, Mover::Kinematic},
        {"kinematic trigger, kinematic moved by velocity", RigidbodyType2D::Kinematic,
         Mover::KinematicByVelocity},
        {"static trigger, plain collider moved by transform", std::nullopt, Mover::Transform},
        {"kinematic trigger, plain collider moved by transform", RigidbodyType2D::Kinematic,
         Mover::Transform},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        PhysicsFixture f;
        auto* zone = f.box("Zone", {0, 0, 0}, {1, 1}, /*trigger=*/true);
        if (tc.triggerBody) PhysicsFixture::body(zone, *tc.triggerBody);
        auto* mover = f.box("Mover", {3, 0, 0}, {0.5f, 0.5f});
        // Null for Mover::Transform, so rb may only be used in the velocity branch below.
        Rigidbody2D* rb =
            tc.mover == Mover::Transform ? nullptr : PhysicsFixture::body(mover, RigidbodyType2D::Kinematic);
        ContactLog* zoneLog = PhysicsFixture::log(zone);
        ContactLog* moverLog = PhysicsFixture::log(mover);
        // The mover's left edge is at 3 - 0.25 = 2.75 and the zone ends at 0.5, so nothing may be
        // reported yet.
        f.step(3);
        EXPECT_TRUE(zoneLog->calls.empty());

        if (tc.mover == Mover::KinematicByVelocity) {
            rb->velocity = {-15, 0}; // 0.3 per fixed step: inside the zone within 6 steps
            // Bounded, so an enter that never comes fails the comparison below and does not hang
            // the test.
            for (int i = 0; i < 10 && zoneLog->calls.empty(); ++i)
                f.step();
            // Stopped at the first call, so the mover is still overlapping when the stays are
            // checked.
            rb->velocity = {0, 0};
        } else {
            // The mover now spans x 0.25 to 0.75 and overlaps the zone, which ends at 0.5.
            mover->transform().setPosition({0.5f, 0.2f, 0});
            f.step();
        }
        // Both sides hear the enter, each with the name of the other.
        EXPECT_EQ(zoneLog->calls, (Calls{"TriggerEnter2D:Mover"}));
        EXPECT_EQ(moverLog->calls, (Calls{"TriggerEnter2D:Zone"}));
        f.step(3);
        EXPECT_GT(zoneLog->stays, 0);
        EXPECT_EQ(zoneLog->calls.size(), 1u);

        // The velocity case leaves by its transform too, so all cases share one exit check.
        mover->transform().setPosition({3, 0, 0});
        f.step();
        EXPECT_EQ(zoneLog->calls, (Calls{"TriggerEnter2D:Mover", "TriggerExit2D:Mover"}));
        EXPECT_EQ(moverLog->calls, (Calls{"TriggerEnter2D:Zone", "TriggerExit2D:Zone"}));
    }
}

// Two colliders without bodies: nothing moves them but their transforms, and the pass may keep a resting
// pair without testing it again. A listener that joins late still hears Stay; a moved transform still parts.
TEST(PhysicsTriggers, AStillPairStaysUntilATransformMovesAndALateListenerHearsIt) {
    PhysicsFixture f;
    f.box("Zone", {0, 0, 0}, {2, 2}, true);
    auto* coin = f.circle("Coin", {0.2f, 0, 0}, 0.2f);
    f.step(3); // entered with nobody listening
    ContactLog* log = PhysicsFixture::log(coin);
    f.step(3);
    EXPECT_GT(log->stays, 0);
    // The missed enter is not replayed for the late log; it gets only the stays.
    EXPECT_TRUE(log->calls.empty());

    coin->transform().setPosition({3, 0, 0});
    f.step(2);
    EXPECT_EQ(log->calls, (Calls{"TriggerExit2D:Zone"}));
    // Taken after the exit, so any further stay would show that the parted pair is still kept.
    const int stays = log->stays;
    f.step(2);
    EXPECT_EQ(log->stays, stays);

    coin->transform().setPosition({1.1f, 0, 0}); // the rim touches the zone's edge
    f.step(2);
    EXPECT_EQ(log->calls, (Calls{"TriggerExit2D:Zone", "TriggerEnter2D:Zone"}));
}

// Each way of switching off or on must give exactly one exit or enter, so the list alternates
// strictly.
TEST(PhysicsTriggers, SwitchingAColliderOnOrOffWhileItOverlaps) {
    PhysicsFixture f;
    auto* zone = f.box("Zone", {0, 0, 0}, {2, 2}, true);
    ContactLog* log = PhysicsFixture::log(zone);
    auto* coin = f.circle("Coin", {0.2f, 0, 0}, 0.2f);
    coin->setEnabled(false);
    f.step(2);
    EXPECT_TRUE(log->calls.empty());

    coin->setEnabled(true); // already inside: an enter at the next fixed step
    EXPECT_TRUE(log->calls.empty());
    f.step();
    EXPECT_EQ(log->calls, (Calls{"TriggerEnter2D:Coin"}));

    coin->setEnabled(false); // the exit comes at once, while the collider can still be named
    EXPECT_EQ(log->calls, (Calls{"TriggerEnter2D:Coin", "TriggerExit2D:Coin"}));
    f.step();
    EXPECT_EQ(log->calls.size(), 2u);

    coin->setEnabled(true);
    f.step();
    // Off and on again with no step between must not cancel out: switching off gives the fourth
    // call, and the next step gives the fifth, a new enter. Destroying the coin then gives the
    // sixth.
    coin->gameObject().SetActive(false);
    coin->gameObject().SetActive(true);
    f.step();
    f->world().Destroy(&coin->gameObject());
    f.step();
    EXPECT_EQ(log->calls, (Calls{"TriggerEnter2D:Coin", "TriggerExit2D:Coin", "TriggerEnter2D:Coin",
                                 "TriggerExit2D:Coin", "TriggerEnter2D:Coin", "TriggerExit2D:Coin"}));
    // No pair may outlive the destroyed coin, or it would still refer to a collider that is gone.
    EXPECT_EQ(f.physics().triggerPairCount(), 0);
}

TEST(PhysicsTriggers, DynamicBodyFallsThroughATriggerAndIgnoredLayersMeetNothing) {
    PhysicsFixture f;
    auto* zone = f.box("Zone", {0, 0, 0}, {4, 1}, true);
    ContactLog* log = PhysicsFixture::log(zone);
    auto* ghost = f.circle("Ghost", {0.5f, 3, 0}, 0.2f);
    // The zone's layer is never set, and the test relies on that default being 0, the other layer
    // in the ignored pair.
    ghost->gameObject().setLayer(6);
    PhysicsFixture::body(ghost, RigidbodyType2D::Dynamic);
    auto* ball = f.circle("Ball", {-0.5f, 3, 0}, 0.2f);
    PhysicsFixture::body(ball, RigidbodyType2D::Dynamic);
    f.physics().IgnoreLayerCollision(6, 0);
    f.step(60);
    EXPECT_EQ(log->calls, (Calls{"TriggerEnter2D:Ball", "TriggerExit2D:Ball"}));
    // At y -1 the ball's top is at -0.8, below the zone's bottom at -0.5, so the trigger did not
    // hold it up and the exit was due.
    EXPECT_LT(ball->transform().position().y, -1.0f);
}

TEST(PhysicsCollisions, BallLandsOnGroundThenLeavesIt) {
    PhysicsFixture f;
    auto* ground = f.box("Ground", {0, 0, 0}, {10, 1});
    ContactLog* groundLog = PhysicsFixture::log(ground);
    auto* ball = f.circle("Ball", {1, 3, 0}, 0.25f);
    Rigidbody2D* rb = PhysicsFixture::body(ball, RigidbodyType2D::Dynamic);
    ContactLog* ballLog = PhysicsFixture::log(ball);
    // Stops at the first contact, so the collision read below is the landing itself.
    for (int i = 0; i < 60 && ballLog->calls.empty(); ++i)
        f.step();

    // These are ASSERTs because collisions[0] is read next and would be out of range on an empty
    // list.
    ASSERT_EQ(ballLog->calls, (Calls{"CollisionEnter2D:Ground"}));
    ASSERT_EQ(groundLog->calls, (Calls{"CollisionEnter2D:Ball"}));
    const Collision2D& hit = ballLog->collisions[0];
    // Seen from the receiver, the "other" fields are its own collider and body. rigidbody belongs
    // to the ground, which has none.
    EXPECT_EQ(hit.otherCollider, ball);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.otherRigidbody, rb);
    ASSERT_GE(hit.contactCount(), 1);
    // The ground is 1 high and centred on 0, so its top is at y 0.5.
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.5f, 0.05f);
    EXPECT_GT(hit.GetContact(0).normal.y, 0.9f); // from the ground towards the ball
    EXPECT_LT(hit.relativeVelocity.y, -5.0f);    // the ball was falling onto the ground
    // The same hit seen from the ground has the opposite sign.
    EXPECT_GT(groundLog->collisions[0].relativeVelocity.y, 5.0f);

    f.step(20); // resting: no more calls
    EXPECT_EQ(ballLog->calls.size(), 1u);
    // The ground's top at 0.5 plus the radius of 0.25.
    EXPECT_NEAR(ball->transform().position().y, 0.75f, 0.05f);

    rb->AddForce({0, 5}, ForceMode2D::Impulse);
    // The ball must still be in the air after these steps, as a second landing would add another
    // enter.
    f.step(10);
    EXPECT_EQ(ballLog->calls, (Calls{"CollisionEnter2D:Ground", "CollisionExit2D:Ground"}));
}

TEST(PhysicsTriggers3D, VolumeTellsEnterOnceUntilTheColliderLeaves) {
    PhysicsFixture f;
    SceneObject* volume = f.object("Volume", {0, 0, 0});
    auto* box = volume->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    ContactLog* log = volume->AddComponent<ContactLog>();
    SceneObject* ball = f.object("Ball", {5, 0, 0});
    ball->setTag("Player");
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    ContactLog* ballLog = ball->AddComponent<ContactLog>();
    f.step(2);
    EXPECT_TRUE(log->calls.empty());

    // The sphere reaches to 1.4 - 0.5 = 0.9 and the box ends at 1.
    ball->transform().setPosition({1.4f, 0, 0}); // the sphere reaches into the box
    f.step(5);
    EXPECT_EQ(log->calls, (Calls{"TriggerEnter:Ball"}));
    EXPECT_EQ(ballLog->calls, (Calls{"TriggerEnter:Volume"}));
    ball->transform().setPosition({5, 0, 0});
    // This step lets the ball be seen outside; without it the two inside positions would look like
    // one unbroken stay.
    f.step();
    ball->transform().setPosition({0, 0, 0.9f});
    f.step();
    // ContactLog does not record the 3D exit, so leaving shows only in the second enter.
    EXPECT_EQ(log->calls, (Calls{"TriggerEnter:Ball", "TriggerEnter:Ball"}));
}
