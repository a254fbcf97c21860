#pragma once
// One gesture turned into the raw finger and key reports of each of its frames, with every point already
// in screen pixels. The moves of drags, swipes and circles are made frame by frame as they are fed, so a
// long gesture costs no memory up front. The script player and the monkey both play gestures through it, and
// it remembers what it pressed so that an interrupted gesture can still let go.
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/math/Vector2.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GestureTrack {
public:
    // Finds a point's screen position; on failure returns nothing and says why.
    using Resolve = std::function<std::optional<Vector2>(const ScriptPoint&, std::string& error)>;

    struct Report {
        enum class Kind { Down, Move, Up, Cancel, KeyDown, KeyUp };
        int frame = 0; // from the gesture's first frame
        Kind kind = Kind::Down;
        int finger = 0;
        Key key = Key::Escape;
        Vector2 pos;
        int member = 0; // of a multi: reports of one frame reach the input in the script's order
    };

    GestureTrack() = default;
    // False, with `error` set, when a point cannot be resolved; nothing is pressed then.
    bool build(const ScriptGesture& gesture, const Resolve& resolve, Vector2 screen, std::string& error);

    // Frames the gesture occupies, from the first press to the last release.
    int length() const { return length_; }
    // Sends the reports of frame `frame` (0 .. length()-1).
    void feed(Input& input, int frame);
    // Lets go of whatever is still pressed, at its last position; the track is then spent.
    void release(Input& input);
    bool pressing() const { return !held_.empty() || !keys_.empty(); }

private:
    bool add(const ScriptGesture& g, int member, int finger, int start, const Resolve& resolve,
             Vector2 screen, std::string& error);

    void send(Input& input, const Report& r);

    // The even moves of a drag, swipe or circle: move i (1 .. frames) at frame first + i - 1.
    struct Motion {
        int member, finger, first, frames;
        std::function<Vector2(float)> at;
    };
    std::vector<Report> reports_; // presses, releases, stroke points and keys, ordered by frame
    std::vector<Motion> motions_;
    std::vector<Report> now_; // the reports of the frame being fed
    size_t next_ = 0;
    int length_ = 0;
    struct Held {
        int finger;
        Vector2 pos;
    };
    std::vector<Held> held_;
    std::vector<Key> keys_;
};

} // namespace engine
