// The frame does not depend on how a scene was reached: the long-lived managers step before the stage
// whether the scene was opened directly (its stage clones the managers) or reached through a switch.
#include "support/EngineFixture.h"

#include "platform/data/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string pathOf(const engine::SceneObject& o) {
    std::string p = o.name();
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
        p = t->gameObject().name() + "/" + p;
    return p;
}

// Which component ran which per-frame step, in order, over a number of frames.
std::vector<std::string> traceFrames(engine::Engine& e, int frames) {
    std::vector<std::string> out;
    e.world().setPassObserver([&](engine::World::Pass pass, const engine::Component& c) {
        if (pass == engine::World::Pass::Start) return; // the managers started in the first scene
        static const char* names[] = {"Start", "FixedUpdate", "Update", "LateUpdate", "Quit"};
        const engine::TypeInfo* t = c.typeInfo();
        out.push_back(std::string(names[static_cast<int>(pass)]) + " " + pathOf(c.gameObject()) + "#" +
                      (t ? t->name : "?"));
    });
    for (int i = 0; i < frames; ++i) {
        out.push_back("frame");
        e.step();
    }
    e.world().setPassObserver(nullptr);
    return out;
}

struct Game : velun::test::EngineFixture {
    Game() : velun::test::EngineFixture(std::string(VELUN_TEST_DATA) + "/../assets") {}
};

} // namespace

TEST(FrameOrder, ASceneOpenedDirectlyStepsAsWhenReachedThroughASwitch) {
    const std::string scene = "6_NonInfinityLighthouse";
    // One engine at a time: the managers' singletons are process-wide.
    std::vector<std::string> opened, reached;
    {
        Game direct;
        ASSERT_TRUE(direct->scenes().LoadSceneNow(scene));
        opened = traceFrames(*direct, 12);
    }
    {
        Game story;
        ASSERT_TRUE(story->scenes().LoadSceneNow("4_LighthouseShines"));
        story.step(3);
        story->scenes().LoadScene(scene);
        story.step(); // the switch happens at the end of this frame
        ASSERT_EQ(story->scenes().activeSceneName(), scene);
        reached = traceFrames(*story, 12);
    }
    EXPECT_EQ(opened, reached);
    // The input controller is the first to step in each frame.
    auto firstUpdate = std::find_if(opened.begin(), opened.end(),
                                    [](const std::string& s) { return s.rfind("Update ", 0) == 0; });
    ASSERT_NE(firstUpdate, opened.end());
    EXPECT_EQ(*firstUpdate, "Update GameManager#InputController");
}
