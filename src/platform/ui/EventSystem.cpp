/*
 * Forwards selection calls from scene data and code to the engine's UiSystem. The component keeps
 * no selection itself, so all instances under one engine read and change the same one.
 */
#include "platform/ui/EventSystem.h"

#include "platform/data/Registry.h"
#include "platform/ui/UiSystem.h"

namespace engine::ui {

VELUN_REGISTER_TYPE(EventSystem, engine::Component) {
    type.op("SetSelectedGameObject", &EventSystem::SetSelectedGameObject)
        .op("ClearSelection", &EventSystem::ClearSelection);
}

void EventSystem::Awake() {
    UiSystem::of(engine());
}

SceneObject* EventSystem::currentSelectedGameObject() const {
    return UiSystem::of(engine()).selection().currentSelectedGameObject();
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    UiSystem::of(engine()).selection().SetSelectedGameObject(object);
}

} // namespace engine::ui
