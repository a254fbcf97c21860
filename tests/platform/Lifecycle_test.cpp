#include "support/EngineFixture.h"
#include "support/TestComponents.h"

#include "platform/data/Layers.h"
#include "platform/scene/Ref.h"

#include <gtest/gtest.h>

using namespace engine;
using velun::test::EngineFixture;
using velun::test::Recorder;
using velun::test::trace;

namespace {

// A component that leaves marks from a routine, a delayed call and an end-of-frame wait, so one frame's
// order shows in the trace.
class FrameProbe : public Recorder {
public:
    void Start() override {
        Recorder::Start();
        StartCoroutine(Body());
        Invoke("Ping", 0.0f);
    }
    Routine Body() {
        for (;;) {
            co_await NextFrame{};
            note("Routine");
            co_await WaitForEndOfFrame{};
            note("EndOfFrame");
        }
    }
};

std::vector<std::string> take() {
    auto t = trace();
    trace().clear();
    return t;
}

} // namespace

TEST(Lifecycle, FrameOrderStepByStep) {
    EngineFixture f;
    trace().clear();
    SceneObject* o = f->world().CreateObject("P");
    o->AddComponent<FrameProbe>();
    // The creation steps run inside AddComponent.
    EXPECT_EQ(take(), (std::vector<std::string>{"P:Awake", "P:OnEnable"}));

    // Frame 1: the fixed step comes before start steps, so a new component first steps in Start; the
    // delayed call (due now) runs after Update; the routine started inside Start waits for the next frame.
    f.step();
    EXPECT_EQ(take(), (std::vector<std::string>{"P:Start", "P:Update", "P:Ping", "P:LateUpdate"}));

    // Frame 2: 0.0133 s left over plus 1/30 s make two fixed steps; then per-frame, routine, late, and the
    // end-of-frame wait.
    f.step();
    EXPECT_EQ(take(), (std::vector<std::string>{"P:FixedUpdate", "P:FixedUpdate", "P:Update", "P:Routine",
                                                "P:LateUpdate", "P:EndOfFrame"}));

    // Destroy is deferred to the end of the frame: the object still steps this frame.
    f->world().Destroy(o);
    Ref<SceneObject> ref(o);
    EXPECT_TRUE(ref);
    f.step();
    auto t = take();
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[t.size() - 2], "P:OnDisable");
    EXPECT_EQ(t.back(), "P:OnDestroy");
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, ActivationAndEnableSteps) {
    EngineFixture f;
    trace().clear();
    SceneObject* parent = f->world().CreateObject("Parent", nullptr, false);
    SceneObject* child = f->world().CreateObject("Child", &parent->transform());
    child->AddComponent<Recorder>();
    // Under an inactive parent nothing wakes up.
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"Child:Awake", "Child:OnEnable"}));
    auto* rec = child->GetComponent<Recorder>();
    rec->setEnabled(false);
    rec->setEnabled(true);
    parent->SetActive(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"Child:OnDisable", "Child:OnEnable", "Child:OnDisable"}));
    // A disabled component on an inactive object gets no Start when stepped.
    f.step(2);
    EXPECT_TRUE(take().empty());
}

TEST(Lifecycle, GetComponentFindsByBaseClassAndRemoveIsDeferred) {
    EngineFixture f;
    SceneObject* o = f->world().CreateObject("O");
    auto* fields = o->AddComponent<velun::test::Fields>();
    EXPECT_EQ(o->GetComponent<Component>(), fields);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    Ref<velun::test::Fields> ref(fields);
    f->world().Destroy(fields);
    EXPECT_EQ(o->GetComponent<velun::test::Fields>(), nullptr); // gone for lookups at once
    EXPECT_TRUE(ref);                                           // alive until the end of the frame
    f.step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(o->components().empty());
}

TEST(Lifecycle, ReparentKeepsWorldPose) {
    EngineFixture f;
    SceneObject* a = f->world().CreateObject("A");
    SceneObject* b = f->world().CreateObject("B");
    a->transform().setLocalPosition({2, 0, 0});
    a->transform().setLocalRotation(Quaternion::Euler(0, 0, 90));
    a->transform().setLocalScale({2, 2, 1});
    b->transform().setPosition({3, 1, 0});
    b->transform().SetParent(&a->transform());
    EXPECT_EQ(b->transform().position(), Vector3(3, 1, 0));
    EXPECT_EQ(b->transform().localPosition(), Vector3(0.5f, -0.5f, 0));
    a->transform().setPosition({0, 0, 0});
    EXPECT_EQ(b->transform().position(), Vector3(1, 1, 0));
    b->transform().SetParent(nullptr, false);
    EXPECT_EQ(b->transform().position(), Vector3(0.5f, -0.5f, 0));
    // A transform can't become its own ancestor.
    a->transform().SetParent(&b->transform());
    b->transform().SetParent(&a->transform());
    EXPECT_EQ(b->transform().parent(), nullptr);
    EXPECT_EQ(f->world().Find("B/A"), a);
}

TEST(Lifecycle, LayersByName) {
    EngineFixture f;
    EXPECT_EQ(f->layers().NameToLayer("Key"), 8);
    EXPECT_EQ(f->layers().GetMask({"Key", "UI"}), (1 << 8) | (1 << 5));
    f->log().clearCaptured();
    EXPECT_EQ(f->layers().GetMask({"NoSuchLayer"}), 0);
    EXPECT_TRUE(f->log().contains("unknown layer \"NoSuchLayer\""));
}
