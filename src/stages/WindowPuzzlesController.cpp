/*
 * Keeps a single progress record alive across scene loads: the first component to wake becomes
 * Instance and later copies are destroyed.
 */
#include "stages/WindowPuzzlesController.h"

#include "platform/data/Registry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

engine::Ref<WindowPuzzlesController> WindowPuzzlesController::Instance;

void WindowPuzzlesController::Awake() {
    // Coming back to the lighthouse builds the record again: the first one holds the run's progress.
    if (Instance && Instance.get() != this) {
        world().Destroy(&gameObject());
        // Returning here keeps the copy from replacing Instance and from being kept across loads
        // itself.
        return;
    }
    Instance = this;
    world().DontDestroyOnLoad(&gameObject());
    openedWindows.clear();
    triggeredConstelations.clear();
}

void WindowPuzzlesController::OnDestroy() {
    // A rejected copy is destroyed too, so without this test its OnDestroy would clear the
    // reference to the record that is still in use.
    if (Instance.get() == this) Instance.reset();
}

VELUN_REGISTER_TYPE(WindowPuzzlesController, engine::Component) {
    type.field("firtTimeStarted", &WindowPuzzlesController::firtTimeStarted)
        .field("currentDificultyLevel", &WindowPuzzlesController::currentDificultyLevel)
        .field("openedWindows", &WindowPuzzlesController::openedWindows)
        .field("triggeredConstelations", &WindowPuzzlesController::triggeredConstelations)
        .field("vcam_pos", &WindowPuzzlesController::vcam_pos)
        .field("startAppearedOnce", &WindowPuzzlesController::startAppearedOnce);
}
