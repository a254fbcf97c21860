#include "audio/FMODParameterLerper.h"

#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <utility>

FMODParameterLerper::FMODParameterLerper(float waitTime, float lerpTime, float from, float to,
                                         std::string parameter, std::string eventName,
                                         engine::EventHandle instance, bool stopAtEnd)
    : parameterName(std::move(parameter)), eventName(std::move(eventName)), eventInstance(instance),
      waitTime(waitTime), lerpTime(lerpTime), from(from), to(to), stopAtEnd(stopAtEnd),
      needsWaitTime(waitTime != 0) {}

void FMODParameterLerper::UpdateTimer(float deltaTime, engine::AudioEngine& audio) {
    if (needsWaitTime) {
        // The delay ends on a step of its own: nothing is written on it, and the overshoot is dropped.
        timer += deltaTime;
        if (std::clamp(timer / waitTime, 0.0f, 1.0f) == 1.0f) {
            needsWaitTime = false;
            timer = 0;
        }
        return;
    }
    if (ended) return;
    timer += deltaTime;
    // A zero-length ramp is at its end on its first step, even a step of no time (a paused game).
    const float t = lerpTime > 0 ? timer / lerpTime : 1.0f;
    const float value = from + (to - from) * std::clamp(t, 0.0f, 1.0f);
    audio.setParameter(eventInstance, parameterName, value);
    if (t >= 1) ended = true;
}
