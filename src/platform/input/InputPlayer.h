#pragma once
// Plays an input script into the engine's input, one frame at a time: the app calls beforeFrame() before
// each engine step. Gestures become raw finger and key reports; waits hold the script until a frame count,
// an event, a scene, an active object or a named condition; a wait past its timeout fails the run.
#include "platform/input/GestureTrack.h"
#include "platform/input/InputScript.h"
#include "platform/math/Vector2.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Engine;

class InputPlayer {
public:
    // Finds an object's screen position by its path (the app asks the main camera); nothing when the
    // object is missing or cannot be placed on the screen.
    using Locator = std::function<std::optional<Vector2>(const std::string& path)>;

    InputPlayer(Engine& engine, InputScript script, Locator locator = {});
    // Lets go of anything still pressed. Destroy the player before the engine.
    ~InputPlayer();
    InputPlayer(const InputPlayer&) = delete;
    InputPlayer& operator=(const InputPlayer&) = delete;

    // Reports this frame's input; call it right before Engine::step().
    void beforeFrame();
    // True once every step has run, or the run has failed.
    bool finished() const { return finished_; }
    bool failed() const { return !failure_.empty(); }
    // "input script FILE: step N (waitEvent "Name"): reason"; empty while the run is fine.
    const std::string& failure() const { return failure_; }
    // Index of the step being played (steps().size() once finished).
    size_t currentStep() const { return index_; }
    // Frames played so far (calls of beforeFrame()).
    long long frame() const { return frame_; }
    // Stops the script at once and lets go of every finger and key it holds.
    void stop();

private:
    bool startStep(const ScriptStep& step);
    // True when the current step is done and the next one may start in this same frame.
    bool runStep(const ScriptStep& step);
    bool conditionMet(const ScriptStep& step) const;
    void fail(const std::string& reason);
    std::optional<Vector2> resolve(const ScriptPoint& p, std::string& error) const;
    void advance();

    Engine& engine_;
    InputScript script_;
    Locator locator_;
    size_t index_ = 0;
    bool started_ = false;
    bool finished_ = false;
    std::string failure_;
    long long frame_ = 0;
    long long stepFrames_ = 0; // frames the current step has taken
    GestureTrack track_;
    // Shared with the event observer, which may outlive a wait but never the player.
    struct EventWatch {
        std::string name;
        bool armed = false;
        bool seen = false;
    };
    std::shared_ptr<EventWatch> watch_;
    int observer_ = 0;
};

} // namespace engine
