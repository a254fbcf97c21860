/*
 * Keeps particle systems in two lists, idle ones in activeList and fired ones in noActiveList, and
 * moves them between the two. Update first returns the systems that stopped emitting to the idle
 * list, then, while canActivate holds, adds up frame time and calls Activate once the wait is
 * exceeded. Activate draws one idle system, plays the sound and switches the system's object on.
 */
#include "presentation/RandomObjectActivation.h"

#include "audio/FMODSoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/math/Random.h"
#include "platform/render/ParticleSystem.h"

void RandomObjectActivation::Awake() {
    noActiveList.clear();
    noActiveList.reserve(activeList.size());
}

void RandomObjectActivation::Update() {
    // The index advances only past a system that is still emitting; otherwise the erase slides the
    // next entry into slot i. A destroyed system is erased without going back to activeList.
    for (size_t i = 0; i < noActiveList.size();) {
        engine::ParticleSystem* p = noActiveList[i].get();
        if (p && p->isEmitting()) {
            ++i;
            continue;
        }
        if (p) {
            p->gameObject().SetActive(false);
            activeList.push_back(noActiveList[i]);
        }
        noActiveList.erase(noActiveList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!canActivate) return;
    time += engine().time().deltaTime();
    if (time > timeToWait) Activate();
}

void RandomObjectActivation::Activate() {
    // Drop systems destroyed since they were listed.
    std::erase_if(activeList, [](const engine::Ref<engine::ParticleSystem>& p) { return !p; });
    if (activeList.empty()) {
        if (!warnedIdle_)
            engine().log().info("RandomObjectActivation " + name() + ": no idle system; the strike waits");
        warnedIdle_ = true;
        // The timer is not reset on this path, so Update tries again on the next frame instead of
        // after another full wait.
        return;
    }
    warnedIdle_ = false;
    currentObjectActivated = engine().random().Range(0, static_cast<int>(activeList.size()));
    if (!thunderSFX.empty())
        if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
            sound->PlayOneShot(thunderSFX, engine::Vector3{});
    // Copied, not referenced, because the erase below shifts the list.
    engine::Ref<engine::ParticleSystem> fired = activeList[static_cast<size_t>(currentObjectActivated)];
    activeList.erase(activeList.begin() + currentObjectActivated);
    noActiveList.push_back(fired);
    fired->gameObject().SetActive(true);
    time = 0;
}

void RandomObjectActivation::CanInteract(bool can) {
    canActivate = can;
    if (can) time = 0;
}

VELUN_REGISTER_TYPE(RandomObjectActivation, engine::Component) {
    using C = RandomObjectActivation;
    type.field("activeList", &C::activeList)
        .field("canActivate", &C::canActivate)
        .field("timeToWait", &C::timeToWait)
        .field("time", &C::time)
        .field("thunderSFX", &C::thunderSFX)
        .op("Activate", &C::Activate)
        .op("CanInteract", &C::CanInteract);
}
