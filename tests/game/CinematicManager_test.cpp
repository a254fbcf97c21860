#include "SpineFixture.h"
#include "core/CinematicManager.h"
#include "core/EventManager.h"
#include "input/InputController.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Cinema : spine_test::Spine {
    Cinema() {
        EXPECT_TRUE(engine->scenes().LoadSceneNow("Touch"));
        manager = CinematicManager::Instance.get();
        ten = engine->world().Find("Director")->GetComponent<engine::CinematicDirector>();
        three = engine->world().Find("Other")->GetComponent<engine::CinematicDirector>();
        EventManager::StartListening("Director", EventKey_CinematicManager::cmDone,
                                     EventListener([this] { doneFrames.push_back(frame); }));
        EventManager::StartListening("Other", EventKey_CinematicManager::cmDone,
                                     EventListener([this] { otherFrames.push_back(frame); }));
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            step();
        }
    }
    CinematicManager* manager = nullptr;
    engine::CinematicDirector* ten = nullptr;
    engine::CinematicDirector* three = nullptr;
    int frame = 0;
    std::vector<int> doneFrames, otherFrames;
};

// 10 s less 0.02 s less the 0.5 s lead is 9.48 s: the first frame at or past it is frame 285 (9.5 s).
TEST(CinematicManager, ATenSecondCinematicIsDoneOnFrame285) {
    Cinema c;
    ASSERT_NE(c.manager, nullptr);
    ASSERT_NE(c.ten, nullptr);
    ASSERT_DOUBLE_EQ(c.ten->duration(), 10.0);
    c.manager->StartCinematic(c.ten);
    EXPECT_TRUE(c.ten->isPlaying());
    EXPECT_FLOAT_EQ(c.manager->cinematicDuration, 9.98f);
    c.run(60);
    // A second start two seconds in is ignored, and says so.
    c.manager->StartCinematic(c.three);
    EXPECT_FALSE(c.three->isPlaying());
    EXPECT_TRUE(c->log().contains("StartCinematic: Other ignored, Director is still playing"));
    c.run(340);
    EXPECT_EQ(c.doneFrames, std::vector<int>{285});
    EXPECT_TRUE(c.otherFrames.empty());
    EXPECT_FALSE(c.manager->currentDirector);
}

TEST(CinematicManager, ADoneListenerMayStartTheNextCinematic) {
    Cinema c;
    EventManager::StartListening("Director", EventKey_CinematicManager::cmDone,
                                 EventListener([&] { c.manager->StartCinematic(c.three); }));
    c.manager->StartCinematic(c.ten);
    c.run(400);
    ASSERT_EQ(c.doneFrames, std::vector<int>{285});
    // 3 - 0.02 - 0.5 = 2.48 s after frame 285: 75 frames later (2.5 s).
    EXPECT_EQ(c.otherFrames, std::vector<int>{285 + 75});
}

TEST(CinematicManager, AtTimeScaleZeroTheCountdownHolds) {
    Cinema c;
    c.manager->StartCinematic(c.ten);
    InputController::Instance->timeScale = 0;
    c.run(400);
    EXPECT_TRUE(c.doneFrames.empty());
    EXPECT_FLOAT_EQ(c.manager->counter, 1.0f / 30.0f) << "only the frame before the scale took hold counted";
}

TEST(CinematicManager, NoDirectorOrAGoneOneIsIgnored) {
    Cinema c;
    c.manager->StartCinematic(nullptr);
    c->world().Destroy(&c.three->gameObject());
    c.manager->StartCinematic(c.three);
    EXPECT_EQ(c->log().count("StartCinematic: no director"), 2u);
    EXPECT_FALSE(c.manager->currentDirector);
    c.manager->StartCinematic(c.ten);
    EXPECT_TRUE(c.manager->currentDirector);
}

} // namespace
