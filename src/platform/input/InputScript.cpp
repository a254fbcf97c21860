/*
 * Converts input scripts between JSON text and the step list that a player runs and a recorder
 * fills. load() reads a file and hands it to parse(), where Reader walks the document, finds the
 * action key of each step, checks its options and appends a ScriptStep. Reading stops at the first
 * error, and no script is returned then. toJson() goes the other way through gestureJson() and
 * pointJson(), writing gesture times as frames and leaving out several values that equal the
 * reader's defaults, so the two directions must change together. span() gives a gesture's length
 * in frames, on which the overlap check relies.
 */
#include "platform/input/InputScript.h"
#include "platform/data/DataNode.h"
#include "platform/data/JsonReader.h"
#include "platform/data/StrictJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace engine {

// Written scripts keep the action first, as people write them.
using ojson = nlohmann::ordered_json;

namespace {

constexpr int kMaxGestureFrames = InputScript::kMaxGestureFrames;
constexpr long long kMaxWaitFrames = InputScript::kMaxWaitFrames;
constexpr double kMaxNumber = InputScript::kMaxNumber;

// A key listed here marks a step's action; other keys are taken as options. A new action needs an
// entry here as well as a branch in readStep() or gesture(), and no option may share a name with
// an action, or actionOf() would count two.
const std::initializer_list<const char*> kActions = {
    "tap",        "hold",      "drag", "swipe",       "circle",       "stroke",
    "key",        "multi",     "wait", "waitFrames",  "waitEvent",    "waitScene",
    "waitActive", "waitUntil", "log",  "expectScene", "expectActive", "expectTrue"};

class Reader {
public:
    // `r` stops at the first failure, so every check below may assume the ones before it held.
    Reader(InputScript& script, JsonReader& r) : script_(script), r_(r) {}

    void read(const DataNode& root) {
        DataNode steps = root;
        if (root.isObject()) {
            for (const std::string& key : root.keys()) {
                if (key == "steps" || key == "description") continue;
                if (key == "screen") {
                    readScreen(root.get(key));
                    continue;
                }
                fail(root.get(key), "unknown key (a script has \"steps\", \"screen\" and \"description\")");
            }
            if (!root.has("steps")) fail(root, "missing \"steps\"");
            // The description is checked but not stored, so a script written back by toJson()
            // loses it.
            if (root.has("description") && !root.get("description").isString())
                fail(root.get("description"), "expected a string" + got(root.get("description")));
            steps = root.get("steps");
        } else if (!root.isArray()) {
            fail(root, "expected a list of steps or an object with \"steps\"" + got(root));
        }
        if (!steps.isArray()) fail(steps, "expected a list of steps" + got(steps));
        for (size_t i = 0; i < steps.size(); ++i)
            script_.steps().push_back(readStep(steps.at(i)));
    }

private:
    void readScreen(const DataNode& v) {
        // Size and type are tested before asInt() is used. Both sides must be from 1 to 100000,
        // which also keeps the casts to int below in range.
        if (!v.isArray() || v.size() != 2 || !v.at(0).isInteger() || !v.at(1).isInteger() ||
            v.at(0).asInt() < 1 || v.at(1).asInt() < 1 || v.at(0).asInt() > 100000 ||
            v.at(1).asInt() > 100000)
            fail(v, "expected [width, height] in whole pixels above 0");
        script_.setScreen(int(v.at(0).asInt()), int(v.at(1).asInt()));
    }

    static bool isAction(const std::string& key) {
        return std::find_if(kActions.begin(), kActions.end(), [&](const char* a) { return key == a; }) !=
               kActions.end();
    }

    // The single action key of a step or gesture.
    std::string actionOf(const DataNode& step) {
        if (!step.isObject()) fail(step, "expected a step object" + got(step));
        std::string action;
        for (const std::string& key : step.keys()) {
            // Unknown keys are skipped here and left to allowOnly(), which can name the action in
            // its message.
            if (!isAction(key)) continue;
            if (!action.empty())
                fail(step, "a step has one action, found \"" + action + "\" and \"" + key + "\"");
            action = key;
        }
        if (action.empty())
            fail(step, "no action (tap, hold, drag, swipe, circle, stroke, key, multi, wait, "
                       "waitFrames, waitEvent, waitScene, waitActive, waitUntil, log, expect...)");
        return action;
    }

    // Every key besides the action must be one of `options`.
    void allowOnly(const DataNode& step, const std::string& action,
                   std::initializer_list<const char*> options) {
        for (const std::string& key : step.keys()) {
            if (key == action) continue;
            bool ok = std::find_if(options.begin(), options.end(), [&](const char* o) { return key == o; }) !=
                      options.end();
            if (!ok) fail(step.get(key), "unknown option for " + action);
        }
    }

    static std::string label(const std::string& action, const DataNode& value) {
        std::string text = value.dump();
        // The player quotes labels in its failure messages, so long values are cut to at most 57
        // bytes plus the dots.
        if (text.size() > 60) {
            // A byte of the form 10xxxxxx continues a character, so the cut moves back to a first
            // byte: with a three-byte character in bytes 55 to 57 it ends at 55 and drops that
            // character whole.
            size_t cut = 57;
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
                --cut; // whole UTF-8 characters
            text = text.substr(0, cut) + "...";
        }
        return action + " " + text;
    }

    // Reads an optional number and checks its type, then the lower bound, then the upper one. The
    // fallback is returned without these checks. With min 0 and minExclusive set, 0 fails while
    // 0.001 passes.
    double number(const DataNode& step, const char* key, double fallback, double min,
                  bool minExclusive = false, double max = kMaxNumber) {
        if (!step.has(key)) return fallback;
        DataNode v = step.get(key);
        if (!v.isNumber()) fail(v, "expected a number" + got(v));
        double d = v.asDouble();
        if (!std::isfinite(d) || d < min || (minExclusive && d == min))
            fail(v, std::string("expected a number ") + (minExclusive ? "above " : "of at least ") +
                        JsonReader::shortNumber(min));
        if (d > max) fail(v, "expected a number of at most " + JsonReader::shortNumber(max));
        return d;
    }

    // Works like number() for whole values. The fallback is not checked here either, which lets
    // common() use -1 for a finger that was not given although the lowest accepted value is 0.
    long long integer(const DataNode& step, const char* key, long long fallback, long long min,
                      long long max = kMaxWaitFrames) {
        if (!step.has(key)) return fallback;
        DataNode v = step.get(key);
        if (!v.isInteger()) fail(v, "expected a whole number" + got(v));
        // Checked as a double first: a number above the range of long long only fits an unsigned.
        if (v.asDouble() > double(max) || v.asInt() > max)
            fail(v, "expected a whole number of at most " + std::to_string(max));
        if (v.asInt() < min) fail(v, "expected a whole number of at least " + std::to_string(min));
        return v.asInt();
    }

    std::string text(const DataNode& v) {
        if (!v.isString()) fail(v, "expected a string" + got(v));
        if (v.asString().empty()) fail(v, "expected a non-empty string");
        return v.asString();
    }

    Vector2 pair(const DataNode& v, const char* what) {
        if (!v.isArray() || v.size() != 2 || !v.at(0).isNumber() || !v.at(1).isNumber())
            fail(v, std::string("expected ") + what);
        double x = v.at(0).asDouble(), y = v.at(1).asDouble();
        // Written as a negated comparison so that NaN, for which every ordering test is false,
        // fails too. Negative values pass, as an offset may need them.
        if (!(std::fabs(x) <= kMaxNumber && std::fabs(y) <= kMaxNumber))
            fail(v, "expected numbers from -1e+06 to 1e+06");
        return {float(x), float(y)};
    }

    ScriptPoint point(const DataNode& v) {
        static const char* kPoint =
            "a point: [x, y] in pixels, {\"frac\": [fx, fy]} or {\"object\": \"Path\"}";
        ScriptPoint p;
        if (v.isArray()) {
            p.value = pair(v, kPoint);
            return p;
        }
        if (!v.isObject()) fail(v, std::string("expected ") + kPoint + got(v));
        // "frac" is looked for first, so a point with both "frac" and "object" is refused as
        // having an unknown key.
        if (v.has("frac")) {
            for (const std::string& key : v.keys())
                if (key != "frac") fail(v.get(key), "unknown key in a screen-fraction point");
            p.kind = ScriptPoint::Kind::Fraction;
            p.value = pair(v.get("frac"), "[fx, fy], fractions of the screen");
            return p;
        }
        if (v.has("object")) {
            for (const std::string& key : v.keys())
                if (key != "object" && key != "offset")
                    fail(v.get(key), "unknown key in an object point (it has \"object\" and \"offset\")");
            p.kind = ScriptPoint::Kind::Object;
            p.object = text(v.get("object"));
            if (v.has("offset")) p.value = pair(v.get("offset"), "[dx, dy] in pixels");
            return p;
        }
        fail(v, std::string("expected ") + kPoint);
    }

    // Seconds under `secondsKey`, or whole frames under "frames"; never both.
    int duration(const DataNode& step, const char* secondsKey, double fallbackSeconds, int minFrames) {
        if (step.has("frames") && step.has(secondsKey))
            fail(step, std::string("give \"frames\" or \"") + secondsKey + "\", not both");
        if (step.has("frames")) return int(integer(step, "frames", 0, minFrames, kMaxGestureFrames));
        // The limit is kMaxGestureFrames turned into seconds, so both ways of giving a time allow
        // the same length. A duration of 0 rounds to 0 frames and is raised to minFrames, which is
        // 1 for the callers here.
        double s = number(step, secondsKey, fallbackSeconds, 0, false,
                          double(kMaxGestureFrames) / kScriptFramesPerSecond);
        return int(std::max<long long>(minFrames, InputScript::secondsToFrames(s)));
    }

    // Reads the options that several gesture kinds share. allowOnly() has run before, so a kind
    // that does not take holdStart, holdEnd or finger simply gets the fallback. A finger of -1
    // means none was chosen; readMembers() replaces it inside a multi.
    void common(ScriptGesture& g, const DataNode& step, bool inMulti) {
        if (step.has("delay")) {
            if (!inMulti) fail(step.get("delay"), "\"delay\" is for the fingers of a multi; use a wait step");
            g.delay = int(integer(step, "delay", 0, 0, kMaxWaitFrames));
        }
        g.finger = int(integer(step, "finger", -1, 0));
        g.holdStart = int(integer(step, "holdStart", 0, 0, kMaxGestureFrames));
        g.holdEnd = int(integer(step, "holdEnd", 0, 0, kMaxGestureFrames));
    }

    // Builds one gesture from its action key. Each branch has allowOnly() refuse options the
    // action does not take before it reads any value, and times end up in frames whichever unit
    // was used. A multi comes back into this method through readMembers() with inMulti set, and
    // goes no deeper than that.
    ScriptGesture gesture(const DataNode& step, const std::string& action, bool inMulti) {
        ScriptGesture g;
        const DataNode v = step.get(action);
        if (action == "tap" || action == "hold") {
            // "seconds" is let through for both actions so that a tap can give the clearer message
            // below.
            allowOnly(step, action, {"frames", "seconds", "finger", "delay"});
            g.kind = action == "tap" ? GestureKind::Tap : GestureKind::Hold;
            g.points.push_back(point(v));
            if (action == "tap") {
                if (step.has("seconds")) fail(step.get("seconds"), "a tap is timed in \"frames\"");
                g.frames = int(integer(step, "frames", 2, 1, kMaxGestureFrames));
            } else {
                g.frames = duration(step, "seconds", 1.0, 1);
            }
        } else if (action == "drag") {
            allowOnly(step, action, {"to", "duration", "frames", "holdStart", "holdEnd", "finger", "delay"});
            g.kind = GestureKind::Drag;
            // The first element tells the two forms apart: in [40, 60] it is a number, so this is
            // a point, while in [[40, 60], [90, 60]] it is an array, so this is a path. An empty
            // list is not a path and fails in point().
            bool isPath = v.isArray() && v.size() > 0 && !v.at(0).isNumber();
            if (isPath) {
                if (step.has("to")) fail(step.get("to"), "a drag along a path has no \"to\"");
                if (v.size() < 2) fail(v, "a drag path needs two points or more");
                for (size_t i = 0; i < v.size(); ++i)
                    g.points.push_back(point(v.at(i)));
            } else {
                g.points.push_back(point(v));
                if (!step.has("to")) fail(step, "a drag from a point needs \"to\"");
                g.points.push_back(point(step.get("to")));
            }
            g.frames = duration(step, "duration", 0.5, 1);
        } else if (action == "swipe") {
            allowOnly(
                step, action,
                {"at", "length", "pixels", "duration", "frames", "holdStart", "holdEnd", "finger", "delay"});
            g.kind = GestureKind::Swipe;
            std::string dir = text(v);
            // Up is positive y, so a swipe's direction has y growing upwards; gestureJson() gets
            // the name back from these signs.
            if (dir == "up")
                g.direction = {0, 1};
            else if (dir == "down")
                g.direction = {0, -1};
            else if (dir == "left")
                g.direction = {-1, 0};
            else if (dir == "right")
                g.direction = {1, 0};
            else
                fail(v, "expected \"up\", \"down\", \"left\" or \"right\"");
            if (step.has("at"))
                g.points.push_back(point(step.get("at")));
            else
                g.points.push_back(ScriptPoint{ScriptPoint::Kind::Fraction, {0.5f, 0.5f}, {}});
            if (step.has("length") && step.has("pixels"))
                fail(step, "give \"length\" (a fraction of the screen) or \"pixels\", not both");
            // lengthInPixels records which key was used, since 0.25 of the screen and 0.25 pixels
            // are the same number; gestureJson() needs it to write the right key.
            if (step.has("pixels")) {
                g.length = float(number(step, "pixels", 0, 0, true));
                g.lengthInPixels = true;
            } else {
                g.length = float(number(step, "length", 0.25, 0, true));
            }
            g.frames = duration(step, "duration", 0.2, 1);
        } else if (action == "circle") {
            allowOnly(step, action,
                      {"radius", "radiusFrac", "turns", "direction", "startAngle", "duration", "frames",
                       "holdStart", "holdEnd", "finger", "delay"});
            g.kind = GestureKind::Circle;
            g.points.push_back(point(v));
            if (step.has("radius") && step.has("radiusFrac"))
                fail(step, "give \"radius\" (pixels) or \"radiusFrac\", not both");
            if (step.has("radiusFrac")) {
                g.radius = float(number(step, "radiusFrac", 0, 0, true));
                g.radiusInPixels = false;
            } else {
                g.radius = float(number(step, "radius", 100, 0, true));
            }
            // turns must be above 0 and at most 1000; the way round is chosen with "direction",
            // not with a negative count.
            g.turns = float(number(step, "turns", 1, 0, true, 1000));
            g.startAngle = float(number(step, "startAngle", 0, -1e6));
            if (step.has("direction")) {
                std::string d = text(step.get("direction"));
                if (d == "cw")
                    g.clockwise = true;
                else if (d != "ccw")
                    fail(step.get("direction"), "expected \"cw\" or \"ccw\"");
            }
            g.frames = duration(step, "duration", 1.0, 1);
        } else if (action == "stroke") {
            allowOnly(step, action, {"cancel", "finger", "delay"});
            g.kind = GestureKind::Stroke;
            // A stroke has no "frames" option because its points are its frames: the first is the
            // press and the last the release, hence the minimum of two.
            if (!v.isArray() || v.size() < 2 || v.size() > size_t(kMaxGestureFrames))
                fail(v, "expected a list of two points or more, one per frame from press to release");
            for (size_t i = 0; i < v.size(); ++i)
                g.points.push_back(point(v.at(i)));
            if (step.has("cancel")) {
                if (!step.get("cancel").isBool()) fail(step.get("cancel"), "expected true or false");
                g.cancel = step.get("cancel").asBool();
            }
        } else if (action == "key") {
            allowOnly(step, action, {"frames", "delay"});
            g.kind = GestureKind::Key;
            auto k = InputScript::keyFromName(text(v));
            if (!k) fail(v, "unknown key (escape, space, return, f1, left, right, up, down)");
            g.key = *k;
            g.frames = int(integer(step, "frames", 1, 1, kMaxGestureFrames));
        } else if (action == "multi") {
            if (inMulti) fail(v, "a multi cannot hold another multi");
            allowOnly(step, action, {});
            g.kind = GestureKind::Multi;
            readMembers(g, v);
            // Returns before common(), as allowOnly() has ruled out delay, finger and holds for
            // the multi itself; its members carry their own.
            return g;
        }
        common(g, step, inMulti);
        return g;
    }

    void readMembers(ScriptGesture& g, const DataNode& v) {
        if (!v.isArray() || v.size() == 0) fail(v, "expected a list of gestures, one per finger");
        int index = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            std::string a = actionOf(v.at(i));
            if (a == "multi" || a.rfind("wait", 0) == 0 || a == "log" || a.rfind("expect", 0) == 0)
                fail(v.at(i),
                     "a multi holds gestures (tap, hold, drag, swipe, circle, stroke, key), not " + a);
            ScriptGesture m = gesture(v.at(i), a, true);
            // The count goes up for each member that is not a key, even when it names its own
            // finger: tap, key, tap gives fingers 0 and 1, and if the first tap names finger 5 the
            // second still gets 1. gestureJson() counts the same way and relies on it to leave
            // fingers out.
            if (m.kind != GestureKind::Key && m.finger < 0) m.finger = index;
            if (m.kind != GestureKind::Key) ++index;
            g.members.push_back(std::move(m));
        }
        // The same finger twice must not overlap: a press in the frame of its own release is lost. Sorted
        // by finger and start, only neighbours need comparing, however long a recorded multi is.
        std::vector<size_t> order;
        for (size_t i = 0; i < g.members.size(); ++i)
            if (g.members[i].kind != GestureKind::Key) order.push_back(i);
        // The list index breaks ties, so members of one finger that start together are compared in
        // a fixed order.
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const auto &x = g.members[a], &y = g.members[b];
            return x.finger != y.finger ? x.finger < y.finger
                   : x.delay != y.delay ? x.delay < y.delay
                                        : a < b;
        });
        for (size_t k = 1; k < order.size(); ++k) {
            const auto &a = g.members[order[k - 1]], &b = g.members[order[k]];
            // A press fills the frames from delay to delay + span - 1. A tap of 2 frames with
            // delay 0 spans 3 and holds its finger through frame 2, so the same finger may press
            // again from delay 3 on. The error points at whichever of the two comes later in the
            // list.
            if (a.finger == b.finger && b.delay <= a.delay + a.span() - 1)
                fail(v.at(std::max(order[k - 1], order[k])),
                     "finger " + std::to_string(b.finger) + " is already down at that time");
        }
    }

    ScriptStep readStep(const DataNode& step) {
        std::string action = actionOf(step);
        const DataNode v = step.get(action);
        ScriptStep s;
        // The label keeps the value as the script gives it, for instance seconds that are turned
        // into frames below, so that messages match the script.
        s.label = label(action, v);
        if (action == "wait") {
            allowOnly(step, action, {});
            // As long as the longest wait in frames, so that the script is written back as it was read.
            constexpr double kMaxWaitSeconds = double(kMaxWaitFrames) / 30.0;
            if (!v.isNumber() || !std::isfinite(v.asDouble()) || v.asDouble() < 0 ||
                InputScript::secondsToFrames(v.asDouble()) > kMaxWaitFrames)
                fail(v, "expected seconds, a number from 0 to " +
                            std::to_string(static_cast<long long>(kMaxWaitSeconds)));
            // wait and waitFrames share one kind, so toJson() writes both as waitFrames.
            s.kind = StepKind::WaitFrames;
            s.frames = InputScript::secondsToFrames(v.asDouble());
        } else if (action == "waitFrames") {
            allowOnly(step, action, {});
            s.kind = StepKind::WaitFrames;
            s.frames = integer(step, "waitFrames", 0, 0);
        } else if (action == "waitEvent" || action == "waitScene" || action == "waitActive" ||
                   action == "waitUntil") {
            allowOnly(step, action, {"timeout"});
            s.kind = action == "waitEvent"    ? StepKind::WaitEvent
                     : action == "waitScene"  ? StepKind::WaitScene
                     : action == "waitActive" ? StepKind::WaitActive
                                              : StepKind::WaitUntil;
            s.name = text(v);
            double t = number(step, "timeout", InputScript::kDefaultTimeoutSeconds, 0, true);
            // A timeout above 0 may still round to 0 frames. It is raised to 1, since with 0 the
            // player would fail the wait at its first unmet test and toJson() would leave the
            // timeout out.
            s.timeoutFrames = std::max<long long>(1, InputScript::secondsToFrames(t));
        } else if (action == "log") {
            allowOnly(step, action, {});
            s.kind = StepKind::Log;
            // text() is not used here because a log message may be empty.
            if (!v.isString()) fail(v, "expected a string" + got(v));
            s.name = v.asString();
        } else if (action == "expectScene" || action == "expectActive" || action == "expectTrue") {
            allowOnly(step, action, {});
            s.kind = action == "expectScene"    ? StepKind::ExpectScene
                     : action == "expectActive" ? StepKind::ExpectActive
                                                : StepKind::ExpectTrue;
            s.name = text(v);
        } else {
            // The actions left over from kActions are all gestures, so gesture() needs no branch
            // for an unknown name.
            s.kind = StepKind::Gesture;
            s.gesture = gesture(step, action, false);
        }
        return s;
    }

    // Marked noreturn so that methods such as point() can end in a failed check without returning
    // a value.
    [[noreturn]] void fail(const DataNode& at, const std::string& reason) {
        r_.fail(at, reason);
        throw JsonReader::Stop{}; // not reached: the reader stops at its first failure
    }
    static std::string got(const DataNode& v) { return ", got " + v.kindName(); }

    InputScript& script_;
    JsonReader& r_;
};

// The shortest decimal that reads back as the same float, so recorded points print as 412.5, not
// 412.500000000001.
double tidy(float f) {
    char buf[32];
    // Nine significant digits are enough for any finite float, so a match is found there at the
    // latest. 412.5 matches at 6 digits, while 16777216 needs 8.
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, double(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return std::strtod(buf, nullptr);
}

// Whole pixels print as integers.
ojson number(float f) {
    double d = tidy(f);
    // The bound keeps the cast in range; larger whole values are written as floating-point
    // numbers. 412.0 becomes 412.
    if (d == std::floor(d) && std::fabs(d) < 1e9) return ojson(static_cast<long long>(d));
    return ojson(d);
}

ojson pair(Vector2 v) {
    return ojson::array({number(v.x), number(v.y)});
}

ojson pointJson(const ScriptPoint& p) {
    switch (p.kind) {
    case ScriptPoint::Kind::Pixels:
        return pair(p.value);
    case ScriptPoint::Kind::Fraction:
        return ojson{{"frac", pair(p.value)}};
    case ScriptPoint::Kind::Object: {
        ojson j = {{"object", p.object}};
        if (p.value != Vector2{}) j["offset"] = pair(p.value);
        return j;
    }
    }
    return nullptr;
}

// Writes a gesture in a form that Reader::gesture() accepts. The action goes in first, and
// ordered_json keeps it there. Times are written as "frames", whichever unit they were read in.
// index is the finger number a member of a multi would get by default; it is not used otherwise.
ojson gestureJson(const ScriptGesture& g, bool inMulti, int index) {
    ojson j = ojson::object();
    auto points = [&] {
        ojson a = ojson::array();
        for (auto& p : g.points)
            a.push_back(pointJson(p));
        return a;
    };
    switch (g.kind) {
    case GestureKind::Tap:
        j["tap"] = pointJson(g.points[0]);
        j["frames"] = g.frames;
        break;
    case GestureKind::Hold:
        j["hold"] = pointJson(g.points[0]);
        j["frames"] = g.frames;
        break;
    case GestureKind::Drag:
        // A drag is written as a path even if it was read as a point and "to"; both forms give the
        // same list of points.
        j["drag"] = points();
        j["frames"] = g.frames;
        break;
    case GestureKind::Swipe: {
        const char* d = g.direction.x > 0   ? "right"
                        : g.direction.x < 0 ? "left"
                        : g.direction.y > 0 ? "up"
                                            : "down";
        j["swipe"] = d;
        j["at"] = pointJson(g.points[0]);
        j[g.lengthInPixels ? "pixels" : "length"] = number(g.length);
        j["frames"] = g.frames;
        break;
    }
    case GestureKind::Circle:
        j["circle"] = pointJson(g.points[0]);
        j[g.radiusInPixels ? "radius" : "radiusFrac"] = number(g.radius);
        j["turns"] = number(g.turns);
        j["direction"] = g.clockwise ? "cw" : "ccw";
        if (g.startAngle != 0) j["startAngle"] = number(g.startAngle);
        j["frames"] = g.frames;
        break;
    case GestureKind::Stroke:
        j["stroke"] = points();
        if (g.cancel) j["cancel"] = true;
        break;
    case GestureKind::Key:
        j["key"] = InputScript::keyName(g.key);
        if (g.frames != 1) j["frames"] = g.frames;
        break;
    case GestureKind::Multi: {
        ojson a = ojson::array();
        int i = 0;
        for (auto& m : g.members) {
            // i steps past keys, as index does in readMembers(); if the two counts differed, a
            // member written without "finger" would be read back with another one.
            a.push_back(gestureJson(m, true, i));
            if (m.kind != GestureKind::Key) ++i;
        }
        j["multi"] = a;
        break;
    }
    }
    // The other kinds do not take these options, and Reader would refuse the script if they were
    // written.
    if (g.kind == GestureKind::Drag || g.kind == GestureKind::Swipe || g.kind == GestureKind::Circle) {
        if (g.holdStart) j["holdStart"] = g.holdStart;
        if (g.holdEnd) j["holdEnd"] = g.holdEnd;
    }
    // The finger is written if it differs from what the reader would assign: the second tap of a
    // multi gets no key on finger 1 but does on finger 5. Outside a multi, 0 is left out.
    if (g.kind != GestureKind::Key && g.kind != GestureKind::Multi && g.finger >= 0 &&
        g.finger != (inMulti ? index : 0))
        j["finger"] = g.finger;
    if (inMulti && g.delay) j["delay"] = g.delay;
    return j;
}

} // namespace

// Counts the frames from press to release, both included. A tap of 2 frames is 3 long, since
// frames is the distance between the two; a drag of 10 frames with holdStart 3 is 15. A multi
// lasts until its last member ends: a tap of 2 with delay 4 beside that drag gives max(7, 15) =
// 15.
int ScriptGesture::span() const {
    switch (kind) {
    case GestureKind::Tap:
    case GestureKind::Hold:
    case GestureKind::Key:
        return frames + 1;
    case GestureKind::Drag:
    case GestureKind::Swipe:
    case GestureKind::Circle:
        return holdStart + frames + holdEnd + 2;
    case GestureKind::Stroke:
        return int(points.size());
    case GestureKind::Multi: {
        int n = 0;
        for (auto& m : members)
            n = std::max(n, m.delay + m.span());
        return n;
    }
    }
    return 1;
}

// Reading and writing both round through here, so the default timeout compares equal in toJson().
// Negative input gives 0.
long long InputScript::secondsToFrames(double seconds) {
    // Beyond a few months of frames a wait means "forever"; the cap keeps the rounding defined.
    return std::llround(std::clamp(seconds, 0.0, 1e7) * kScriptFramesPerSecond);
}

// The names are part of the script format and must differ, because keyFromName() looks keys up
// through them. A value without a case of its own comes out as "escape".
std::string InputScript::keyName(Key k) {
    switch (k) {
    case Key::Escape:
        return "escape";
    case Key::Space:
        return "space";
    case Key::Return:
        return "return";
    case Key::F1:
        return "f1";
    case Key::Left:
        return "left";
    case Key::Right:
        return "right";
    case Key::Up:
        return "up";
    case Key::Down:
        return "down";
    case Key::Count:
        break;
    }
    return "escape";
}

// Tries the values from 0 up to Count, so the Key values must stay consecutive. The match is
// exact: "Escape" with a capital gives nothing.
std::optional<Key> InputScript::keyFromName(std::string_view name) {
    for (int i = 0; i < int(Key::Count); ++i)
        if (keyName(Key(i)) == name) return Key(i);
    return std::nullopt;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    std::string text;
    if (!StrictJson::readFile(path, text, error)) return std::nullopt;
    return parse(text, path, error);
}

std::optional<InputScript> InputScript::parse(std::string_view text, const std::string& source,
                                              std::string& error) {
    auto doc = StrictJson::parse(text, source, error);
    if (!doc) return std::nullopt;
    InputScript script;
    script.source_ = source;
    std::vector<std::string> errors;
    JsonReader r(source, errors, JsonReader::Mode::FirstError);
    // DataNode is given the raw pointer, so doc must live until the read is done. On failure the
    // partly filled script is dropped and the first message is handed out.
    if (!r.run([&] { Reader(script, r).read(DataNode(doc.get(), "")); })) {
        error = errors.front();
        return std::nullopt;
    }
    return script;
}

std::string InputScript::toJson() const {
    // One step per line keeps recorded scripts readable and diffable.
    std::string out = "{\n";
    // A width of 0 means no screen was given, and the reader would refuse it, so the key is left
    // out.
    if (screenWidth_ > 0)
        out +=
            "  \"screen\": [" + std::to_string(screenWidth_) + ", " + std::to_string(screenHeight_) + "],\n";
    out += "  \"steps\": [";
    for (size_t i = 0; i < steps_.size(); ++i) {
        const ScriptStep& s = steps_[i];
        ojson j;
        switch (s.kind) {
        case StepKind::Gesture:
            j = gestureJson(s.gesture, false, 0);
            break;
        case StepKind::WaitFrames:
            j = ojson{{"waitFrames", s.frames}};
            break;
        case StepKind::WaitEvent:
            j = ojson{{"waitEvent", s.name}};
            break;
        case StepKind::WaitScene:
            j = ojson{{"waitScene", s.name}};
            break;
        case StepKind::WaitActive:
            j = ojson{{"waitActive", s.name}};
            break;
        case StepKind::WaitUntil:
            j = ojson{{"waitUntil", s.name}};
            break;
        case StepKind::Log:
            j = ojson{{"log", s.name}};
            break;
        case StepKind::ExpectScene:
            j = ojson{{"expectScene", s.name}};
            break;
        case StepKind::ExpectActive:
            j = ojson{{"expectActive", s.name}};
            break;
        case StepKind::ExpectTrue:
            j = ojson{{"expectTrue", s.name}};
            break;
        }
        // The default timeout is left out, so such a step takes whatever default the reader has
        // when the file is loaded. Others are written in seconds, and rounding them again on
        // reading gives back the frame count.
        if (s.timeoutFrames > 0 && s.timeoutFrames != secondsToFrames(kDefaultTimeoutSeconds))
            j["timeout"] = double(s.timeoutFrames) / kScriptFramesPerSecond;
        out += (i ? ",\n    " : "\n    ") + j.dump();
    }
    out += steps_.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

} // namespace engine
