#include "platform/input/InputScript.h"
#include "platform/data/JsonReader.h"
#include "platform/data/JsonText.h"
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

using json = nlohmann::json;
// Written scripts keep the action first, as people write them.
using ojson = nlohmann::ordered_json;

namespace {

// Thrown only inside parse() and caught there: a reader deep in a step unwinds to the one place that
// turns it into the message.
struct ScriptError {
    std::string path;
    std::string reason;
};

[[noreturn]] void fail(const std::string& path, std::string reason) {
    throw ScriptError{path, std::move(reason)};
}

constexpr int kMaxGestureFrames = InputScript::kMaxGestureFrames;
constexpr long long kMaxWaitFrames = InputScript::kMaxWaitFrames;
constexpr double kMaxNumber = InputScript::kMaxNumber;

const std::initializer_list<const char*> kActions = {
    "tap",        "hold",      "drag", "swipe",       "circle",       "stroke",
    "key",        "multi",     "wait", "waitFrames",  "waitEvent",    "waitScene",
    "waitActive", "waitUntil", "log",  "expectScene", "expectActive", "expectTrue"};

class Reader {
public:
    explicit Reader(InputScript& script) : script_(script) {}

    void read(const json& root) {
        const json* steps = &root;
        std::string base;
        if (root.is_object()) {
            for (auto& [key, value] : root.items()) {
                if (key == "steps" || key == "description") continue;
                if (key == "screen") {
                    readScreen(value, "/screen");
                    continue;
                }
                fail("/" + JsonText::pointerToken(key),
                     "unknown key (a script has \"steps\", \"screen\" and \"description\")");
            }
            if (!root.contains("steps")) fail("/", "missing \"steps\"");
            if (root.contains("description") && !root["description"].is_string())
                fail("/description",
                     std::string("expected a string, got ") + JsonText::kindName(root["description"]));
            steps = &root["steps"];
            base = "/steps";
        } else if (!root.is_array()) {
            fail("/", std::string("expected a list of steps or an object with \"steps\", got ") +
                          JsonText::kindName(root));
        }
        if (!steps->is_array())
            fail(base, std::string("expected a list of steps, got ") + JsonText::kindName(*steps));
        for (size_t i = 0; i < steps->size(); ++i)
            script_.steps().push_back(readStep((*steps)[i], base + "/" + std::to_string(i)));
    }

private:
    void readScreen(const json& v, const std::string& path) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer() ||
            v[0].get<long long>() < 1 || v[1].get<long long>() < 1)
            fail(path, "expected [width, height] in whole pixels above 0");
        script_.setScreen(v[0].get<int>(), v[1].get<int>());
    }

    // The single action key of a step or gesture; every other key must be one of `allowed`.
    static std::string actionOf(const json& step, const std::string& path) {
        if (!step.is_object())
            fail(path, std::string("expected a step object, got ") + JsonText::kindName(step));
        std::string action;
        for (auto& [key, value] : step.items()) {
            (void)value;
            if (std::find_if(kActions.begin(), kActions.end(),
                             [&k = key](const char* a) { return k == a; }) == kActions.end())
                continue;
            if (!action.empty())
                fail(path, "a step has one action, found \"" + action + "\" and \"" + key + "\"");
            action = key;
        }
        if (action.empty())
            fail(path, "no action (tap, hold, drag, swipe, circle, stroke, key, multi, wait, "
                       "waitFrames, waitEvent, waitScene, waitActive, waitUntil, log, expect...)");
        return action;
    }

    static void allowOnly(const json& step, const std::string& path, const std::string& action,
                          std::initializer_list<const char*> options) {
        for (auto& [key, value] : step.items()) {
            (void)value;
            if (key == action) continue;
            bool ok = std::find_if(options.begin(), options.end(),
                                   [&k = key](const char* o) { return k == o; }) != options.end();
            if (!ok) fail(path + "/" + JsonText::pointerToken(key), "unknown option for " + action);
        }
    }

    static std::string label(const std::string& action, const json& value) {
        std::string text = value.dump();
        if (text.size() > 60) {
            size_t cut = 57;
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
                --cut; // whole UTF-8 characters
            text = text.substr(0, cut) + "...";
        }
        return action + " " + text;
    }

    static double number(const json& step, const std::string& path, const char* key, double fallback,
                         double min, bool minExclusive = false, double max = kMaxNumber) {
        if (!step.contains(key)) return fallback;
        const json& v = step[key];
        std::string p = path + "/" + key;
        if (!v.is_number()) fail(p, std::string("expected a number, got ") + JsonText::kindName(v));
        double d = v.get<double>();
        if (!std::isfinite(d) || d < min || (minExclusive && d == min)) {
            char bound[32];
            std::snprintf(bound, sizeof bound, "%g", min);
            fail(p, std::string("expected a number ") + (minExclusive ? "above " : "of at least ") + bound);
        }
        if (d > max) fail(p, "expected a number of at most " + JsonReader::shortNumber(max));
        return d;
    }

    static long long integer(const json& step, const std::string& path, const char* key, long long fallback,
                             long long min, long long max = kMaxWaitFrames) {
        if (!step.contains(key)) return fallback;
        const json& v = step[key];
        std::string p = path + "/" + key;
        if (!v.is_number_integer())
            fail(p, std::string("expected a whole number, got ") + JsonText::kindName(v));
        long long n = v.get<long long>();
        if (n < min) fail(p, "expected a whole number of at least " + std::to_string(min));
        if (n > max) fail(p, "expected a whole number of at most " + std::to_string(max));
        return n;
    }

    static std::string text(const json& v, const std::string& path) {
        if (!v.is_string()) fail(path, std::string("expected a string, got ") + JsonText::kindName(v));
        std::string s = v.get<std::string>();
        if (s.empty()) fail(path, "expected a non-empty string");
        return s;
    }

    static Vector2 pair(const json& v, const std::string& path, const char* what) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            fail(path, std::string("expected ") + what);
        double x = v[0].get<double>(), y = v[1].get<double>();
        if (!(std::fabs(x) <= kMaxNumber && std::fabs(y) <= kMaxNumber))
            fail(path, "expected numbers from -1e+06 to 1e+06");
        return {float(x), float(y)};
    }

    static ScriptPoint point(const json& v, const std::string& path) {
        static const char* kPoint =
            "a point: [x, y] in pixels, {\"frac\": [fx, fy]} or {\"object\": \"Path\"}";
        ScriptPoint p;
        if (v.is_array()) {
            p.value = pair(v, path, kPoint);
            return p;
        }
        if (!v.is_object()) fail(path, std::string("expected ") + kPoint + ", got " + JsonText::kindName(v));
        if (v.contains("frac")) {
            for (auto& el : v.items())
                if (el.key() != "frac")
                    fail(path + "/" + JsonText::pointerToken(el.key()),
                         "unknown key in a screen-fraction point");
            p.kind = ScriptPoint::Kind::Fraction;
            p.value = pair(v["frac"], path + "/frac", "[fx, fy], fractions of the screen");
            return p;
        }
        if (v.contains("object")) {
            for (auto& el : v.items())
                if (el.key() != "object" && el.key() != "offset")
                    fail(path + "/" + JsonText::pointerToken(el.key()),
                         "unknown key in an object point (it has \"object\" and \"offset\")");
            p.kind = ScriptPoint::Kind::Object;
            p.object = text(v["object"], path + "/object");
            if (v.contains("offset")) p.value = pair(v["offset"], path + "/offset", "[dx, dy] in pixels");
            return p;
        }
        fail(path, std::string("expected ") + kPoint);
    }

    // Seconds under `secondsKey`, or whole frames under "frames"; never both.
    static int duration(const json& step, const std::string& path, const char* secondsKey,
                        double fallbackSeconds, int minFrames) {
        if (step.contains("frames") && step.contains(secondsKey))
            fail(path, std::string("give \"frames\" or \"") + secondsKey + "\", not both");
        if (step.contains("frames"))
            return int(integer(step, path, "frames", 0, minFrames, kMaxGestureFrames));
        double s = number(step, path, secondsKey, fallbackSeconds, 0, false,
                          double(kMaxGestureFrames) / kScriptFramesPerSecond);
        return int(std::max<long long>(minFrames, InputScript::secondsToFrames(s)));
    }

    static void common(ScriptGesture& g, const json& step, const std::string& path, bool inMulti) {
        if (step.contains("delay")) {
            if (!inMulti) fail(path + "/delay", "\"delay\" is for the fingers of a multi; use a wait step");
            g.delay = int(integer(step, path, "delay", 0, 0, kMaxWaitFrames));
        }
        g.finger = int(integer(step, path, "finger", -1, 0));
        g.holdStart = int(integer(step, path, "holdStart", 0, 0, kMaxGestureFrames));
        g.holdEnd = int(integer(step, path, "holdEnd", 0, 0, kMaxGestureFrames));
    }

    ScriptGesture gesture(const json& step, const std::string& path, const std::string& action,
                          bool inMulti) {
        ScriptGesture g;
        const json& v = step[action];
        const std::string vp = path + "/" + action;
        if (action == "tap" || action == "hold") {
            allowOnly(step, path, action, {"frames", "seconds", "finger", "delay"});
            g.kind = action == "tap" ? GestureKind::Tap : GestureKind::Hold;
            g.points.push_back(point(v, vp));
            if (action == "tap") {
                if (step.contains("seconds")) fail(path + "/seconds", "a tap is timed in \"frames\"");
                g.frames = int(integer(step, path, "frames", 2, 1, kMaxGestureFrames));
            } else {
                g.frames = duration(step, path, "seconds", 1.0, 1);
            }
            common(g, step, path, inMulti);
        } else if (action == "drag") {
            allowOnly(step, path, action,
                      {"to", "duration", "frames", "holdStart", "holdEnd", "finger", "delay"});
            g.kind = GestureKind::Drag;
            bool isPath = v.is_array() && !v.empty() && !v[0].is_number();
            if (isPath) {
                if (step.contains("to")) fail(path + "/to", "a drag along a path has no \"to\"");
                if (v.size() < 2) fail(vp, "a drag path needs two points or more");
                for (size_t i = 0; i < v.size(); ++i)
                    g.points.push_back(point(v[i], vp + "/" + std::to_string(i)));
            } else {
                g.points.push_back(point(v, vp));
                if (!step.contains("to")) fail(path, "a drag from a point needs \"to\"");
                g.points.push_back(point(step["to"], path + "/to"));
            }
            g.frames = duration(step, path, "duration", 0.5, 1);
            common(g, step, path, inMulti);
        } else if (action == "swipe") {
            allowOnly(
                step, path, action,
                {"at", "length", "pixels", "duration", "frames", "holdStart", "holdEnd", "finger", "delay"});
            g.kind = GestureKind::Swipe;
            std::string dir = text(v, vp);
            if (dir == "up")
                g.direction = {0, 1};
            else if (dir == "down")
                g.direction = {0, -1};
            else if (dir == "left")
                g.direction = {-1, 0};
            else if (dir == "right")
                g.direction = {1, 0};
            else
                fail(vp, "expected \"up\", \"down\", \"left\" or \"right\"");
            if (step.contains("at"))
                g.points.push_back(point(step["at"], path + "/at"));
            else
                g.points.push_back(ScriptPoint{ScriptPoint::Kind::Fraction, {0.5f, 0.5f}, {}});
            if (step.contains("length") && step.contains("pixels"))
                fail(path, "give \"length\" (a fraction of the screen) or \"pixels\", not both");
            if (step.contains("pixels")) {
                g.length = float(number(step, path, "pixels", 0, 0, true));
                g.lengthInPixels = true;
            } else {
                g.length = float(number(step, path, "length", 0.25, 0, true));
            }
            g.frames = duration(step, path, "duration", 0.2, 1);
            common(g, step, path, inMulti);
        } else if (action == "circle") {
            allowOnly(step, path, action,
                      {"radius", "radiusFrac", "turns", "direction", "startAngle", "duration", "frames",
                       "holdStart", "holdEnd", "finger", "delay"});
            g.kind = GestureKind::Circle;
            g.points.push_back(point(v, vp));
            if (step.contains("radius") && step.contains("radiusFrac"))
                fail(path, "give \"radius\" (pixels) or \"radiusFrac\", not both");
            if (step.contains("radiusFrac")) {
                g.radius = float(number(step, path, "radiusFrac", 0, 0, true));
                g.radiusInPixels = false;
            } else {
                g.radius = float(number(step, path, "radius", 100, 0, true));
            }
            g.turns = float(number(step, path, "turns", 1, 0, true, 1000));
            g.startAngle = float(number(step, path, "startAngle", 0, -1e6));
            if (step.contains("direction")) {
                std::string d = text(step["direction"], path + "/direction");
                if (d == "cw")
                    g.clockwise = true;
                else if (d != "ccw")
                    fail(path + "/direction", "expected \"cw\" or \"ccw\"");
            }
            g.frames = duration(step, path, "duration", 1.0, 1);
            common(g, step, path, inMulti);
        } else if (action == "stroke") {
            allowOnly(step, path, action, {"cancel", "finger", "delay"});
            g.kind = GestureKind::Stroke;
            if (!v.is_array() || v.size() < 2 || v.size() > size_t(kMaxGestureFrames))
                fail(vp, "expected a list of two points or more, one per frame from press to release");
            for (size_t i = 0; i < v.size(); ++i)
                g.points.push_back(point(v[i], vp + "/" + std::to_string(i)));
            if (step.contains("cancel")) {
                if (!step["cancel"].is_boolean()) fail(path + "/cancel", "expected true or false");
                g.cancel = step["cancel"].get<bool>();
            }
            common(g, step, path, inMulti);
        } else if (action == "key") {
            allowOnly(step, path, action, {"frames", "delay"});
            g.kind = GestureKind::Key;
            auto k = InputScript::keyFromName(text(v, vp));
            if (!k) fail(vp, "unknown key (escape, space, return, f1, left, right, up, down)");
            g.key = *k;
            g.frames = int(integer(step, path, "frames", 1, 1, kMaxGestureFrames));
            common(g, step, path, inMulti);
        } else if (action == "multi") {
            if (inMulti) fail(vp, "a multi cannot hold another multi");
            allowOnly(step, path, action, {});
            g.kind = GestureKind::Multi;
            if (!v.is_array() || v.empty()) fail(vp, "expected a list of gestures, one per finger");
            int index = 0;
            for (size_t i = 0; i < v.size(); ++i) {
                std::string mp = vp + "/" + std::to_string(i);
                std::string a = actionOf(v[i], mp);
                if (a == "multi" || a.rfind("wait", 0) == 0 || a == "log" || a.rfind("expect", 0) == 0)
                    fail(mp,
                         "a multi holds gestures (tap, hold, drag, swipe, circle, stroke, key), not " + a);
                ScriptGesture m = gesture(v[i], mp, a, true);
                if (m.kind != GestureKind::Key && m.finger < 0) m.finger = index;
                if (m.kind != GestureKind::Key) ++index;
                g.members.push_back(std::move(m));
            }
            // The same finger twice must not overlap: a press in the frame of its own release is lost. Sorted
            // by finger and start, only neighbours need comparing, however long a recorded multi is.
            std::vector<size_t> order;
            for (size_t i = 0; i < g.members.size(); ++i)
                if (g.members[i].kind != GestureKind::Key) order.push_back(i);
            std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                const auto &x = g.members[a], &y = g.members[b];
                return x.finger != y.finger ? x.finger < y.finger
                       : x.delay != y.delay ? x.delay < y.delay
                                            : a < b;
            });
            for (size_t k = 1; k < order.size(); ++k) {
                const auto &a = g.members[order[k - 1]], &b = g.members[order[k]];
                if (a.finger == b.finger && b.delay <= a.delay + a.span() - 1)
                    fail(vp + "/" + std::to_string(std::max(order[k - 1], order[k])),
                         "finger " + std::to_string(b.finger) + " is already down at that time");
            }
        }
        return g;
    }

    ScriptStep readStep(const json& step, const std::string& path) {
        std::string action = actionOf(step, path);
        const json& v = step[action];
        const std::string vp = path + "/" + action;
        ScriptStep s;
        s.label = label(action, v);
        if (action == "wait") {
            allowOnly(step, path, action, {});
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
                fail(vp, "expected seconds, a number of at least 0");
            s.kind = StepKind::WaitFrames;
            s.frames = InputScript::secondsToFrames(v.get<double>());
        } else if (action == "waitFrames") {
            allowOnly(step, path, action, {});
            s.kind = StepKind::WaitFrames;
            s.frames = integer(step, path, "waitFrames", 0, 0);
        } else if (action == "waitEvent" || action == "waitScene" || action == "waitActive" ||
                   action == "waitUntil") {
            allowOnly(step, path, action, {"timeout"});
            s.kind = action == "waitEvent"    ? StepKind::WaitEvent
                     : action == "waitScene"  ? StepKind::WaitScene
                     : action == "waitActive" ? StepKind::WaitActive
                                              : StepKind::WaitUntil;
            s.name = text(v, vp);
            double t = number(step, path, "timeout", InputScript::kDefaultTimeoutSeconds, 0, true);
            s.timeoutFrames = std::max<long long>(1, InputScript::secondsToFrames(t));
        } else if (action == "log") {
            allowOnly(step, path, action, {});
            s.kind = StepKind::Log;
            if (!v.is_string()) fail(vp, std::string("expected a string, got ") + JsonText::kindName(v));
            s.name = v.get<std::string>();
        } else if (action == "expectScene" || action == "expectActive" || action == "expectTrue") {
            allowOnly(step, path, action, {});
            s.kind = action == "expectScene"    ? StepKind::ExpectScene
                     : action == "expectActive" ? StepKind::ExpectActive
                                                : StepKind::ExpectTrue;
            s.name = text(v, vp);
        } else {
            s.kind = StepKind::Gesture;
            s.gesture = gesture(step, path, action, false);
        }
        return s;
    }

    InputScript& script_;
};

// The shortest decimal that reads back as the same float, so recorded points print as 412.5, not
// 412.500000000001.
double tidy(float f) {
    char buf[32];
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, double(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return std::strtod(buf, nullptr);
}

// Whole pixels print as integers.
ojson number(float f) {
    double d = tidy(f);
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
            a.push_back(gestureJson(m, true, i));
            if (m.kind != GestureKind::Key) ++i;
        }
        j["multi"] = a;
        break;
    }
    }
    if (g.kind == GestureKind::Drag || g.kind == GestureKind::Swipe || g.kind == GestureKind::Circle) {
        if (g.holdStart) j["holdStart"] = g.holdStart;
        if (g.holdEnd) j["holdEnd"] = g.holdEnd;
    }
    if (g.kind != GestureKind::Key && g.kind != GestureKind::Multi && g.finger >= 0 &&
        g.finger != (inMulti ? index : 0))
        j["finger"] = g.finger;
    if (inMulti && g.delay) j["delay"] = g.delay;
    return j;
}

} // namespace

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

long long InputScript::secondsToFrames(double seconds) {
    // Beyond a few months of frames a wait means "forever"; the cap keeps the rounding defined.
    return std::llround(std::clamp(seconds, 0.0, 1e7) * kScriptFramesPerSecond);
}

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
    const json& root = *doc;
    InputScript script;
    script.source_ = source;
    try {
        Reader(script).read(root);
    } catch (const ScriptError& e) {
        error = source + ": " + (e.path.empty() ? "/" : e.path) + ": " + e.reason;
        return std::nullopt;
    } catch (const std::exception& e) {
        error = source + ": /: " + e.what();
        return std::nullopt;
    }
    return script;
}

std::string InputScript::toJson() const {
    // One step per line keeps recorded scripts readable and diffable.
    std::string out = "{\n";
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
        if (s.timeoutFrames > 0 && s.timeoutFrames != secondsToFrames(kDefaultTimeoutSeconds))
            j["timeout"] = double(s.timeoutFrames) / kScriptFramesPerSecond;
        out += (i ? ",\n    " : "\n    ") + j.dump();
    }
    out += steps_.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

} // namespace engine
