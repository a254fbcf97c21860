#include "PhysicsFixture.h"

#include "platform/data/SceneManager.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace engine;
using namespace velun::test;

namespace {

struct Rope {
    Rigidbody2D* hook = nullptr;
    std::vector<Rigidbody2D*> links;
};

// A hook with `count` links of 0.5 hanging below it, each pinned to the one above at its top end.
Rope makeRope(PhysicsFixture& f, int count) {
    Rope rope;
    SceneObject* hook = f.object("Hook", {0, 5, 0});
    rope.hook = hook->AddComponent<Rigidbody2D>();
    rope.hook->bodyType = RigidbodyType2D::Kinematic;
    Rigidbody2D* previous = rope.hook;
    for (int i = 0; i < count; ++i) {
        auto* c = f.box("Link" + std::to_string(i), {0, 5 - 0.5f * (i + 0.5f), 0}, {0.1f, 0.5f});
        c->gameObject().setTag("Link");
        auto* rb = PhysicsFixture::body(c, RigidbodyType2D::Dynamic);
        rb->mass = 0.2f;
        auto* joint = c->gameObject().AddComponent<HingeJoint2D>();
        joint->connectedBody = previous;
        joint->anchor = {0, 0.25f};
        rope.links.push_back(rb);
        previous = rb;
    }
    return rope;
}

float distanceToHook(const Rope& r, int i) {
    return (r.links[i]->transform().position() - r.hook->transform().position()).magnitude();
}

} // namespace

TEST(PhysicsJoints, HingedRopeHangsAndItsLowerPartFallsWhenALinkIsCut) {
    PhysicsFixture f;
    Rope rope = makeRope(f, 10);
    rope.links.back()->velocity = {3, 0}; // a swing, so that the joints have work to do
    f.step(90);
    EXPECT_EQ(f.physics().jointCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_LE(distanceToHook(rope, i), 0.5f * (i + 0.5f) + 0.05f) << "link " << i;
    EXPECT_LT(rope.links.back()->transform().position().y, 1.0f); // hanging, not folded up

    float lowBefore = rope.links[9]->transform().position().y;
    f->world().Destroy(&rope.links[4]->gameObject());
    f.step(30);
    // The links below the cut lose their hold (a joint whose body is gone does not pin to the world).
    EXPECT_EQ(f.physics().jointCount(), 8);
    EXPECT_LT(rope.links[9]->transform().position().y, lowBefore - 3.0f);
    EXPECT_LT(rope.links[5]->transform().position().y, 5 - 0.5f * 5.5f - 2.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_LE(distanceToHook(rope, i), 0.5f * (i + 0.5f) + 0.05f) << "link " << i;
}

TEST(PhysicsJoints, JointMadeAtRunTimeWithAFixedConnectedAnchor) {
    PhysicsFixture f;
    Rope rope = makeRope(f, 3);
    auto* weight = f.circle("Weight", {2, 0, 0}, 0.3f);
    auto* rb = PhysicsFixture::body(weight, RigidbodyType2D::Dynamic);
    f.step();
    // The weight hangs 0.6 below the last link's origin, however far it starts.
    auto* joint = weight->gameObject().AddComponent<HingeJoint2D>();
    joint->autoConfigureConnectedAnchor = false;
    joint->connectedBody = rope.links.back();
    joint->anchor = {0, 0};
    joint->connectedAnchor = {0, -0.6f};
    f.step(120);
    EXPECT_TRUE(joint->isBuilt());
    Vector3 below = rope.links.back()->transform().TransformPoint({0, -0.6f, 0});
    EXPECT_LT((rb->transform().position() - below).magnitude(), 0.05f);

    joint->setEnabled(false);
    EXPECT_FALSE(joint->isBuilt());
    float y = rb->transform().position().y;
    f.step(15);
    EXPECT_LT(rb->transform().position().y, y - 0.5f);
}

TEST(PhysicsBodies, KinematicMovesConstraintsAndBodyTypeChanges) {
    PhysicsFixture f;
    auto& p = f.physics();
    p.setGravity({0, -10});

    // MovePosition reaches its target at the end of the next fixed step.
    auto* lift = f.box("Lift", {0, 0, 0});
    auto* liftRb = PhysicsFixture::body(lift, RigidbodyType2D::Kinematic);
    liftRb->MovePosition({1, 2});
    liftRb->MoveRotation(30);
    p.syncTransforms();
    p.simulate(0.02f);
    EXPECT_NEAR(lift->transform().position().x, 1, 1e-5f);
    EXPECT_NEAR(lift->transform().position().y, 2, 1e-5f);
    EXPECT_NEAR(liftRb->rotation(), 30, 1e-3f);

    // Frozen axes hold against gravity and velocity.
    auto* slider = f.box("Slider", {5, 0, 0}, {0.5f, 0.5f});
    auto* sliderRb = PhysicsFixture::body(slider, RigidbodyType2D::Dynamic);
    sliderRb->constraints = RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation;
    sliderRb->velocity = {4, 0};
    sliderRb->angularVelocity = 90;
    f.step(15);
    EXPECT_NEAR(slider->transform().position().x, 5, 1e-3f);
    EXPECT_LT(slider->transform().position().y, -1.0f);
    EXPECT_NEAR(slider->transform().eulerAngles().z, 0, 1e-3f);

    // Static at run time: it stops where it is; dynamic again: it falls on.
    sliderRb->bodyType = RigidbodyType2D::Static;
    f.step();
    float y = slider->transform().position().y;
    f.step(10);
    EXPECT_EQ(slider->transform().position().y, y);
    sliderRb->bodyType = RigidbodyType2D::Dynamic;
    f.step(10);
    EXPECT_LT(slider->transform().position().y, y - 0.2f);

    // A dynamic body moved by its transform jumps there and goes on from there.
    slider->transform().setPosition({5, 20, 0});
    f.step();
    EXPECT_GT(slider->transform().position().y, 19.0f);
    EXPECT_NEAR(slider->transform().position().x, 5, 1e-3f);
}

namespace {

// A hash of every object's pose and every body's velocity, bit for bit.
uint64_t stateHash(Engine& e) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    std::vector<Transform*> stack;
    for (SceneObject* r : e.world().roots())
        stack.push_back(&r->transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        mix(t->gameObject().name().data(), t->gameObject().name().size());
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        float v[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        mix(v, sizeof v);
        if (auto* rb = t->gameObject().GetComponent<Rigidbody2D>()) {
            float w[3] = {rb->velocity.x, rb->velocity.y, rb->angularVelocity};
            mix(w, sizeof w);
        }
        for (Transform* c : t->children())
            stack.push_back(c);
    }
    return h;
}

uint64_t runPlayground(int frames) {
    PhysicsFixture f(std::string(VELUN_TEST_DATA) + "/fixtures/physics");
    EXPECT_TRUE(f->scenes().LoadSceneNow("PhysicsPlayground"));
    f.step(frames);
    return stateHash(*f);
}

} // namespace

TEST(PhysicsDeterminism, SameSceneSameStateBitForBit) {
    // The scene carries bodies, joints and an animator; a change to any of them moves the golden value.
    const uint64_t first = runPlayground(600);
    EXPECT_EQ(first, runPlayground(600));
    constexpr uint64_t kGolden = 9391981038755375685ull;
    EXPECT_EQ(first, kGolden) << "state hash " << first;
}
