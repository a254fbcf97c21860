#pragma once
// Shared set-up of the object-controller and camera-control tests: an engine on tests/fixtures/oc, a stage
// that writes down the callbacks it receives, and two small test interactables. The types are registered
// once, in ObjectControllers_test.cpp.
#include "core/StageBaseController.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/OC_GroupElement.h"
#include "input/OC_Trigger3DCollider.h"
#include "input/OC_TriggerCollider.h"
#include "input/ObjectController.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collider3D.h"
#include "platform/scene/World.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace oc_test {

inline std::string assets() {
    return std::string(VELUN_TEST_DATA) + "/fixtures/oc";
}

// 1280 x 720 with an orthographic size of 5 and the camera at the origin: 72 pixels a unit.
inline engine::Vector2 screenOf(float x, float y) {
    return {640 + 72 * x, 360 + 72 * y};
}

} // namespace oc_test

// Writes down what reaches the stage; a test may hook the presses.
class OcSpyStage : public StageBaseController {
public:
    std::vector<std::string> trace;
    std::function<void(InteractableController*)> onClick;
    std::function<void(OC_GroupElement*)> onGroupClick;
    bool acceptDrop = false;

    void Click_DoAction(InteractableController* ic) override {
        trace.push_back("click:" + (ic ? ic->obj_name : std::string("null")));
        if (onClick) onClick(ic);
    }
    void Swipe_DoAction(IC_Swipe*, Direction) override { trace.push_back("swipe-dir"); }
    void Click_GroupElementAction(OC_GroupElement* oc) override {
        trace.push_back("group-click:" + oc->name());
        if (onGroupClick) onGroupClick(oc);
    }
    bool Drag_GroupElementAction(OC_GroupElement* oc) override {
        trace.push_back("group-drag:" + oc->name());
        return acceptDrop;
    }
    void Swipe_GroupElementAction(OC_GroupElement* oc) override {
        trace.push_back("group-swipe:" + oc->name());
    }
    void TriggerEnterColliderAction(OC_TriggerCollider* oc, engine::Collider2D* other) override {
        trace.push_back("enter:" + oc->name() + "<" + other->name());
    }
    void TriggerExitColliderAction(OC_TriggerCollider* oc, engine::Collider2D* other) override {
        trace.push_back("exit:" + oc->name() + "<" + other->name());
    }
    void TriggerCollider3DAction(OC_Trigger3DCollider* oc, engine::Collider3D* other) override {
        trace.push_back("enter3d:" + oc->name() + "<" + other->name());
    }
};

// A stroke: the press relays a click as the base does; a release more than a unit from the press relays a
// direction-less swipe, the way the sliding kinds report an arrival.
class OcStrokeIC : public InteractableController {
public:
    engine::Vector3 from, last;
    void Input_Down(engine::Vector3 p) override {
        from = last = p;
        InteractableController::Input_Down(p);
    }
    void Input_Held(engine::Vector3 p) override { last = p; }
    void Input_Up() override {
        bool swiped = interacting && (last - from).xy().magnitude() > 1;
        InteractableController::Input_Up();
        if (swiped && ObjectController()) ObjectController()->Swipe_DoAction();
    }
};

// Carries its object under the finger (x and y; its depth stays).
class OcCarryIC : public InteractableController {
public:
    void Input_Held(engine::Vector3 p) override {
        transform().setPosition({p.x, p.y, transform().position().z});
    }
};

namespace oc_test {

struct Scene : velun::test::EngineFixture {
    explicit Scene(const char* name, engine::EngineOptions options = {})
        : velun::test::EngineFixture(assets(), options) {
        EXPECT_TRUE(engine->scenes().LoadSceneNow(name));
        stage = dynamic_cast<OcSpyStage*>(StageBaseController::Instance.get());
        EXPECT_NE(stage, nullptr);
        input = InputController::Instance.get();
        EXPECT_NE(input, nullptr);
        if (input) input->AllowInteraction();
        step();
    }
    engine::SceneObject* find(const char* path) { return engine->world().Find(path); }
    template <class T> T* get(const char* path) {
        engine::SceneObject* o = find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    void tap(engine::Vector2 p) {
        engine->input().fingerDown(0, p);
        step();
        engine->input().fingerUp(0, p);
        step();
    }
    // Down, `frames` moves at an even pace, up; one frame each.
    void drag(engine::Vector2 a, engine::Vector2 b, int frames) {
        engine->input().fingerDown(0, a);
        step();
        for (int i = 1; i <= frames; ++i) {
            engine->input().fingerMove(0, a + (b - a) * (static_cast<float>(i) / frames));
            step();
        }
        engine->input().fingerUp(0, b);
        step();
    }
    OcSpyStage* stage = nullptr;
    InputController* input = nullptr;
};

} // namespace oc_test
