#pragma once
// A cinematic as loaded from JSON: a duration and tracks, each bound by path to an object, that switch
// things on and off, play animator states, move values along curves, hold field values, call operations
// and start audio events at their times. Played by a CinematicDirector.
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioTypes.h"
#include "platform/data/OpArg.h"

#include <string>
#include <vector>

namespace engine {

struct OpInfo;
struct TypeInfo;

struct TimelineSpan {
    double start = 0;
    double end = 0;
    std::vector<float> value; // field tracks: the value held during the span
};

struct TimelineAnimatorCue {
    double time = 0;
    std::string state;
    float normalizedTime = 0;
};

struct TimelineSignal {
    double time = 0;
    std::string target; // from the director's object
    const TypeInfo* component = nullptr;
    const OpInfo* operation = nullptr;
    OpArg argument; // object arguments are kept as a path string
};

struct TimelineAudioCue {
    double start = 0;
    double end = -1; // < 0: the event plays on by itself
    std::string event;
    StopMode stopMode = StopMode::AllowFadeOut;
};

struct TimelineTrack {
    enum class Kind { Activation, Animator, Curves, Field, Signal, Audio };
    Kind kind = Kind::Activation;
    std::string name;                      // optional, for messages
    std::string target;                    // from the director's object ("" is the object itself)
    const TypeInfo* component = nullptr;   // activation of a component
    std::vector<TimelineSpan> spans;       // activation, field
    std::vector<TimelineAnimatorCue> cues; // animator
    std::vector<ClipCurve> curves;         // curves (paths from the track's target)
    PropertyTarget field;                  // field (path empty: the target itself)
    std::vector<TimelineSignal> signals;   // signal
    std::vector<TimelineAudioCue> audio;   // audio
};

class Timeline {
public:
    std::string file;
    double duration = 0;
    std::vector<TimelineTrack> tracks;
};

} // namespace engine
