#include "core/CinematicManager.h"

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "input/CameraController.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"

engine::Ref<CinematicManager> CinematicManager::Instance;

void CinematicManager::Awake() {
    if (!Instance) Instance = this;
}

void CinematicManager::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void CinematicManager::StartCinematic(engine::CinematicDirector* director) {
    if (!director || director->destroyPending() || director->gameObject().destroyPending()) {
        engine().log().warn("StartCinematic: no director");
        return;
    }
    if (engine::CinematicDirector* tracked = currentDirector.get()) {
        // One cinematic at a time: whoever waits for this one's end waits in vain, so say so.
        engine().log().warn("StartCinematic: " + director->name() + " ignored, " + tracked->name() +
                            " is still playing");
        return;
    }
    currentDirector = director;
    nameEvent.Set(director->name()).Append(ToText(EventKey_CinematicManager::cmDone));
    director->Play();
    counter = 0;
    doCount = true;
    cinematicDuration = static_cast<float>(director->duration()) - kEndTrim;
}

float CinematicManager::EndAnnouncedAfter(const engine::CinematicDirector& director) {
    return static_cast<float>(director.duration()) - kEndTrim - kEndLead;
}

void CinematicManager::Update() {
    if (!currentDirector || !doCount) return;
    counter += engine().time().deltaTime();
    if (counter >= cinematicDuration - kEndLead) {
        counter = 0;
        doCount = false;
        TriggerEndCinematic();
    }
}

void CinematicManager::TriggerEndCinematic() {
    currentDirector.reset();
    if (CameraController* holder = CameraController::Instance.get()) holder->UpdateCamera();
    EventManager::TriggerEvent(nameEvent.ToString());
}

VELUN_REGISTER_TYPE(CinematicManager, engine::Component) {
    type.op("StartCinematic", &CinematicManager::StartCinematic)
        .op("TriggerEndCinematic", &CinematicManager::TriggerEndCinematic);
}
