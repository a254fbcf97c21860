#pragma once
// The UI's current selection: the object last pressed or set by code. Reads as null once the object is gone.
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine::ui {

class UiSelection {
public:
    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    // Null clears the selection.
    void SetSelectedGameObject(SceneObject* object) { selected_ = Ref<SceneObject>(object); }

private:
    Ref<SceneObject> selected_;
};

} // namespace engine::ui
