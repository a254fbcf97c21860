#pragma once
// Writes down what the player did (every touch's position in each frame, every key press) so that a run
// can be replayed: write() saves it as an input script of strokes, keys and frame waits, by screen point.
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/math/Vector2.h"

#include <string>
#include <vector>

namespace engine {

class Engine;

class InputRecorder {
public:
    explicit InputRecorder(Engine& engine);

    // Reads this frame's touches and keys; call it once per frame after Engine::step(), from the first
    // frame the replay should cover.
    void observe();
    // The recording as a script; touches and keys still held are released in the frame after the last.
    InputScript script() const;
    // Saves script() as JSON; false (with a log line) when the file cannot be written.
    bool write(const std::string& path) const;
    long long frames() const { return frame_; }

private:
    struct Activity {
        long long start = 0, end = -1; // frames, both included
        long long order = 0;           // the sequence of presses, so replayed fingers keep their order
        ScriptGesture gesture;         // a stroke or a key
    };
    struct OpenKey {
        Key key;
        long long start;
        long long order;
    };

    Engine& engine_;
    long long frame_ = 0;
    long long order_ = 0;
    std::vector<Activity> done_;
    std::vector<Activity> openFingers_;
    std::vector<OpenKey> openKeys_;
};

} // namespace engine
