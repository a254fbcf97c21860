#pragma once
// One gesture turned into the raw finger and key reports of each of its frames, with every point already
// in screen pixels. The script player and the monkey both play gestures through it, and it remembers what
// it pressed so that an interrupted gesture can still let go.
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
    const std::vector<Report>& reports() const { return reports_; }

private:
    bool add(const ScriptGesture& g, int finger, int start, const Resolve& resolve, Vector2 screen,
             std::string& error);

    std::vector<Report> reports_; // ordered by frame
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
