#pragma once
// An animator's state machine as loaded from JSON: parameters with defaults, states that play clips, and
// transitions between them. Shared read-only by every animator that uses it; the live values are in the
// Animator.
#include "platform/animation/AnimationClip.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DataNode;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    int parameter = -1;
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1; // -1: from any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;               // fraction of the source state's clip
    float duration = 0;               // seconds of blending into the new state
    float offset = 0;                 // normalized time the new state starts at
    bool canTransitionToSelf = false; // any-state transitions only
};

// A behaviour listed on a state: its registered type and the data its fields are read from.
struct AnimatorBehaviourSpec {
    const TypeInfo* type = nullptr;
    const void* data = nullptr; // the JSON entry, kept alive by the controller
    std::string path;           // its JSON path, for messages
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip; // may be null: an empty state of one second
    float speed = 1;
    int speedParameter = -1; // a float parameter that multiplies the speed
    std::vector<AnimatorBehaviourSpec> behaviours;
};

class AnimatorController {
public:
    std::string file;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions; // any-state transitions are checked first, in file order
    int defaultState = 0;
    std::shared_ptr<const void> document; // the parsed file, for the behaviours' data

    int findParameter(const std::string& n) const {
        auto it = parameterIndex.find(n);
        return it == parameterIndex.end() ? -1 : it->second;
    }
    int findState(const std::string& n) const {
        auto it = stateIndex.find(n);
        return it == stateIndex.end() ? -1 : it->second;
    }

    std::map<std::string, int> parameterIndex;
    std::map<std::string, int> stateIndex;
};

} // namespace engine
