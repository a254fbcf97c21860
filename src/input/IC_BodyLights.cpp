/*
 * On each press, runs the base press and then puts a body light beside the hit point and, if
 * enabled, a sun light at the position of `pos`. Both go through the same helper, which clones a
 * light when its list holds no live one and otherwise moves the one it has. Awake empties both
 * lists, so the first press clones.
 */
#include "input/IC_BodyLights.h"

#include "input/InputController.h"
#include "input/ObjectController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/SceneObject.h"

void IC_BodyLights::Awake() {
    InteractableController::Awake();
    bodyLights.clear();
    sunLights.clear();
}

void IC_BodyLights::Input_Down(engine::Vector3 p) {
    InteractableController::Input_Down(p);
    InputController* input = InputController::Instance.get();
    // Without an input controller the pressed position stands in for the hit point.
    engine::Vector2 hit = input ? input->hit.point : engine::Vector2{p.x, p.y};
    const float z = transform().position().z;
    // The light sits up and to the left of the touch, at this object's depth: a hit at (3, 1)
    // gives (2.8, 1.2).
    place(bodyLights, bodyLight, "BodyLight", {hit.x - 0.2f, hit.y + 0.2f, z});
    if (useSunLight) {
        if (engine::SceneObject* where = pos.get())
            place(sunLights, sunLight, "SunLight", where->transform().position());
        else
            engine().log().warn("IC_BodyLights " + name() + ": no pos for the sun light; skipped");
    }
}

void IC_BodyLights::place(std::vector<engine::Ref<engine::SceneObject>>& kept,
                          const std::string& templatePath, const char* lightName, engine::Vector3 at) {
    // Destroyed lights are dropped first, so an empty list means there is no live light and the
    // next press clones a new one.
    std::erase_if(kept, [](const engine::Ref<engine::SceneObject>& r) { return !r; });
    if (kept.empty()) {
        engine::SceneObject* light = engine().Instantiate(templatePath);
        if (!light) return; // Instantiate has written why
        light->transform().setPosition(at);
        light->setName(lightName);
        light->SetActive(true);
        kept.emplace_back(light);
        b = light;
        return;
    }
    // A clone is added only to an empty list, so the front entry is the one to reuse.
    engine::SceneObject* light = kept.front().get();
    ::ObjectController* oc = light->GetComponent<::ObjectController>();
    if (!oc) {
        engine().log().warn(std::string("IC_BodyLights ") + name() + ": " + lightName +
                            " has no object controller; skipped");
        return;
    }
    if (oc->activated) return; // a light that is doing its action stays where it is
    light->transform().setPosition(at);
    light->setName(lightName);
    light->SetActive(true);
    b = light;
}

// Hides the light it is given and does not add it to the list; null is ignored.
void IC_BodyLights::AddBodyLight(engine::SceneObject* light) {
    if (light) light->SetActive(false);
}
void IC_BodyLights::AddSunLight(engine::SceneObject* light) {
    if (light) light->SetActive(false);
}

VELUN_REGISTER_TYPE(IC_BodyLights, InteractableController) {
    type.field("bodyLight", &IC_BodyLights::bodyLight)
        .field("useSunLight", &IC_BodyLights::useSunLight)
        .field("sunLight", &IC_BodyLights::sunLight)
        .field("pos", &IC_BodyLights::pos)
        .op("AddBodyLight", &IC_BodyLights::AddBodyLight)
        .op("AddSunLight", &IC_BodyLights::AddSunLight);
}
