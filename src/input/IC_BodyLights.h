#pragma once
// A surface that lights where it is touched: the base press, then one body light (and optionally one sun
// light) placed at the touch, each a single instance cloned once and moved on every later press.
#include "input/InteractableController.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

class IC_BodyLights : public InteractableController {
public:
    std::string bodyLight; // template path
    std::vector<engine::Ref<engine::SceneObject>> bodyLights;
    engine::Ref<engine::SceneObject> b;
    bool useSunLight = false;
    std::string sunLight; // template path
    engine::Ref<engine::SceneObject> pos;
    std::vector<engine::Ref<engine::SceneObject>> sunLights;

    void Awake() override;
    void Input_Down(engine::Vector3 initialPosition) override;
    using InteractableController::Input_Down;

    void AddBodyLight(engine::SceneObject* light);
    void AddSunLight(engine::SceneObject* light);

private:
    void place(std::vector<engine::Ref<engine::SceneObject>>& kept, const std::string& templatePath,
               const char* lightName, engine::Vector3 at);
};
