// The world's per-component passes: execution order, and steps that change the world they are called from.
#include "support/EngineFixture.h"
#include "support/TestComponents.h"

#include "platform/data/Registry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;
using velun::test::EngineFixture;
using velun::test::Recorder;
using velun::test::trace;

namespace {

class Early : public Recorder {};
class Late : public Recorder {};
class LateChild : public Late {}; // registered without an order of its own
class Unregistered : public Late {
public:
    void Update() override { note("OwnUpdate"); }
};

// Only a per-frame step: the other passes skip it.
class UpdateOnly : public Component {
public:
    void Update() override { trace().push_back(name() + ":Update"); }
};

std::vector<std::string> take() {
    auto t = trace();
    trace().clear();
    return t;
}

std::vector<std::string> only(const std::vector<std::string>& t, const std::string& step) {
    std::vector<std::string> out;
    for (auto& s : t)
        if (s.size() > step.size() + 1 && s.compare(s.size() - step.size(), step.size(), step) == 0 &&
            s[s.size() - step.size() - 1] == ':')
            out.push_back(s.substr(0, s.size() - step.size() - 1));
    return out;
}

} // namespace

VELUN_REGISTER_TYPE(Early, Recorder) {
    type.executionOrder(-50);
}
VELUN_REGISTER_TYPE(Late, Recorder) {
    type.executionOrder(20);
}
VELUN_REGISTER_TYPE(LateChild, Late) {}
VELUN_REGISTER_TYPE(UpdateOnly, Component) {}

TEST(WorldPasses, EveryPassRunsByExecutionOrderThenCreation) {
    EngineFixture f;
    World& w = f->world();
    w.CreateObject("late")->AddComponent<Late>();
    w.CreateObject("plain1")->AddComponent<Recorder>();
    w.CreateObject("early1")->AddComponent<Early>();
    w.CreateObject("lateChild")->AddComponent<LateChild>();
    w.CreateObject("plain2")->AddComponent<Recorder>();
    w.CreateObject("early2")->AddComponent<Early>();
    const std::vector<std::string> order{"early1", "early2", "plain1", "plain2", "late", "lateChild"};
    trace().clear();
    f.step(2); // the second frame has fixed steps
    auto t = take();
    for (const char* step : {"Start", "FixedUpdate", "Update", "LateUpdate"}) {
        SCOPED_TRACE(step);
        auto ran = only(t, step);
        ASSERT_GE(ran.size(), order.size());
        ran.resize(order.size()); // the first time the pass ran
        EXPECT_EQ(ran, order);
    }
    // A component added later with a lower order steps first from its first frame on.
    w.CreateObject("early3")->AddComponent<Early>();
    f.step();
    EXPECT_EQ(only(take(), "Update"), (std::vector<std::string>{"early1", "early2", "early3", "plain1",
                                                                "plain2", "late", "lateChild"}));

    std::vector<std::string> quits;
    w.setPassObserver([&](World::Pass p, const Component& c) {
        if (p == World::Pass::ApplicationQuit) quits.push_back(c.name());
    });
    f->quit();
    EXPECT_EQ(quits, (std::vector<std::string>{"early1", "early2", "early3", "plain1", "plain2", "late",
                                               "lateChild"}));
}

TEST(WorldPasses, APassCallsOnlyTheStepsAClassDeclares) {
    EngineFixture f;
    f->world().CreateObject("u")->AddComponent<UpdateOnly>();
    f->world().CreateObject("own")->AddComponent<Unregistered>(); // a subclass the registry does not know
    std::vector<std::string> seen;
    f->world().setPassObserver([&](World::Pass p, const Component& c) {
        seen.push_back(c.name() + (p == World::Pass::Update ? ":U" : ":other"));
    });
    trace().clear();
    f.step();
    f->world().setPassObserver(nullptr);
    EXPECT_EQ(only(take(), "OwnUpdate"), (std::vector<std::string>{"own"}));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "u:U"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "u:other"), 0);
    EXPECT_GT(std::count(seen.begin(), seen.end(), "own:other"), 0);
}

namespace {

// Its destroy step adds a component to its own dying object, creates a child under it and a new root.
class Reviver : public Recorder {
public:
    void OnDestroy() override {
        Recorder::OnDestroy();
        for (int i = 0; i < 8; ++i)
            gameObject().AddComponent<Recorder>()->label = "added";
        SceneObject* child = world().CreateObject("lateChild", &transform());
        child->AddComponent<Recorder>();
        world().CreateObject("survivor")->AddComponent<Recorder>();
    }
};

// Its quit step creates many objects, enough to move every list the world keeps.
class Builder : public Recorder {
public:
    void OnApplicationQuit() override {
        note("Quit");
        for (int i = 0; i < 3000; ++i)
            world().CreateObject("built")->AddComponent<Recorder>();
    }
};

// Each frame it destroys a target at once, from inside the per-frame pass.
class Killer : public Recorder {
public:
    Ref<SceneObject> target;
    void Update() override {
        Recorder::Update();
        if (SceneObject* o = target.get()) world().DestroyImmediate(o);
    }
};

// Its creation step destroys its own object at once.
class SelfDestruct : public Recorder {
public:
    void Awake() override {
        Recorder::Awake();
        world().DestroyImmediate(&gameObject());
    }
};

} // namespace

TEST(WorldPasses, DestroyStepsMayAddComponentsAndCreateObjects) {
    EngineFixture f;
    World& w = f->world();
    SceneObject* o = w.CreateObject("dying");
    o->AddComponent<Reviver>();
    Ref<SceneObject> ref(o);
    trace().clear();
    w.Destroy(o);
    f.step();
    EXPECT_FALSE(ref);
    auto t = take();
    // What joined the dying object never woke and went with it; the new root stays.
    EXPECT_EQ(std::count(t.begin(), t.end(), "added:Awake"), 0);
    EXPECT_EQ(std::count(t.begin(), t.end(), "lateChild:Awake"), 0);
    EXPECT_EQ(std::count(t.begin(), t.end(), "survivor:Awake"), 1);
    EXPECT_EQ(w.objectCount(), 1u);
    EXPECT_EQ(w.roots().size(), 1u);
    EXPECT_EQ(w.roots()[0]->name(), "survivor");
    EXPECT_EQ(f->handles().liveCount(), 2u); // the survivor and its component
}

TEST(WorldPasses, QuitStepsMayCreateObjects) {
    EngineFixture f;
    f->world().CreateObject("builder")->AddComponent<Builder>();
    f->world().CreateObject("after")->AddComponent<Builder>();
    trace().clear();
    f->quit();
    auto t = take();
    EXPECT_EQ(only(t, "Quit"), (std::vector<std::string>{"builder", "after"}));
    EXPECT_EQ(f->world().objectCount(), 6002u);
}

TEST(WorldPasses, ImmediateDestroysInsideStepsAreSafe) {
    EngineFixture f;
    World& w = f->world();
    // A per-frame step destroys objects later and earlier in the same pass.
    SceneObject* before = w.CreateObject("before");
    before->AddComponent<Recorder>();
    SceneObject* killerObj = w.CreateObject("killer");
    auto* killer = killerObj->AddComponent<Killer>();
    SceneObject* victim = w.CreateObject("victim");
    victim->AddComponent<Recorder>();
    w.CreateObject("victimChild", &victim->transform())->AddComponent<Recorder>();
    w.CreateObject("after")->AddComponent<Recorder>();
    killer->target = victim;
    f.step();
    trace().clear();
    f.step();
    EXPECT_EQ(only(take(), "Update"), (std::vector<std::string>{"before", "killer", "after"}));
    killer->target = before; // it has stepped by then
    f.step();
    EXPECT_EQ(only(take(), "Update"), (std::vector<std::string>{"before", "killer", "after"}));
    f.step();
    EXPECT_EQ(only(take(), "Update"), (std::vector<std::string>{"killer", "after"}));

    // A creation step that destroys its own object ends inside AddComponent.
    SceneObject* self = w.CreateObject("self");
    Ref<SceneObject> selfRef(self);
    self->AddComponent<SelfDestruct>();
    EXPECT_FALSE(selfRef);
    f.step();
    EXPECT_EQ(w.objectCount(), 2u);
}

namespace {

class Thrower : public Recorder {
public:
    int after = 0;
    enum class When { AtOnce, NextFrame, InItsWait };
    Routine Throw(When when) {
        if (when == When::NextFrame) co_await NextFrame{};
        if (when == When::InItsWait)
            co_await WaitUntil{[]() -> bool { throw std::runtime_error("the bell is cracked"); }};
        throw std::runtime_error("the bell is cracked");
    }
    Routine Count() {
        for (;;) {
            co_await NextFrame{};
            ++after;
        }
    }
};

} // namespace

TEST(WorldPasses, ARoutineThatThrowsIsLoggedWithItsObjectAndStops) {
    for (auto when : {Thrower::When::AtOnce, Thrower::When::NextFrame, Thrower::When::InItsWait}) {
        SCOPED_TRACE(static_cast<int>(when));
        EngineFixture f;
        auto* t = f->world().CreateObject("Bell")->AddComponent<Thrower>();
        Routine counting = t->StartCoroutine(t->Count());
        Routine r = t->StartCoroutine(t->Throw(when));
        f.step(3);
        EXPECT_TRUE(r.done());
        EXPECT_EQ(f->log().count("routine of Bell stopped: the bell is cracked"), 1u);
        EXPECT_EQ(t->after, 3); // its other routine and the frame went on
    }
}

namespace {

class Waiter : public Recorder {
public:
    std::vector<long long> real, scaled, frames;
    Routine Real() {
        co_await WaitForSecondsRealtime{0.5f};
        real.push_back(engine().time().frameCount());
    }
    Routine Scaled() {
        co_await WaitForSeconds{0.5f};
        scaled.push_back(engine().time().frameCount());
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame{};
            frames.push_back(engine().time().frameCount());
        }
    }
};

} // namespace

TEST(WorldPasses, AtTimeScaleZeroRealTimeWaitsAndFrameWaitsGoOn) {
    EngineFixture f;
    f->time().setTimeScale(0);
    auto* w = f->world().CreateObject("W")->AddComponent<Waiter>();
    w->StartCoroutine(w->Real());
    w->StartCoroutine(w->Scaled());
    w->StartCoroutine(w->Frames());
    w->Invoke("Ping", 0.1f);
    trace().clear();
    f.step(20);
    EXPECT_EQ(w->real, (std::vector<long long>{15}));
    EXPECT_EQ(w->frames, (std::vector<long long>{1, 2, 3}));
    EXPECT_TRUE(w->scaled.empty());
    EXPECT_TRUE(only(take(), "Ping").empty());
    f->time().setTimeScale(1);
    f.step(15);
    EXPECT_EQ(w->scaled, (std::vector<long long>{35}));
}
