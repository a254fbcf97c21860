#include "SpineFixture.h"
#include "core/CinematicManager.h"
#include "core/EventManager.h"
#include "input/InputController.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <string>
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
    c.run(400);
    EXPECT_EQ(c.doneFrames, std::vector<int>{285});
    EXPECT_FALSE(c.manager->currentDirector);
    EXPECT_EQ(c.manager->followedCount(), 0u);
}

// A second cinematic started while the first plays is followed too: each end is announced once, on its own
// countdown, and the first keeps its time. The manager leaves interaction to the stages.
TEST(CinematicManager, CinematicsStartedTogetherEachAnnounceTheirOwnEndOnce) {
    struct Case {
        int otherStart; // frame at which the 3 s director starts, the 10 s one starting at 0
        int otherDone;  // 2.48 s later: 75 frames
    };
    for (const Case k : {Case{60, 135}, Case{210, 285}, Case{250, 325}}) {
        SCOPED_TRACE(k.otherStart);
        Cinema c;
        InputController::Instance->allowInteraction = true;
        c.manager->StartCinematic(c.ten);
        c.run(k.otherStart);
        c.manager->StartCinematic(c.three);
        EXPECT_TRUE(c.three->isPlaying());
        EXPECT_TRUE(c.ten->isPlaying());
        EXPECT_EQ(c.manager->currentDirector.get(), c.three) << "the newest is the one shown";
        EXPECT_EQ(c.manager->followedCount(), 2u);
        std::vector<std::string> order;
        EventManager::StartListening("Director", EventKey_CinematicManager::cmDone,
                                     EventListener([&] { order.push_back("Director"); }));
        EventManager::StartListening("Other", EventKey_CinematicManager::cmDone,
                                     EventListener([&] { order.push_back("Other"); }));
        c.run(400 - k.otherStart);
        EXPECT_EQ(c.doneFrames, std::vector<int>{285});
        EXPECT_EQ(c.otherFrames, std::vector<int>{k.otherDone});
        // Two ends in one frame come in start order.
        EXPECT_EQ(order, (k.otherDone < 285 ? std::vector<std::string>{"Other", "Director"}
                                            : std::vector<std::string>{"Director", "Other"}));
        EXPECT_TRUE(InputController::Instance->allowInteraction);
        EXPECT_FALSE(c.manager->currentDirector);
        EXPECT_FALSE(c->log().contains("ignored"));
    }
}

// The same director started again before its end is announced would announce it twice: the restart is
// dropped, and said so. One that went with its object is never announced; the others still are.
TEST(CinematicManager, ARestartWhileFollowedIsIgnoredAndAGoneDirectorIsDropped) {
    Cinema c;
    c.manager->StartCinematic(c.ten);
    c.manager->StartCinematic(c.three);
    c.run(30);
    c.manager->StartCinematic(c.ten);
    EXPECT_TRUE(c->log().contains("StartCinematic: Director ignored, Director is still playing"));
    EXPECT_NEAR(c.ten->time(), 1.0, 1e-6) << "it plays on, not from the start";
    c->world().Destroy(&c.three->gameObject());
    c.run(370);
    EXPECT_EQ(c.doneFrames, std::vector<int>{285});
    EXPECT_TRUE(c.otherFrames.empty());
    EXPECT_EQ(c.manager->followedCount(), 0u);
}

// A scene without a manager gets one on the first start, so that end still comes on time.
TEST(CinematicManager, StartMakesAManagerWhenTheSceneHasNone) {
    Cinema c;
    c->world().Destroy(&c.manager->gameObject());
    c.run(1);
    ASSERT_FALSE(CinematicManager::Instance);
    EXPECT_FALSE(CinematicManager::Start(nullptr));
    EXPECT_FALSE(CinematicManager::Instance) << "nothing to play makes nothing";
    EXPECT_TRUE(CinematicManager::Start(c.ten));
    EXPECT_TRUE(c->log().contains("CinematicManager: the scene has none; one is made to play Director"));
    ASSERT_TRUE(CinematicManager::Instance);
    EXPECT_TRUE(CinematicManager::Start(c.three));
    EXPECT_EQ(c->log().count("one is made"), 1u);
    c.run(399);
    EXPECT_EQ(c.doneFrames, std::vector<int>{1 + 285});
    EXPECT_EQ(c.otherFrames, std::vector<int>{1 + 75});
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
