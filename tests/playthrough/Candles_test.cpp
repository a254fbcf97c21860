// The candles stage over its shipped scene: the clock running out sends the player back to the dark with
// the broken statues kept, the statues' hits, and the checks that keep a bad statue or a missing object
// from breaking the stage.
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/OC_GroupElement.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "stages/SC_Begining_DeadmanCandles.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

const std::string kAssets = std::string(VELUN_TEST_DATA) + "/../assets";

struct Candles : velun::test::EngineFixture {
    Candles() : velun::test::EngineFixture(kAssets) {}
    SC_Begining_DeadmanCandles* stage = nullptr;

    bool allowed() { return InputController::Instance && InputController::Instance->allowInteraction; }
    bool stepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    engine::SceneObject* find(const std::string& path) { return engine->world().FindIncludingInactive(path); }
    OC_GroupElement* statue(int i) {
        return find("WhiteScene/Statue_" + std::to_string(i) + "/Statue")->GetComponent<OC_GroupElement>();
    }
    void press(const std::string& path) {
        InteractableController* ic = find(path)->GetComponent<InteractableController>();
        ic->Input_Down(ic->transform().position());
        ic->Input_Up();
    }
    void hit(int i, int times) {
        for (int k = 0; k < times; ++k)
            stage->Click_GroupElementAction(statue(i));
    }
    // Loads the stage and plays it up to the lying man, who can be touched.
    void toTheLyingMan() {
        ASSERT_TRUE(engine->scenes().LoadSceneNow("2_Candles"));
        step();
        stage = dynamic_cast<SC_Begining_DeadmanCandles*>(StageBaseController::Instance.get());
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(stepUntil([&] { return allowed(); }, 200));
        for (int i = 0; i < 5; ++i)
            press("BlackScene/Candles/Candle_" + std::to_string(i) + "/Fire");
        ASSERT_FALSE(allowed()) << "the last candle hands over to the dead man";
        ASSERT_TRUE(stepUntil([&] { return allowed(); }, 300));
    }
    // Touches the lying man and waits for the white world to take over.
    void toTheWhiteWorld() {
        press("BlackScene/ManLying");
        ASSERT_FALSE(allowed());
        ASSERT_TRUE(stepUntil([&] { return allowed(); }, 200));
        EXPECT_GT(stage->virtualCamera_whiteScene->priority, stage->virtualCamera_blackScene->priority);
    }
};

TEST(Candles, TheClockRunningOutSendsThePlayerBackAndTheBrokenStatuesStayBroken) {
    Candles f;
    f.toTheLyingMan();
    f.toTheWhiteWorld();
    f.hit(0, 6);
    f.hit(1, 6);
    EXPECT_EQ(f.stage->num_statueBrokens, 2);
    EXPECT_TRUE(f.statue(0)->activated);
    EXPECT_FALSE(f.statue(0)->GetComponent<engine::Collider2D>()->enabled());

    // The clock runs round (24 s): back to the dark, where the lying man can be touched again.
    ASSERT_TRUE(f.stepUntil([&] { return !f.allowed(); }, 30 * 30));
    ASSERT_TRUE(f.stepUntil([&] { return f.allowed(); }, 300));
    EXPECT_GT(f.stage->virtualCamera_blackScene->priority, f.stage->virtualCamera_whiteScene->priority);
    EXPECT_FALSE(f.stage->isStatueMechanicDone);
    f.toTheWhiteWorld();
    EXPECT_EQ(f.stage->num_statueBrokens, 2);
    EXPECT_TRUE(f.statue(1)->activated);
    f.hit(1, 3); // a broken statue takes no more hits
    EXPECT_EQ(f.statue(1)->groupID, 6);
    EXPECT_EQ(f.stage->num_statueBrokens, 2);

    f.hit(2, 6);
    EXPECT_TRUE(f.stage->isStatueMechanicDone);
    EXPECT_FALSE(f.allowed());
    EXPECT_TRUE(f.stage->anim_blackClock->GetBool("LevelCompleted"));
    // The clock's end after the statues are done changes nothing.
    f.stage->DoAction(f.find("WhiteScene/BlackClock")->GetComponent<ObjectController>());
    EXPECT_GT(f.stage->virtualCamera_whiteScene->priority, f.stage->virtualCamera_blackScene->priority);
}

TEST(Candles, EachHitShowsTheNextCrackAndTheSixthBreaksTheStatue) {
    Candles f;
    f.toTheLyingMan();
    f.toTheWhiteWorld();
    OC_GroupElement* s = f.statue(0);
    engine::SceneObject* cracks = f.find("WhiteScene/Statue_0/Statue");
    for (int h = 0; h < 6; ++h) {
        SCOPED_TRACE(h);
        EXPECT_FALSE(cracks->transform().GetChild(h)->gameObject().activeSelf());
        f.hit(0, 1);
        EXPECT_TRUE(cracks->transform().GetChild(h)->gameObject().activeSelf());
        EXPECT_EQ(s->ic()->Anim()->GetInteger("InteractionCounter"), h);
        EXPECT_EQ(s->activated, h == 5);
    }
    f.step();
    EXPECT_EQ(f.find("WhiteScene/Statue_0/ManCrying"), nullptr) << "the crying man goes with his statue";
    EXPECT_TRUE(f.stage->anim_littleman->GetBool("Interact"));
}

TEST(Candles, AStatueOutsideTheListsIsReportedAndIgnoredAndGoneObjectsAreSkipped) {
    Candles f;
    f.toTheLyingMan();
    f.toTheWhiteWorld();
    OC_GroupElement* s = f.statue(2);
    for (int bad : {3, -1, 40}) {
        SCOPED_TRACE(bad);
        s->elementID = bad;
        f.hit(2, 7);
        EXPECT_EQ(s->groupID, 0);
        EXPECT_FALSE(s->activated);
    }
    EXPECT_EQ(f.stage->num_statueBrokens, 0);

    // The clock, the white camera and the text gone: the steps that use them do nothing.
    f.engine->world().Destroy(f.find("WhiteScene"));
    f.step();
    f.stage->TriggerClockEnd();
    f.stage->TriggerText();
    f.stage->ShaderEffectAction("FadeOn");
    f.stage->ShaderEffectAction("FadeOff");
    f.step(5);
    SUCCEED();
}

} // namespace

namespace {

TEST(Candles, TheSceneChoosesWhatTheFadesTriggerPointDoes) {
    Candles f;
    f.toTheLyingMan();
    EXPECT_EQ(f.stage->levelState, SC_Begining_DeadmanCandles::LevelState::Statues)
        << "set by the scene file";
    const auto* names = f.engine->registry().enumNames(typeid(SC_Begining_DeadmanCandles::LevelState));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->at("Tittle"), 0);
    EXPECT_EQ(names->at("End"), 3);

    using LS = SC_Begining_DeadmanCandles::LevelState;
    struct Case {
        LS state;
        int white, black; // priorities after "FadeOn"
        bool allowed;
    };
    const Case cases[] = {{LS::Statues, 11, 5, true},
                          {LS::Tittle, 1, 10, true},
                          {LS::Candles, 1, 3, false},
                          {LS::End, 1, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        f.stage->levelState = c.state;
        f.stage->virtualCamera_whiteScene->priority = 1;
        f.stage->virtualCamera_blackScene->priority = c.state == LS::Statues ? 10 : 3;
        InputController::Instance->DisableInteraction();
        f.stage->ShaderEffectAction("FadeOn");
        EXPECT_EQ(f.stage->virtualCamera_whiteScene->priority, c.white);
        EXPECT_EQ(f.stage->virtualCamera_blackScene->priority, c.black);
        EXPECT_EQ(f.allowed(), c.allowed);
    }
}

} // namespace

namespace {

// An opening aviary's door turns about its hinge on the cage's outer side: that edge never moves, the door
// narrows towards it, and it ends open beyond it at nearly its full width (a squeeze would shrink it in
// place, both edges moving in).
TEST(Candles, TheAviaryDoorsSwingOpenOnTheirHingesOutwards) {
    Candles f;
    ASSERT_TRUE(f.engine->scenes().LoadSceneNow("2_Candles"));
    f.step();
    f.stage = dynamic_cast<SC_Begining_DeadmanCandles*>(StageBaseController::Instance.get());
    ASSERT_NE(f.stage, nullptr);
    const float halfWidth = 0.4f; // of the door, as drawn
    struct Door {
        std::string cage;
        float outward; // the side the hinge is on: -1 left, +1 right
    };
    const Door doors[] = {{"EndScene/Aviary_0", -1}, {"EndScene/Aviary_1", 1}};
    f.find("EndScene")->SetActive(true); // the aviaries open as the end comes
    f.stage->TriggerAviarys();
    bool wentEdgeOn = false;
    for (int frame = 0; frame <= 50; ++frame) {
        for (const Door& d : doors) {
            SCOPED_TRACE(d.cage + " frame " + std::to_string(frame));
            engine::SceneObject* cage = f.find(d.cage);
            engine::SceneObject* door = f.find(d.cage + "/Hinge/Door");
            ASSERT_NE(door, nullptr);
            const float cageX = cage->transform().position().x;
            const float hingeX = cageX + d.outward * halfWidth;
            const float centre = door->transform().position().x;
            const float width = door->transform().lossyScale().x; // signed: negative once it has turned past
            // the hinge edge of the door stays on the hinge
            EXPECT_NEAR(centre + d.outward * width * halfWidth, hingeX, 1e-3f);
            if (std::abs(width) < 0.1f) wentEdgeOn = true;
            if (frame == 50) {
                EXPECT_LT(width, -0.7f) << "open, seen from its inside, nearly at full width";
                EXPECT_GT((centre - hingeX) * d.outward, 0.25f) << "beyond the cage's outer side";
            }
        }
        f.step();
    }
    EXPECT_TRUE(wentEdgeOn) << "the door turns through edge-on";
}

} // namespace
