// Finding components by class, interfaces included: the remembered answer for one concrete class never
// leaks into another's, and a class reached through a second base comes back at its own address.
#include "support/EngineFixture.h"

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace engine;

namespace {

struct Listener {
    virtual ~Listener() = default;
    virtual int heard() const = 0;
    int padding[3] = {}; // the Listener part does not start where the component does
};
class Ear : public Component, public Listener {
public:
    int heard() const override { return 7; }
};
class Deaf : public Component {};
class Rock : public Deaf {};

TEST(ComponentLookup, FindsByClassAndInterfaceAtTheRightAddressForEachConcreteClass) {
    velun::test::EngineFixture f;
    SceneObject* o = f->world().CreateObject("Thing");
    auto* rock = o->AddComponent<Rock>();
    auto* ear = o->AddComponent<Ear>();
    for (int round = 0; round < 2; ++round) { // the second round reads the remembered answers
        EXPECT_EQ(o->GetComponent<Deaf>(), rock);
        EXPECT_EQ(o->GetComponent<Rock>(), rock);
        EXPECT_EQ(o->GetComponent<Component>(), rock);
        Listener* l = o->GetComponent<Listener>();
        ASSERT_EQ(l, static_cast<Listener*>(ear));
        EXPECT_EQ(l->heard(), 7);
        EXPECT_EQ(o->GetComponent<Ear>(), ear);
        std::vector<Listener*> all;
        o->GetComponents(all);
        EXPECT_EQ(all.size(), 1u);
    }
    // Another thread keeps answers of its own and finds the same.
    Listener* fromThread = nullptr;
    std::thread([&] { fromThread = o->GetComponent<Listener>(); }).join();
    EXPECT_EQ(fromThread, static_cast<Listener*>(ear));
    f->world().Destroy(ear);
    EXPECT_EQ(o->GetComponent<Listener>(), nullptr) << "a component being destroyed is not found";
}

} // namespace
