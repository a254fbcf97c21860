/*
 * Drives a stage through object paths, with the engine loading the shipped assets. stepUntil() and
 * press() advance frames, while the lookups only read the current state.
 */
#include "support/StageFixture.h"

#include "input/InputController.h"
#include "input/InteractableController.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace velun::test {

StageFixture::StageFixture(engine::EngineOptions options)
    : EngineFixture(std::string(VELUN_TEST_DATA) + "/../assets", std::move(options)) {}

engine::SceneObject* StageFixture::find(const std::string& path) {
    return engine->world().FindIncludingInactive(path);
}

// A missing object reads as inactive, so false does not prove that the path exists.
bool StageFixture::active(const std::string& path) {
    engine::SceneObject* o = find(path);
    return o && o->activeInHierarchy();
}

bool StageFixture::interaction() const {
    return InputController::Instance && InputController::Instance->allowInteraction;
}

bool StageFixture::stepUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        step();
    }
    // Checks once more after the last step, so a condition met on the final frame counts. With 0
    // frames it is tested without stepping.
    return done();
}

InteractableController* StageFixture::interactable(const std::string& path) {
    engine::SceneObject* o = engine->world().Find(path);
    return o ? o->GetComponent<InteractableController>() : nullptr;
}

bool StageFixture::press(const std::string& path) {
    InteractableController* ic = interactable(path);
    if (ic) {
        ic->Input_Down(ic->transform().position());
        ic->Input_Up();
    }
    // The frame advances even when nothing was found to press.
    step();
    return ic != nullptr;
}

} // namespace velun::test
