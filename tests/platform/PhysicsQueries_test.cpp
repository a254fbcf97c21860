#include "PhysicsFixture.h"

#include "platform/core/Log.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace velun::test;

namespace {
class Interactable : public Component {};
constexpr Vector3 kCamera{0, 0, -10};
constexpr Vector3 kForward{0, 0, 1};
} // namespace

TEST(PhysicsPicking, NearestOfStackedCollidersWinsAndEachIsMetAtItsOwnDepth) {
    PhysicsFixture f;
    // Created far first, so that creation order cannot pass for depth order.
    f.box("Far", {0, 0, 3});
    f.box("Mid", {0, 0, 2});
    auto* nearC = f.box("Near", {0, 0, 1});
    auto& p = f.physics();

    RaycastHit2D hit = p.Raycast(kCamera, kForward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "Near");
    EXPECT_FLOAT_EQ(hit.distance, 11.0f);

    std::vector<std::string> order;
    for (auto& h : p.RaycastAll(kCamera, kForward))
        order.push_back(h.collider->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Near", "Mid", "Far"}));

    // Switched off or moved away inside this call: the very next ray already sees it.
    nearC->gameObject().SetActive(false);
    EXPECT_EQ(p.Raycast(kCamera, kForward).collider->name(), "Mid");
    nearC->gameObject().SetActive(true);
    nearC->transform().setPosition({5, 0, 1});
    EXPECT_EQ(p.Raycast(kCamera, kForward).collider->name(), "Mid");

    // Only what lies in front of the origin and within reach counts; the mask filters by layer.
    EXPECT_EQ(p.Raycast({0, 0, 2.5f}, kForward).collider->name(), "Far");
    EXPECT_FALSE(p.Raycast(kCamera, kForward, 11.5f));
    EXPECT_FALSE(p.Raycast(kCamera, kForward, kInfinity, 1 << 8));
    EXPECT_FALSE(p.Raycast(kCamera, {0, 0, -1}));

    // A slanted ray crosses each plane at another point: at z=1 it is at x=1.1, at z=3 at x=1.3.
    f.box("SlantFar", {1.3f, 0, 3}, {0.1f, 0.1f});
    f.box("SlantNearMiss", {1.3f, 0, 1}, {0.1f, 0.1f});
    hit = p.Raycast(kCamera, Vector3{0.1f, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "SlantFar");
    EXPECT_NEAR(hit.point.x, 1.3f, 1e-5f);
}

TEST(PhysicsPicking, DecorationInFrontBlocksTheInteractableBehind) {
    PhysicsFixture f;
    auto* piece = f.box("Piece", {0, 0, 0}, {2, 2});
    piece->gameObject().AddComponent<Interactable>();
    auto* deco = f.box("Cloud", {0.5f, 0, -1}, {1, 1}, /*trigger=*/true);
    deco->gameObject().setLayer(9);

    RaycastHit2D hit = f.physics().Raycast(kCamera, kForward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "Cloud"); // triggers are hit too
    EXPECT_EQ(hit.collider->GetComponent<Interactable>(), nullptr);

    // Beside the decoration the piece is found.
    hit = f.physics().Raycast({-0.7f, 0, -10}, kForward);
    ASSERT_TRUE(hit);
    EXPECT_NE(hit.collider->GetComponent<Interactable>(), nullptr);

    // A hit kept across frames reads as nothing once its collider is gone.
    RaycastHit2D kept = f.physics().Raycast(kCamera, kForward);
    f->world().Destroy(&deco->gameObject());
    f.step();
    EXPECT_FALSE(kept);
    EXPECT_EQ(f.physics().Raycast(kCamera, kForward).collider->name(), "Piece");
}

TEST(PhysicsOverlap, CircleReturnsCreationOrderAndSeesChangesMadeInTheSameCall) {
    PhysicsFixture f;
    std::vector<BoxCollider2D*> keys;
    // Laid out right to left, so that no spatial order matches creation order.
    for (int i = 0; i < 5; ++i) {
        keys.push_back(f.box("Key" + std::to_string(i), {0.4f - 0.2f * i, 0.05f * (i % 2), 0}, {0.1f, 0.1f}));
        keys.back()->gameObject().setLayer(8);
    }
    f.box("OtherLayer", {0, 0, 0}, {0.1f, 0.1f});
    auto& p = f.physics();
    const int keyMask = 1 << 8;

    EXPECT_EQ(names(p.OverlapCircleAll({0, 0}, 1, keyMask)),
              (std::vector<std::string>{"Key0", "Key1", "Key2", "Key3", "Key4"}));
    EXPECT_EQ(p.OverlapCircleAll({0, 0}, 1).size(), 6u);

    // The neighbour lookup: switch the asking collider off, query, switch it back on.
    keys[2]->setEnabled(false);
    EXPECT_EQ(names(p.OverlapCircleAll({0, 0}, 1, keyMask)),
              (std::vector<std::string>{"Key0", "Key1", "Key3", "Key4"}));
    keys[3]->transform().setPosition({10, 0, 0});
    keys[2]->setEnabled(true);
    EXPECT_EQ(names(p.OverlapCircleAll({0, 0}, 1, keyMask)),
              (std::vector<std::string>{"Key0", "Key1", "Key2", "Key4"}));

    // Edge of the circle: a box whose edge lies 0.05 beyond the radius is out, one inside it is in.
    EXPECT_EQ(names(p.OverlapCircleAll({0.4f, 0}, 0.1f, keyMask)), (std::vector<std::string>{"Key0"}));
    EXPECT_TRUE(p.OverlapCircleAll({0.4f, 0.2f}, 0.1f, keyMask).empty());
    EXPECT_EQ(p.OverlapPoint({0.4f, 0.04f}, keyMask), keys[0]);
    EXPECT_EQ(p.OverlapPoint({0.4f, 0.06f}, keyMask), nullptr);
}

TEST(PhysicsOverlap, ShapesFollowParentsScaleRotationAndOffset) {
    PhysicsFixture f;
    auto& p = f.physics();
    SceneObject* parent = f.object("Board", {0, 0, 0});
    SceneObject* child = f.object("Piece", {2, 0, 0}, &parent->transform());
    auto* c = child->AddComponent<BoxCollider2D>();
    c->size = {1, 0.2f};
    c->offset = {0.5f, 0};

    EXPECT_EQ(p.OverlapPoint({2.9f, 0}), c);
    parent->transform().setEulerAngles({0, 0, 90}); // the child now lies at (0, 2), its bar pointing up
    EXPECT_EQ(p.OverlapPoint({2.9f, 0}), nullptr);
    EXPECT_EQ(p.OverlapPoint({0, 2.9f}), c);
    parent->transform().setLocalScale({2, 2, 1}); // child at (0, 4), bar 2 long from the offset of 1
    EXPECT_EQ(p.OverlapPoint({0, 5.9f}), c);
    EXPECT_EQ(p.OverlapPoint({0.15f, 5.5f}), c);
    EXPECT_EQ(p.OverlapPoint({0.25f, 5.5f}), nullptr);
    // Scaled to nothing (an appearing animation starts there) it simply has no shape.
    parent->transform().setLocalScale({0, 0, 1});
    EXPECT_EQ(p.OverlapPoint({0, 0}), nullptr);
    parent->transform().setLocalScale({1, 1, 1});
    EXPECT_EQ(p.OverlapPoint({0, 2.9f}), c);
}

TEST(PhysicsOverlap, ConcavePolygonsAreSplitAndCrossingOutlinesRefused) {
    PhysicsFixture f;
    auto* l = f.object("L", {0, 0, 0})->AddComponent<PolygonCollider2D>();
    // An L of ten corners: too many for one piece and concave at (1, 1).
    l->points = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {1, 3}, {0, 3}, {0, 1.5f}};
    auto& p = f.physics();
    EXPECT_EQ(p.OverlapPoint({2.5f, 0.5f}), l);
    EXPECT_EQ(p.OverlapPoint({0.5f, 2.5f}), l);
    EXPECT_EQ(p.OverlapPoint({0.5f, 0.5f}), l);
    EXPECT_EQ(p.OverlapPoint({2, 2}), nullptr);

    auto* bow = f.object("Bow", {10, 0, 0})->AddComponent<PolygonCollider2D>();
    bow->points = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    EXPECT_EQ(p.OverlapPoint({10.1f, 0.5f}), nullptr);
    EXPECT_TRUE(f->log().contains("PolygonCollider2D on Bow: the outline crosses itself"));
}

TEST(PhysicsOverlap, PlaneRayHitsFirstAlongAndZeroDirectionIsAPointQuery) {
    PhysicsFixture f;
    f.box("Wall", {3, 0, 0}, {1, 4});
    f.box("Farther", {6, 0, 0}, {1, 4});
    auto& p = f.physics();
    RaycastHit2D hit = p.Raycast2D({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "Wall");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_FALSE(p.Raycast2D({0, 0}, {1, 0}, 2.0f));
    EXPECT_EQ(p.Raycast2D({6.2f, 1}, {0, 0}).collider->name(), "Farther");
    EXPECT_FALSE(p.Raycast2D({4.5f, 1}, {0, 0}));
}
