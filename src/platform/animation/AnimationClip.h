#pragma once
// A clip: curves that move an object and its descendants over a length of time, and animation events that
// call operations by name at points of it. Loaded from JSON by the AnimationSystem and shared by every
// animator that plays it.
#include "platform/animation/AnimationCurve.h"
#include "platform/animation/PropertyBinding.h"
#include "platform/data/OpArg.h"

#include <string>
#include <vector>

namespace engine {

struct TypeInfo;

struct AnimationEvent {
    float time = 0;
    std::string operation;
    OpArg argument;                 // as written: none, an int, a number, a boolean or a string
    const TypeInfo* only = nullptr; // "component": only components of this type receive it
};

struct ClipCurve {
    PropertyTarget target;
    AnimationCurve curve;
};

class AnimationClip {
public:
    std::string name; // the resource path, or "<controller>#<state>" for an inline clip
    float duration = 0;
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<AnimationEvent> events; // in time order (equal times keep their file order)
};

} // namespace engine
