#pragma once
// The one way the game drives the audio engine: long-running events kept by name so any component can
// stop them or change their parameters later, parameter ramps stepped once per frame, and one-shots.
// It lives on the long-lived manager object, so an event one stage starts can be reached by the next.
#include "audio/FMODParameterLerper.h"
#include "platform/audio/AudioTypes.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioEngine;
class Transform;
} // namespace engine

class FMODSoundManager : public engine::Component {
public:
    static engine::Ref<FMODSoundManager> Instance;

    std::map<std::string, engine::EventHandle, std::less<>> eventDictionry;
    std::vector<std::unique_ptr<FMODParameterLerper>> toLerpParameters;
    std::vector<std::unique_ptr<FMODParameterLerper>> lerpPool;
    std::vector<FMODParameterLerper*> toDeleteLerps;

    // Told of every one-shot request (path and position) before it reaches the audio engine; for tools
    // and tests, which cannot otherwise tell one fire-and-forget sound from another.
    std::function<void(const std::string&, engine::Vector3)> oneShotObserver;

    void PlayEvent(const std::string& name, const engine::Transform* sourceTransform, bool is3D);
    void StopEvent(const std::string& soundName, bool doRelease);
    void SetParameter(const std::string& eventName, const std::string& parameterName, float value);
    void LerpParameter(const std::string& eventName, const std::string& parameterName, float from, float to,
                       float lerpTime, float waitTiem, bool stopAtEnd, bool deletePreviousParameters);
    void PlayOneShot(const std::string& name, engine::Vector3 position);
    void PrintEventList();
    void LerpParameters(float deltaTime);
    void SearchExistingInPool(const std::string& eventName);

    // The handle the table holds under a name; an invalid handle when there is none.
    engine::EventHandle FindEvent(std::string_view name) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::AudioEngine& audio() const;
};
