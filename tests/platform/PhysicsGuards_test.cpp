// Values Box2D cannot hold (not finite, or far out of range), written by code while the game runs: none may
// reach Box2D, which would abort. Each is named once in the log and the collider, body or joint either keeps
// its last good pose or is left out.
#include "PhysicsFixture.h"

#include "platform/core/Log.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace engine;
using namespace velun::test;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// In the table below, bad positions, rotations and body values keep the last pose, while a bad
// scale, size, corner, radius or offset leaves the collider out, as there is no usable shape.
enum class Then { KeepsItsPose, IsLeftOut };
enum class Shape { Box, Polygon, Circle }; // each holds the point (0.4, 0.4) when it sits at the origin

struct Spoiler {
    const char* what;
    RigidbodyType2D body; // Static: no Rigidbody2D at all
    // Runs once on a victim that has already been simulated. It gets the base type and casts it
    // down unchecked, so a case that writes to a polygon or circle must also name that shape.
    std::function<void(Collider2D&)> spoil;
    Then then;
    Shape shape = Shape::Box; // the polygon is a unit square, the circle's radius 0.6
};

} // namespace

TEST(PhysicsGuards, BadValuesWrittenAtRunTimeNeverReachBox2D) {
    // Gives null when the victim has no body. The lambdas in the table capture it by reference, so
    // it has to be declared before them.
    auto rb = [](Collider2D& c) { return c.GetComponent<Rigidbody2D>(); };
    const Spoiler cases[] = {
        {"position beyond the float range", RigidbodyType2D::Static,
         [](Collider2D& c) {
             c.transform().setPosition({kInf, 0, 0});
         },
         Then::KeepsItsPose},
        {"position NaN", RigidbodyType2D::Static,
         [](Collider2D& c) {
             c.transform().setPosition({0, kNaN, 0});
         },
         Then::KeepsItsPose},
        {"position 1e30", RigidbodyType2D::Static,
         [](Collider2D& c) {
             // Finite but far out of range, so a test for infinity and NaN alone would let it
             // through.
             c.transform().setPosition({1e30f, 0, 0});
         },
         Then::KeepsItsPose},
        {"depth infinite", RigidbodyType2D::Static,
         [](Collider2D& c) {
             // Box2D has no depth, yet a bad z alone must still be caught and logged; x and y stay
             // good here.
             c.transform().setPosition({0, 0, kInf});
         },
         Then::KeepsItsPose},
        {"rotation beyond the float range", RigidbodyType2D::Static,
         [](Collider2D& c) {
             c.transform().setEulerAngles({0, 0, kInf});
         },
         Then::KeepsItsPose},
        {"parent rotated by NaN", RigidbodyType2D::Static,
         [](Collider2D& c) {
             // The victim's own local values stay good, so the bad rotation reaches it only
             // through its parent.
             c.transform().SetParent(&c.engine().world().CreateObject("Parent")->transform());
             c.transform().parent()->setLocalRotation({0, 0, kNaN, 1});
         },
         Then::KeepsItsPose},
        {"scale infinite", RigidbodyType2D::Static,
         [](Collider2D& c) {
             c.transform().setLocalScale({kInf, 1, 1});
         },
         Then::IsLeftOut},
        {"size NaN", RigidbodyType2D::Static,
         [](Collider2D& c) {
             static_cast<BoxCollider2D&>(c).size = {kNaN, 1};
         },
         Then::IsLeftOut},
        {"size 1e30", RigidbodyType2D::Static,
         [](Collider2D& c) {
             static_cast<BoxCollider2D&>(c).size = {1e30f, 1};
         },
         Then::IsLeftOut},
        {"a corner NaN", RigidbodyType2D::Static,
         [](Collider2D& c) {
             // A single bad corner is enough to drop the whole collider; the other corners are
             // untouched.
             static_cast<PolygonCollider2D&>(c).points[1] = {kNaN, -0.5f};
         },
         Then::IsLeftOut, Shape::Polygon},
        {"a corner beyond a thousand kilometres", RigidbodyType2D::Static,
         [](Collider2D& c) {
             // Finite again: this checks the range limit on corners.
             static_cast<PolygonCollider2D&>(c).points[2] = {2e6f, 2e6f};
         },
         Then::IsLeftOut, Shape::Polygon},
        {"radius infinite", RigidbodyType2D::Static,
         [](Collider2D& c) { static_cast<CircleCollider2D&>(c).radius = kInf; }, Then::IsLeftOut,
         Shape::Circle},
        {"offset infinite", RigidbodyType2D::Static,
         [](Collider2D& c) {
             c.offset = {0, -kInf};
         },
         Then::IsLeftOut},
        {"body position infinite", RigidbodyType2D::Dynamic,
         [](Collider2D& c) {
             c.transform().setPosition({kInf, 0, 0});
         },
         Then::KeepsItsPose},
        {"body rotation NaN", RigidbodyType2D::Kinematic,
         [](Collider2D& c) {
             // The NaN is in the x part, which a plain turn about z leaves at 0, so looking at z
             // and w alone would miss it.
             c.transform().setLocalRotation({kNaN, 0, 0, 1});
         },
         Then::KeepsItsPose},
        {"velocity NaN", RigidbodyType2D::Dynamic,
         [&](Collider2D& c) {
             rb(c)->velocity = {kNaN, 0};
         },
         Then::KeepsItsPose},
        {"angular velocity infinite", RigidbodyType2D::Dynamic,
         [&](Collider2D& c) { rb(c)->angularVelocity = kInf; }, Then::KeepsItsPose},
        {"force infinite", RigidbodyType2D::Dynamic,
         [&](Collider2D& c) {
             rb(c)->AddForce({kInf, 0});
         },
         Then::KeepsItsPose},
        {"impulse at a NaN point", RigidbodyType2D::Dynamic,
         [&](Collider2D& c) {
             // The impulse itself is finite; only the point where it acts is bad.
             rb(c)->AddForceAtPosition({1, 0}, {kNaN, 0}, ForceMode2D::Impulse);
         },
         Then::KeepsItsPose},
        {"torque NaN", RigidbodyType2D::Dynamic, [&](Collider2D& c) { rb(c)->AddTorque(kNaN); },
         Then::KeepsItsPose},
        {"MovePosition infinite", RigidbodyType2D::Kinematic,
         [&](Collider2D& c) {
             rb(c)->MovePosition({kInf, 0});
         },
         Then::KeepsItsPose},
        {"MoveRotation NaN", RigidbodyType2D::Kinematic, [&](Collider2D& c) { rb(c)->MoveRotation(kNaN); },
         Then::KeepsItsPose},
        {"mass NaN", RigidbodyType2D::Dynamic, [&](Collider2D& c) { rb(c)->mass = kNaN; },
         Then::KeepsItsPose},
        {"drag negative infinite", RigidbodyType2D::Dynamic, [&](Collider2D& c) { rb(c)->drag = -kInf; },
         Then::KeepsItsPose},
        {"gravity scale NaN", RigidbodyType2D::Dynamic, [&](Collider2D& c) { rb(c)->gravityScale = kNaN; },
         Then::KeepsItsPose},
    };
    for (const Spoiler& k : cases) {
        SCOPED_TRACE(k.what);
        PhysicsFixture f;
        // Without gravity a dynamic victim stays at the origin, so any shift found below comes
        // from the bad value.
        f.physics().setGravity({0, 0});
        Collider2D* victim = nullptr;
        if (k.shape == Shape::Polygon)
            victim = f.object("Victim", {0, 0, 0})->AddComponent<PolygonCollider2D>();
        else if (k.shape == Shape::Circle)
            victim = f.circle("Victim", {0, 0, 0}, 0.6f);
        else
            victim = f.box("Victim", {0, 0, 0});
        if (k.body != RigidbodyType2D::Static) PhysicsFixture::body(victim, k.body);
        f.step(2);
        // Proves that the probe finds the victim before it is spoiled; otherwise a null result
        // later could pass as "left out" for the wrong reason. The point is 0.566 from the centre,
        // which is why the circle needs its radius of 0.6 and not the default 0.5.
        ASSERT_EQ(f.physics().OverlapPoint({0.4f, 0.4f}), victim);

        k.spoil(*victim);
        // The bad value stays in place for all these steps, giving a repeated message the chance
        // to show up.
        f.step(5);
        Collider2D* found = f.physics().OverlapPoint({0.4f, 0.4f});
        if (k.then == Then::KeepsItsPose) {
            EXPECT_EQ(found, victim) << "kept at its last good pose";
            // Null for the Static cases, which have no body to ask. For the others the body's own
            // position must agree with the query.
            if (Rigidbody2D* body = rb(*victim)) {
                EXPECT_NEAR(body->position().x, 0, 1e-4f);
                EXPECT_NEAR(body->position().y, 0, 1e-4f);
            }
        } else {
            EXPECT_EQ(found, nullptr) << "left out";
        }
        if (k.then == Then::IsLeftOut) {
            // A ray along z through the same point must miss as well, so that both kinds of query
            // agree that the collider is out.
            EXPECT_FALSE(f.physics().Raycast({0.4f, 0.4f, -10}, {0, 0, 1}));
        }
        // The prefix matches any message about the victim, so a second one with a different
        // wording would fail too.
        EXPECT_EQ(f->log().count("Physics2D: Victim: "), 1u) << "named once, however long the value stays";
    }
}

// Unlike the cases above there is no earlier good pose to fall back on, so the collider has to
// stay out until its position is usable.
TEST(PhysicsGuards, AColliderBornOutOfRangeIsLeftOutUntilItComesBack) {
    for (RigidbodyType2D type : {RigidbodyType2D::Static, RigidbodyType2D::Dynamic}) {
        SCOPED_TRACE(type == RigidbodyType2D::Static ? "static" : "dynamic");
        PhysicsFixture f;
        f.physics().setGravity({0, 0});
        BoxCollider2D* stray = f.box("Stray", {kNaN, 0, 0});
        Rigidbody2D* body = type == RigidbodyType2D::Static ? nullptr : PhysicsFixture::body(stray, type);
        if (body) body->drag = -1; // Box2D refuses a negative damping when the body is made
        BoxCollider2D* other = f.box("Other", {0, 0, 0}, {1, 1}, /*trigger=*/true);
        ContactLog* log = PhysicsFixture::log(other);
        f.step(3);
        EXPECT_EQ(f.physics().OverlapPoint({0, 0}), other);
        // The circle is huge so that a stray parked somewhere far from the origin would be found
        // too.
        EXPECT_TRUE(f.physics().OverlapCircleAll({0, 0}, 1e5f).size() == 1u);
        EXPECT_TRUE(log->calls.empty());

        // The stray now spans x -0.3 to 0.7 and the other box -0.5 to 0.5, so the point at 0.2
        // lies in both. The negative drag is still set and must not keep the body from being made.
        stray->transform().setPosition({0.2f, 0, 0});
        f.step(2);
        EXPECT_EQ(f.physics().OverlapPointAll({0.2f, 0}).size(), 2u);
        EXPECT_EQ(log->calls, (std::vector<std::string>{"TriggerEnter2D:Stray"}));
        // At least one and not exactly one, because the dynamic stray has a bad drag besides its
        // bad position.
        EXPECT_GE(f->log().count("Physics2D: Stray: "), 1u);
    }
}

TEST(PhysicsGuards, JointsQueriesAndGravityRefuseWhatBox2DCannotHold) {
    PhysicsFixture f;
    auto& p = f.physics();
    p.setGravity({0, -10});
    BoxCollider2D* weight = f.box("Weight", {0, 0, 0});
    PhysicsFixture::body(weight, RigidbodyType2D::Dynamic);
    auto* hinge = weight->gameObject().AddComponent<HingeJoint2D>();
    // Set before the first step, so the joint has never been built with a good anchor.
    hinge->anchor = {kInf, 0};
    f.step(2);
    EXPECT_FALSE(hinge->isBuilt());
    // Two steps have tried the same anchor, yet it is named once.
    EXPECT_EQ(f->log().count("Physics2D: Weight: anchor out of range"), 1u);
    hinge->anchor = {0, 0.5f};
    f.step();
    EXPECT_TRUE(hinge->isBuilt()) << "made once the anchor is good again";

    // One bad part refuses the whole vector: y would become 0 if the parts were taken one by one.
    p.setGravity({kNaN, 0});
    EXPECT_EQ(p.gravity().y, -10) << "kept";
    // Each query here has a single bad number and is good otherwise, so the refusal can only come
    // from that number. The answer is then a miss, an empty list or null.
    EXPECT_FALSE(p.Raycast2D({kNaN, 0}, {1, 0}));
    EXPECT_FALSE(p.Raycast2D({0, -5}, {0, kInf}));
    EXPECT_FALSE(p.Raycast({0, 0, -10}, {kNaN, 0, 1}));
    EXPECT_TRUE(p.OverlapCircleAll({0, 0}, kNaN).empty());
    EXPECT_TRUE(p.OverlapCircleAll({kInf, 0}, 1).empty());
    EXPECT_EQ(p.OverlapPoint({0, kNaN}), nullptr);
    // Nothing is checked afterwards; these steps pass if the simulation still runs after all the
    // refused values.
    f.step(2);
}
