#pragma once
// Plays an animator controller on its object: parameters set by the game, states that play clips at a
// speed (a float parameter may multiply it, so a negative "Speed" plays a clip backward), transitions on
// parameter conditions and exit times, animation events and state behaviours. Stepped by the
// AnimationSystem once per frame; a disabled animator does not advance.
#include "platform/animation/PropertyBinding.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationClip;
class AnimatorController;
class AnimatorStateBehaviour;

// Which clock an animator follows: the game's scaled time, or real time (menus and overlays that animate
// while the game is paused at a time scale of 0).
enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    std::string controller; // resource path of the controller
    float speed = 1;        // multiplies every state's speed
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void Awake() override;

    // Parameters. An unknown name or a parameter of another kind is one log line and changes nothing.
    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const; // also reads a trigger
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Plays a state from `normalizedTime` (0 is its start); the state's enter behaviours run on the next
    // step. An unknown state is one log line and changes nothing.
    void Play(const std::string& state, float normalizedTime = 0);
    void PlayFromStart(const std::string& state); // "Play" for calls bound in data
    std::string GetCurrentStateName() const;
    bool IsInState(const std::string& state) const;
    // Time in the current state as a fraction of its clip; a looping clip counts its loops (2.25 is a
    // quarter into the third loop).
    float normalizedTime() const;
    float stateTime() const; // seconds into the clip
    bool isBlending() const { return blendDuration_ > 0; }

    // Uses another controller from the next call on (parameters start from its defaults).
    void setController(const std::string& path);
    // Null while no controller is set or when it failed to load.
    const AnimatorController* controllerAsset() const;
    // Finds the objects of the current state's curves again (after children were added or renamed).
    void Rebind();

    // One frame: advance, events, transitions, curves, state updates. Called by the AnimationSystem.
    void advance(float deltaTime);

private:
    struct Live;
    void ensureLoaded() const;
    void load();
    int parameter(const std::string& name, int kindMask, const char* kindName) const;
    void enterState(int state, float normalizedTime);
    void syncStateCallbacks();
    bool advanceTime(float delta);
    void fireEvents(float from, float to, bool forward, bool inclusiveStart);
    void evaluateTransitions();
    void applyCurves(float deltaTime);
    const AnimationClip* clip() const;
    float length() const;

    std::unique_ptr<Live> live_;
    float blendDuration_ = 0;
};

} // namespace engine
