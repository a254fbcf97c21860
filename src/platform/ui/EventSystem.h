#pragma once
// The scene's handle on the UI: the current selection, reachable from scene data and from code. The UI
// itself runs whether or not a scene has one.
#include "platform/scene/Component.h"

namespace engine::ui {

class EventSystem : public Component {
public:
    void Awake() override;
    SceneObject* currentSelectedGameObject() const;
    void SetSelectedGameObject(SceneObject* object);
    void ClearSelection() { SetSelectedGameObject(nullptr); }
};

} // namespace engine::ui
