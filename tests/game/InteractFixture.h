#pragma once
// Shared set-up of the drag, rotate, tap and rope tests: an engine on the interaction fixture assets with
// one of its scenes loaded, interaction on, and touches played through the engine's input in world units.
#include "core/StageBaseController.h"
#include "input/IC_Drag.h"
#include "input/IC_Rotate.h"
#include "input/InputController.h"
#include "input/OC_GroupElement.h"
#include "input/OC_TriggerCollider.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "support/EngineFixture.h"
#include "support/FingerFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A stage that writes down what it is told, answers drops with `acceptDrops`, and cuts a rope segment
// that the blade enters.
class InteractSpyStage : public StageBaseController {
public:
    std::vector<std::string> trace;
    bool acceptDrops = true;
    int cuts = 0;

    void Click_DoAction(InteractableController* ic) override { trace.push_back("click:" + ic->obj_name); }
    void MultipleTaps_DoAction(InteractableController* ic) override {
        trace.push_back("taps:" + ic->obj_name);
    }
    void Drag_Alert(IC_Drag* ic, Direction dir) override {
        trace.push_back("alert:" + ic->obj_name + ":" + std::to_string(static_cast<int>(dir)));
    }
    bool Drag_DoAction(engine::Collider2D* dragged, engine::Collider2D* touched) override {
        trace.push_back("drop:" + dragged->name() + ":" + touched->name());
        return acceptDrops;
    }
    // Answers through the element's `activated` and returns the opposite, which must not be heeded.
    bool Drag_GroupElementAction(OC_GroupElement* oc) override {
        trace.push_back("groupDrop:" + oc->name());
        oc->activated = acceptDrops;
        return !acceptDrops;
    }
    void Rotate_DoAction(IC_Rotate* ic) override { trace.push_back("rotate:" + ic->obj_name); }
    void TriggerEnterColliderAction(OC_TriggerCollider* oc, engine::Collider2D* other) override {
        if (!other->gameObject().CompareTag("Blade")) return;
        ++cuts;
        world().Destroy(&oc->gameObject());
    }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& t : trace)
            n += t.rfind(prefix, 0) == 0;
        return n;
    }
};

namespace interact_test {

using velun::test::screenOf;

struct Scene : velun::test::FingerFixture {
    explicit Scene(const std::string& scene)
        : velun::test::FingerFixture(std::string(VELUN_TEST_DATA) + "/fixtures/interact") {
        EXPECT_TRUE(engine->scenes().LoadSceneNow(scene));
        stage = dynamic_cast<InteractSpyStage*>(StageBaseController::Instance.get());
        input = InputController::Instance.get();
        EXPECT_NE(input, nullptr);
        if (input) input->AllowInteraction();
        step();
    }
    void tap(float x, float y) {
        down(x, y);
        up(x, y);
    }
    bool onInertiaList(InteractableController* ic) const {
        for (auto& r : input->objectsContinue)
            if (r.get() == ic) return true;
        return false;
    }
    InteractSpyStage* stage = nullptr;
    InputController* input = nullptr;
};

} // namespace interact_test
