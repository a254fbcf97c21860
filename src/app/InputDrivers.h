#pragma once
// What plays the game in a run besides a person: an input script, the per-scene playthrough scripts of
// --autoplay, the monkey, and the recorder of --record. The run loops call beforeFrame() and afterFrame()
// around every engine step.
#include <memory>
#include <string>

namespace engine {
class Engine;
class InputPlayer;
class InputRecorder;
class Monkey;
} // namespace engine

namespace velun {

struct AppOptions;

class InputDrivers {
public:
    InputDrivers(engine::Engine& engine, const AppOptions& options);
    ~InputDrivers();

    // False (with the message printed) when the --input script can't be read.
    bool ready() const { return ready_; }
    void beforeFrame();
    void afterFrame();
    // A script's wait timed out (or its step failed): the message, else empty.
    const std::string& failure() const { return failure_; }
    // Every script and gesture that was asked for has played to its end.
    bool done() const;
    // An autoplay run has watched the credits and come back to the menu: the story is over.
    bool storyOver() const { return storyOver_; }
    // Writes the recording, if one was asked for.
    void finish();

private:
    void onSceneActivated(const std::string& scene);

    engine::Engine& engine_;
    const AppOptions& options_;
    std::unique_ptr<engine::InputPlayer> player_;
    std::unique_ptr<engine::InputPlayer> autoplay_;
    std::unique_ptr<engine::Monkey> monkey_;
    std::unique_ptr<engine::InputRecorder> recorder_;
    std::string pendingAutoplay_;
    std::string failure_;
    bool ready_ = true;
    bool creditsPlayed_ = false;
    bool storyOver_ = false;
};

} // namespace velun
