// The virtual-camera brain: the main camera sits on the active virtual camera of highest priority (ties:
// the one activated last), cuts or blends when that changes, and follows targets.
#include "SceneRenderFixture.h"

#include "platform/data/Registry.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"

#include <gtest/gtest.h>

using namespace engine;
using velun::test::addCamera;
using velun::test::renderEngine;

namespace {

VirtualCamera* addVcam(Engine& e, const std::string& name, Vector3 pos, int priority, float size = 5,
                       bool active = true) {
    SceneObject* o = e.world().CreateObject(name, nullptr, active);
    o->transform().setPosition(pos);
    auto* v = o->AddComponent<VirtualCamera>();
    v->priority = priority;
    v->orthographicSize = size;
    v->blendTime = 0;
    return v;
}

struct BrainTest : ::testing::Test {
    std::unique_ptr<velun::test::EngineFixture> f = renderEngine(EngineRender::None);
    Engine& e = **f;
    Camera* cam = addCamera(e, "Main Camera", {0, 0, -10}, 5);
    Vector3 camPos() const { return cam->transform().position(); }
};

} // namespace

TEST_F(BrainTest, FollowsPriorityChangesAndActivation) {
    VirtualCamera* a = addVcam(e, "A", {1, 0, -10}, 10, 3);
    VirtualCamera* b = addVcam(e, "B", {2, 0, -10}, 5, 4);
    VirtualCamera* c = addVcam(e, "C", {3, 0, -10}, 10, 6, false);
    f->step();
    EXPECT_EQ(camPos(), Vector3(1, 0, -10));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3);
    EXPECT_TRUE(a->isLive());

    b->priority = 30; // as a timeline or a stage script raises it
    f->step();
    EXPECT_EQ(camPos(), Vector3(2, 0, -10));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 4);
    EXPECT_EQ(e.renderer().brain().liveCamera(), b);

    b->priority = 5;
    c->gameObject().SetActive(true); // equal priority to A: the later activation wins
    f->step();
    EXPECT_EQ(camPos(), Vector3(3, 0, -10));
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true); // re-activated: now A is the later one
    f->step();
    EXPECT_EQ(camPos(), Vector3(1, 0, -10));

    a->setEnabled(false);
    c->gameObject().SetActive(false);
    f->step();
    EXPECT_EQ(camPos(), Vector3(2, 0, -10)); // only B is left
    b->gameObject().SetActive(false);
    f->step();
    EXPECT_EQ(e.renderer().brain().liveCamera(), nullptr);
    EXPECT_EQ(camPos(), Vector3(2, 0, -10)); // nothing live: the camera stays where it was
}

TEST_F(BrainTest, PriorityIsAnAnimatableField) {
    const TypeInfo* t = e.registry().find("VirtualCamera");
    ASSERT_NE(t, nullptr);
    const FieldInfo* p = t->findField("priority");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->valueCount, 1);
    VirtualCamera* a = addVcam(e, "A", {1, 0, -10}, 10);
    VirtualCamera* b = addVcam(e, "B", {2, 0, -10}, 10);
    f->step();
    EXPECT_TRUE(b->isLive());
    float v = 100;
    p->setValues(*a, &v);
    f->step();
    EXPECT_TRUE(a->isLive());
}

TEST_F(BrainTest, BlendsFromWhereTheCameraWasThenArrives) {
    e.renderer().brain().setDefaultBlendTime(1.0f);
    VirtualCamera* a = addVcam(e, "A", {0, 0, -10}, 10, 2);
    VirtualCamera* b = addVcam(e, "B", {10, 0, -10}, 5, 6);
    a->blendTime = -1; // the brain's default
    b->blendTime = -1;
    f->step();
    EXPECT_EQ(camPos(), Vector3(0, 0, -10)); // the first shot cuts
    b->priority = 20;
    f->step(15); // half of the blend (15 frames of 1/30 s): an eased blend is at its midpoint
    EXPECT_TRUE(e.renderer().brain().isBlending());
    EXPECT_NEAR(camPos().x, 5, 1e-3f);
    EXPECT_NEAR(cam->orthographicSize, 4, 1e-3f);
    f->step(15);
    EXPECT_EQ(camPos(), Vector3(10, 0, -10));
    EXPECT_FALSE(e.renderer().brain().isBlending());

    // A blend interrupted half-way blends on from the point reached.
    a->priority = 30;
    f->step(15);
    float reached = camPos().x;
    EXPECT_NEAR(reached, 5, 1e-3f);
    b->priority = 40;
    f->step();
    EXPECT_GT(camPos().x, reached - 0.5f);
    EXPECT_LT(camPos().x, reached + 0.5f);
    f->step(30);
    EXPECT_EQ(camPos(), Vector3(10, 0, -10));

    // blendTime 0 cuts.
    a->blendTime = 0;
    a->priority = 50;
    f->step();
    EXPECT_EQ(camPos(), Vector3(0, 0, -10));
}

TEST_F(BrainTest, FollowKeepsTheCameraDistanceAndAddsTheOffset) {
    SceneObject* target = e.world().CreateObject("Window");
    target->transform().setPosition({4, 2, 0});
    VirtualCamera* v = addVcam(e, "Zoom", {0, 0, -7}, 30, 2);
    v->follow = target;
    v->followOffset = {0.5f, -1};
    f->step();
    EXPECT_EQ(v->transform().position(), Vector3(4.5f, 1, -7));
    EXPECT_EQ(camPos(), Vector3(4.5f, 1, -7));
    target->transform().setPosition({-2, 0, 3});
    f->step();
    EXPECT_EQ(camPos(), Vector3(-1.5f, -1, -7));

    // With damping the camera closes most of the gap over that time.
    v->followDamping = 0.5f;
    target->transform().setPosition({8, -1, 0});
    f->step();
    EXPECT_GT(camPos().x, -1.5f);
    EXPECT_LT(camPos().x, 8.5f);
    f->step(60);
    EXPECT_NEAR(camPos().x, 8.5f, 1e-2f);

    e.world().Destroy(target); // a lost target leaves the camera where it is
    f->step(2);
    EXPECT_NEAR(camPos().x, 8.5f, 1e-2f);
}

TEST_F(BrainTest, AShotGrowsUntilItsDeclaredAreaFitsTheScreenShape) {
    VirtualCamera* v = addVcam(e, "Fit", {1, 2, -10}, 10, 3);
    v->fitSize = {12, 6};
    v->portraitFitSize = {5, 8};
    v->portraitOffset = {0, 1.5f};
    struct Case {
        float aspect;
        float size;
        Vector3 centre;
    } cases[] = {
        {16.0f / 9, 12 / (2 * 16.0f / 9), {1, 2, -10}}, // the width decides
        {3, 3, {1, 2, -10}}, // wide enough: the height, and never below the own size
        {4.0f / 3, 4.5f, {1, 2, -10}},
        {1, 6, {1, 2, -10}},        // square counts as wide
        {0.5f, 5, {1, 3.5f, -10}},  // tall: the portrait area, moved up
        {0.75f, 4, {1, 3.5f, -10}}, // tall, but the portrait height decides
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(v->shotSize(c.aspect), c.size) << c.aspect;
        EXPECT_EQ(v->shotPosition(c.aspect), c.centre) << c.aspect;
    }
    // Without a portrait area a tall screen fits the one area; without any the own size stays.
    v->portraitFitSize = {};
    EXPECT_FLOAT_EQ(v->shotSize(0.5f), 12);
    EXPECT_EQ(v->shotPosition(0.5f), Vector3(1, 2, -10));
    v->fitSize = {};
    EXPECT_FLOAT_EQ(v->shotSize(0.5f), 3);
    // The brain puts the main camera there (1280 x 720 here).
    v->fitSize = {12, 6};
    e.step();
    EXPECT_FLOAT_EQ(cam->orthographicSize, v->shotSize(cam->aspect()));
}
