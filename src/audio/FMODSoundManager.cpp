#include "audio/FMODSoundManager.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

#include <algorithm>

engine::Ref<FMODSoundManager> FMODSoundManager::Instance;

namespace {
// Room for the ramps a busy stage runs at once, so that moving them between lists never allocates.
constexpr size_t kRampCapacity = 64;
} // namespace

VELUN_REGISTER_TYPE(FMODSoundManager, engine::Component) {
    type.executionOrder(-60);
    type.op("PrintEventList", &FMODSoundManager::PrintEventList);
}

engine::AudioEngine& FMODSoundManager::audio() const {
    return engine().audio();
}

void FMODSoundManager::Awake() {
    if (Instance) {
        // A second copy of the manager object (a second GameManager) goes away whole.
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
    eventDictionry.clear();
    toLerpParameters.clear();
    lerpPool.clear();
    toDeleteLerps.clear();
    toLerpParameters.reserve(kRampCapacity);
    lerpPool.reserve(kRampCapacity);
    toDeleteLerps.reserve(kRampCapacity);
}

void FMODSoundManager::OnDestroy() {
    // Only the engine's teardown (or a test) ends the manager; a handle must not outlive its engine.
    if (Instance.get() == this) Instance.reset();
}

void FMODSoundManager::Update() {
    LerpParameters(engine().time().deltaTime());
}

void FMODSoundManager::PlayEvent(const std::string& name, const engine::Transform* sourceTransform,
                                 bool is3D) {
    if (eventDictionry.find(name) != eventDictionry.end()) return;
    engine::EventHandle h = audio().create(name);
    // An event the bank lacks (or no free instance) is not kept: the audio engine has said why, and the next
    // request tries again instead of finding a dead handle under the name.
    if (!audio().isValid(h)) return;
    // Placed once: music sits where the listener was when it started and is not moved afterwards.
    if (is3D && sourceTransform) audio().set3DAttributes(h, sourceTransform->position());
    audio().start(h);
    eventDictionry.emplace(name, h);
}

void FMODSoundManager::StopEvent(const std::string& soundName, bool doRelease) {
    auto it = eventDictionry.find(soundName);
    if (it == eventDictionry.end()) return;
    audio().stop(it->second, engine::StopMode::AllowFadeOut);
    if (doRelease) audio().release(it->second);
    eventDictionry.erase(it);
}

void FMODSoundManager::SetParameter(const std::string& eventName, const std::string& parameterName,
                                    float value) {
    auto it = eventDictionry.find(eventName);
    if (it == eventDictionry.end()) return;
    audio().setParameter(it->second, parameterName, value);
}

void FMODSoundManager::LerpParameter(const std::string& eventName, const std::string& parameterName,
                                     float /*from*/, float to, float lerpTime, float waitTiem, bool stopAtEnd,
                                     bool deletePreviousParameters) {
    auto it = eventDictionry.find(eventName);
    if (it == eventDictionry.end()) return;
    // Ramps start from what the event holds now, so a ramp that interrupts another never jumps.
    const float current = audio().getParameter(it->second, parameterName);
    const engine::EventHandle instance = it->second;
    if (deletePreviousParameters) SearchExistingInPool(eventName);
    lerpPool.push_back(std::make_unique<FMODParameterLerper>(waitTiem, lerpTime, current, to, parameterName,
                                                             eventName, instance, stopAtEnd));
}

void FMODSoundManager::SearchExistingInPool(const std::string& eventName) {
    auto it = std::find_if(lerpPool.begin(), lerpPool.end(),
                           [&](const auto& lerp) { return lerp->EventName() == eventName; });
    if (it != lerpPool.end()) lerpPool.erase(it);
}

void FMODSoundManager::PlayOneShot(const std::string& name, engine::Vector3 position) {
    if (oneShotObserver) oneShotObserver(name, position);
    audio().playOneShot(name, position);
}

void FMODSoundManager::PrintEventList() {
    for (const auto& entry : eventDictionry)
        engine().log().info(entry.first);
}

void FMODSoundManager::LerpParameters(float deltaTime) {
    engine::AudioEngine& a = audio();
    toDeleteLerps.clear();
    for (auto& lerp : toLerpParameters) {
        lerp->UpdateTimer(deltaTime, a);
        if (lerp->ended && lerp->StopAtEnd()) StopEvent(lerp->EventName(), true);
        if (lerp->ended) toDeleteLerps.push_back(lerp.get());
    }
    if (!toDeleteLerps.empty()) {
        std::erase_if(toLerpParameters, [this](const auto& lerp) {
            return std::find(toDeleteLerps.begin(), toDeleteLerps.end(), lerp.get()) != toDeleteLerps.end();
        });
    }
    toDeleteLerps.clear();
    // Ramps asked for during this frame (before this step) start moving on the next one.
    for (auto& lerp : lerpPool)
        toLerpParameters.push_back(std::move(lerp));
    lerpPool.clear();
}

engine::EventHandle FMODSoundManager::FindEvent(std::string_view name) const {
    auto it = eventDictionry.find(name);
    return it == eventDictionry.end() ? engine::EventHandle{} : it->second;
}
