#pragma once
// One ramp of one parameter on one event instance: an optional delay, then a straight line from a start
// value to a target over a time, written to the instance every step. The sound manager owns and steps it.
#include "platform/audio/AudioTypes.h"

#include <string>

namespace engine {
class AudioEngine;
}

class FMODParameterLerper {
public:
    FMODParameterLerper(float waitTime, float lerpTime, float from, float to, std::string parameter,
                        std::string eventName, engine::EventHandle instance, bool stopAtEnd);

    bool StopAtEnd() const { return stopAtEnd; }
    const std::string& EventName() const { return eventName; }
    const std::string& ParameterName() const { return parameterName; }
    engine::EventHandle EventInstance() const { return eventInstance; }

    // One step of the ramp; writes go to the handle copied at creation, whatever the table holds now.
    void UpdateTimer(float deltaTime, engine::AudioEngine& audio);

    bool ended = false;

private:
    std::string parameterName;
    std::string eventName;
    engine::EventHandle eventInstance;
    float timer = 0;
    float waitTime = 0;
    float lerpTime = 0;
    float from = 0;
    float to = 0;
    bool stopAtEnd = false;
    bool needsWaitTime = false;
};
