#pragma once
// A parsed input script: the steps (gestures, waits, log lines, checks) that an InputPlayer plays into the
// engine's input, frame by frame. Loading is strict: a bad file gives the file, the JSON path and the reason,
// and no script. The language is described in docs/input-scripts.md.
#include "platform/input/Input.h"
#include "platform/math/Vector2.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Scripts count time in frames of the fixed 1/30 s, so a script plays the same in a window and headless.
inline constexpr int kScriptFramesPerSecond = 30;

// A screen point: pixels (y up from the bottom-left), fractions of the screen, or an object whose screen
// position the player's locator finds when the gesture starts.
struct ScriptPoint {
    enum class Kind { Pixels, Fraction, Object };
    Kind kind = Kind::Pixels;
    Vector2 value; // pixels or fractions; for an object, an offset in pixels from its screen position
    std::string object;
};

enum class GestureKind { Tap, Hold, Drag, Swipe, Circle, Stroke, Key, Multi };

struct ScriptGesture {
    GestureKind kind = GestureKind::Tap;
    // Tap, hold, swipe: the point pressed. Drag: the path (two or more). Circle: the centre. Stroke: one
    // point per frame, from the press to the release.
    std::vector<ScriptPoint> points;
    // Tap, hold, key: frames between press and release. Drag, swipe, circle: frames spent moving.
    int frames = 0;
    int holdStart = 0; // frames still after the press, before moving
    int holdEnd = 0;   // frames still at the end, before the release
    int delay = 0;     // frames after the start of a multi
    int finger = -1;   // -1: 0 alone, the member's index in a multi
    Vector2 direction; // swipe: a unit vector
    float length = 0;  // swipe: a fraction of the screen side it runs along, or pixels
    bool lengthInPixels = false;
    float radius = 0; // circle: pixels, or a fraction of the shorter screen side
    bool radiusInPixels = true;
    float turns = 1;
    bool clockwise = false;
    float startAngle = 0; // degrees, 0 to the right of the centre, counter-clockwise
    bool cancel = false;  // stroke: the touch ends canceled
    Key key = Key::Escape;
    std::vector<ScriptGesture> members; // multi

    // Frames from the press to the release, both included (a multi: from its start to its last release).
    int span() const;
    int fingerOr(int fallback) const { return finger >= 0 ? finger : fallback; }
};

enum class StepKind {
    Gesture,
    WaitFrames, // also "wait" in seconds
    WaitEvent,
    WaitScene,
    WaitActive,
    WaitUntil,
    Log,
    ExpectScene,
    ExpectActive,
    ExpectTrue,
};

struct ScriptStep {
    StepKind kind = StepKind::Gesture;
    ScriptGesture gesture;
    long long frames = 0;        // WaitFrames
    std::string name;            // event, scene, object path, predicate or log text
    long long timeoutFrames = 0; // condition waits
    std::string label;           // how messages name the step: waitEvent "Solved"
};

class InputScript {
public:
    static constexpr double kDefaultTimeoutSeconds = 30.0;
    // Beyond these a script is a mistake: an hour-long gesture, a wait of about five weeks in frames
    // (longer waits in seconds mean "forever"), a point or length past a million pixels.
    static constexpr int kMaxGestureFrames = 3600 * kScriptFramesPerSecond;
    static constexpr long long kMaxWaitFrames = 100000000;
    static constexpr double kMaxNumber = 1e6;

    InputScript() = default;
    // Reads a file; on failure returns nothing and sets `error` to "FILE: /json/path: reason".
    static std::optional<InputScript> load(const std::string& path, std::string& error);
    // `source` names the text in messages (a file name).
    static std::optional<InputScript> parse(std::string_view text, const std::string& source,
                                            std::string& error);

    const std::string& source() const { return source_; }
    const std::vector<ScriptStep>& steps() const { return steps_; }
    std::vector<ScriptStep>& steps() { return steps_; }
    // The screen the script was written for (recorded scripts say it); 0 when not given.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreen(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    void setSource(std::string source) { source_ = std::move(source); }

    // Writes the script back as JSON text in the same language (used by the recorder).
    std::string toJson() const;

    static std::string keyName(Key k);
    static std::optional<Key> keyFromName(std::string_view name);
    static long long secondsToFrames(double seconds);

private:
    std::string source_;
    std::vector<ScriptStep> steps_;
    int screenWidth_ = 0, screenHeight_ = 0;
};

} // namespace engine
