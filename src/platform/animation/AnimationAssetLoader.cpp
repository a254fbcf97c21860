/*
 * Turns JSON text into animation clips, animator controllers and timelines, checking names, value
 * shapes, times and arguments against the type registry as it reads. Each public parse function
 * builds the JSON tree, then walks it with one Reader that gathers the errors. A bad entry is
 * mostly skipped while reading goes on, so one pass can report many errors, and the result is
 * returned only if the reader is still ok at the end. Clips and timelines share readCurve,
 * parseProperty and the argument checks. A controller is read in the order parameters, states,
 * transitions, because later parts look up earlier ones by name.
 */
#include "platform/animation/AnimationAssetLoader.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateBehaviour.h"
#include "platform/animation/Timeline.h"
#include "platform/data/DataNode.h"
#include "platform/data/DecodeContext.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/JsonReader.h"
#include "platform/data/Registry.h"
#include "platform/data/StrictJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

using json = nlohmann::json;

namespace {

// Errors of one file, each with its JSON path, and the types behaviours and properties name.
struct Reader : JsonReader {
    Reader(std::string file, std::vector<std::string>& errors, const Registry& r)
        : JsonReader(std::move(file), errors), registry(r) {}
    // Held by reference, so the registry must outlive the reader; readers here live only for one
    // parse call.
    const Registry& registry;
};

// Gives null after adding the parser's message to the errors. The shared pointer lets a controller
// keep the document after the parse call has returned.
std::shared_ptr<json> parseJson(const std::string& file, std::string_view text,
                                std::vector<std::string>& errors) {
    std::string error;
    auto doc = StrictJson::parse(text, file, error);
    if (!doc) errors.push_back(error);
    return doc;
}

// The shape of a key value: 0 for a single number or boolean, n for an array of n, -1 otherwise.
int shapeOf(const DataNode& v) {
    // An array of one gives 1 and not 0, so [5] is refused where a plain 5 is expected. Strings,
    // objects and null give -1, a shape that parseProperty accepts for no property.
    if (v.isNumber() || v.isBool()) return 0;
    if (v.isArray()) return static_cast<int>(v.size());
    return -1;
}

// Gives the position of a channel letter, or -1 when it is unknown. The two sets do not mix: "g"
// is 1 for a color, while "x" on a color and "r" on a vector both give -1.
int channelIndex(const std::string& c, bool color) {
    static const char* vec[] = {"x", "y", "z"};
    static const char* col[] = {"r", "g", "b", "a"};
    if (color) {
        for (int i = 0; i < 4; ++i)
            if (c == col[i]) return i;
    } else {
        for (int i = 0; i < 3; ++i)
            if (c == vec[i]) return i;
    }
    return -1;
}

// Fills `t` from a property name and the shape of its first value; an empty string when it is fine.
std::string parseProperty(const std::string& property, int shape, const Registry& reg, PropertyTarget& t) {
    // Splits at every dot: "position.x" gives two parts and "active" one. Even an empty name gives
    // one empty part, so reading parts[0] below is always valid.
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t dot = property.find('.', start);
        parts.push_back(property.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    t.property = property;
    const std::string& head = parts[0];
    // Shared ending for targets driven by one value. It refuses arrays, so a key for "position.x"
    // must be written 3 and not [3].
    auto single = [&]() -> std::string {
        if (shape != 0) return "\"" + property + "\" takes a single value per key";
        return "";
    };
    // The transform names are tested before the registry lookup further down, so a registered type
    // called "position" could not be reached through a property name.
    if (head == "position" || head == "rotation" || head == "scale") {
        t.kind = head == "position"   ? PropertyTarget::Kind::Position
                 : head == "rotation" ? PropertyTarget::Kind::Rotation
                                      : PropertyTarget::Kind::Scale;
        if (parts.size() > 2) return "unknown property \"" + property + "\"";
        // One axis of a transform property: "scale.y" gives first 1 and count 1, and its keys must
        // then hold single values.
        if (parts.size() == 2) {
            int c = channelIndex(parts[1], false);
            if (c < 0) return "unknown axis \"" + parts[1] + "\" (x, y or z)";
            t.first = c;
            t.count = 1;
            return single();
        }
        // A bare number means something different for each property. Position refuses it, rotation
        // 90 becomes one value at index 2, and scale 2 sets the uniform flag; both accepted cases
        // read one value per key.
        if (shape == 0) {
            if (t.kind == PropertyTarget::Kind::Position) return "\"position\" takes [x, y] or [x, y, z]";
            if (t.kind == PropertyTarget::Kind::Rotation)
                t.first = 2; // a z angle
            else
                t.uniform = true;
            t.count = 1;
            return "";
        }
        // Whole vectors start at index 0 and take their count from the first key, so a first key
        // of [1, 2] makes position a two-value target. Rotation takes three values or the single
        // angle above, never two.
        if (shape == 3 || (shape == 2 && t.kind != PropertyTarget::Kind::Rotation)) {
            t.first = 0;
            t.count = shape;
            return "";
        }
        return t.kind == PropertyTarget::Kind::Rotation ? "\"rotation\" takes a z angle or [x, y, z]"
                                                        : "\"" + head + "\" takes [x, y] or [x, y, z]";
    }
    // Takes no channel, so "active.x" is refused. The stepped mark makes readCurve force constant
    // interpolation on its keys.
    if (head == "active") {
        if (parts.size() != 1) return "unknown property \"" + property + "\"";
        t.kind = PropertyTarget::Kind::Active;
        t.stepped = true;
        return single();
    }
    // All other names start with a registered type, as in Type.field or Type.field.channel.
    const TypeInfo* type = reg.find(head);
    if (!type) return "unknown property or type \"" + head + "\"";
    t.type = type;
    if (parts.size() < 2) return "\"" + property + "\" names no field (\"" + head + ".field\")";
    // Tested before the field lookup, so "enabled" needs no registered field, and it wins over a
    // field of that name. A third part, as in Type.enabled.x, skips this branch and is looked up
    // as a field.
    if (parts[1] == "enabled" && parts.size() == 2) {
        t.kind = PropertyTarget::Kind::Enabled;
        t.stepped = true;
        return single();
    }
    const FieldInfo* f = type->findField(parts[1]);
    if (!f) return "unknown field \"" + parts[1] + "\" on " + type->name;
    // A valueCount of 0 marks a field that has no numbers to drive, so it is refused here and the
    // steps below can count on at least one value.
    if (f->valueCount == 0) return "field \"" + parts[1] + "\" of " + type->name + " cannot be animated";
    t.kind = PropertyTarget::Kind::Field;
    t.field = f;
    // A boolean field has nothing between false and true, so its keys are held and not blended.
    t.stepped = f->typeName == "bool";
    if (parts.size() > 3) return "unknown property \"" + property + "\"";
    if (parts.size() == 3) {
        // A field with one value has no channels, so a third part on it is always an error. The
        // check against valueCount stops a channel the field lacks: "z" is 2, which a two-value
        // field refuses, while "a" on a Color gives first 3.
        int c = f->valueCount > 1 ? channelIndex(parts[2], f->typeName == "Color") : -1;
        if (c < 0 || c >= f->valueCount)
            return "unknown channel \"" + parts[2] + "\" of " + type->name + "." + f->name;
        t.first = c;
        t.count = 1;
        return single();
    }
    // No channel was named, so the whole field is driven. A one-value field wants a bare value,
    // and a larger one wants an array of exactly its size: a field of four values refuses [1, 0,
    // 0].
    t.first = 0;
    t.count = f->valueCount;
    if (t.count == 1) return single();
    if (shape != t.count)
        return "\"" + property + "\" takes an array of " + std::to_string(t.count) + " numbers";
    return "";
}

// Values of a key: one number (or boolean) when count is 1, else an array of count numbers.
bool readValues(Reader& r, const DataNode& v, int count, std::vector<float>& out) {
    // Cleared first, so the vector holds only this key's values even if the caller passes a used
    // one.
    out.clear();
    if (count == 1) {
        double d = 0;
        // A boolean becomes 1 or 0 here, but is refused inside an array by the loop below. A
        // number out of range is turned away in the branch of its own further down, so it does not
        // also get the "expected a number" message.
        if (v.isBool())
            out.push_back(v.asBool() ? 1.0f : 0.0f);
        else if (v.isNumber() && r.numberIn(v, d, -kMaxFieldMagnitude, kMaxFieldMagnitude))
            out.push_back(static_cast<float>(d));
        else if (v.isNumber())
            return false;
        else {
            r.fail(v, std::string("expected a number, found ") + v.kindName());
            return false;
        }
        return true;
    }
    // The count was fixed by the first key, so a later key of another length fails here: after [0,
    // 0], a key of [1, 2, 3] is an error.
    if (!v.isArray() || static_cast<int>(v.size()) != count) {
        r.fail(v, "expected an array of " + std::to_string(count) + " numbers");
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v.at(i).isNumber()) {
            r.fail(v.at(i), std::string("expected a number, found ") + v.at(i).kindName());
            return false;
        }
        // Keys drive transforms and physics fields like scene values do, with the same bounds.
        double d = 0;
        if (!r.numberIn(v.at(i), d, -kMaxFieldMagnitude, kMaxFieldMagnitude)) return false;
        out.push_back(static_cast<float>(d));
    }
    return true;
}

bool readInterpolation(Reader& r, const DataNode& n, AnimationCurve::Interpolation& out) {
    // An absent key leaves the caller's value alone. That is how a key inherits its curve's
    // interpolation, and how a curve stays linear when it names none.
    if (!n.has("interpolation")) return true;
    std::string s;
    if (!r.string(n, "interpolation", s)) return false;
    if (s == "linear")
        out = AnimationCurve::Interpolation::Linear;
    else if (s == "constant")
        out = AnimationCurve::Interpolation::Constant;
    else if (s == "smooth")
        out = AnimationCurve::Interpolation::Smooth;
    else {
        r.fail(n.get("interpolation"), "unknown interpolation \"" + s + "\" (linear, constant or smooth)");
        return false;
    }
    return true;
}

// One curve entry: {path, property, interpolation, keys: [{time, value, interpolation, inTangent,
// outTangent}]}.
bool readCurve(Reader& r, const DataNode& n, ClipCurve& out, float& lastTime) {
    // Fills out and returns true only when the whole curve is good. Each good key also raises
    // lastTime, which the caller may carry from curve to curve to find the latest key of a clip.
    if (!r.object(n, "a curve {path, property, keys}")) return false;
    r.keys(n, {"path", "property", "interpolation", "keys"});
    std::string property;
    bool fine = r.string(n, "path", out.target.path) && r.string(n, "property", property, true);
    AnimationCurve::Interpolation defaultInterp = AnimationCurve::Interpolation::Linear;
    // The call stands before && so that a bad interpolation is reported even when the path or
    // property has already failed.
    fine = readInterpolation(r, n, defaultInterp) && fine;
    if (!r.arrayAt(n, "keys", true)) return false;
    DataNode keys = n.get("keys");
    if (keys.size() == 0) {
        r.fail(keys, "a curve needs at least one key");
        return false;
    }
    if (!fine) return false;
    // The first key decides how the property is read, so it must exist and carry a value before
    // parseProperty can run. An empty key list was refused above, which makes at(0) valid.
    DataNode first = keys.at(0);
    if (!first.isObject() || !first.has("value")) {
        r.fail(first, "a key needs \"time\" and \"value\"");
        return false;
    }
    std::string why = parseProperty(property, shapeOf(first.get("value")), r.registry, out.target);
    if (!why.empty()) {
        r.fail(n.get("property"), why);
        return false;
    }
    const int count = out.target.count;
    // The curve needs its number of values per key up front, so it is built only after
    // parseProperty has set the count.
    out.curve = AnimationCurve(count);
    // Starts far below ordinary times, so the first key passes the order check even at a negative
    // time.
    float previous = -1e30f;
    for (size_t i = 0; i < keys.size(); ++i) {
        DataNode k = keys.at(i);
        if (!r.object(k, "a key {time, value}")) {
            fine = false;
            continue;
        }
        r.keys(k, {"time", "value", "interpolation", "inTangent", "outTangent"});
        AnimationCurve::Key key;
        key.interpolation = defaultInterp;
        bool keyOk = r.number(k, "time", key.time, true);
        if (!k.has("value")) {
            r.fail(k, "missing \"value\"");
            keyOk = false;
        } else {
            keyOk = readValues(r, k.get("value"), count, key.value) && keyOk;
        }
        // The call comes before keyOk, as with the values above, so one pass over a key reports
        // its errors together.
        keyOk = readInterpolation(r, k, key.interpolation) && keyOk;
        if (k.has("inTangent")) keyOk = readValues(r, k.get("inTangent"), count, key.inTangent) && keyOk;
        if (k.has("outTangent")) keyOk = readValues(r, k.get("outTangent"), count, key.outTangent) && keyOk;
        // Equal times pass, so two keys may share one moment. The check is made only for a key
        // that is good so far, since its time may not have been read otherwise.
        if (keyOk && key.time < previous) {
            r.fail(k.get("time"), "keys must be in time order");
            keyOk = false;
        }
        // Overrides the curve's and the key's own choice, so "smooth" on a boolean is accepted but
        // has no effect.
        if (out.target.stepped) key.interpolation = AnimationCurve::Interpolation::Constant;
        if (!keyOk) {
            fine = false;
            continue;
        }
        // Only good keys move this mark. With times 0, 2, 1, 1.5 both the third and the fourth key
        // are reported, because each is compared with 2.
        previous = key.time;
        lastTime = std::max(lastTime, key.time);
        out.curve.addKey(std::move(key));
    }
    return fine;
}

// An argument literal as written: none, an integer, a number, a boolean or a string.
bool readLiteral(Reader& r, const DataNode& n, OpArg& out) {
    // A missing argument and an explicit null mean the same: out keeps its initial value and the
    // read succeeds. Whether the operation needs an argument is left to argumentProblem.
    if (!n.has("argument") || n.get("argument").isNull()) return true;
    DataNode a = n.get("argument");
    // Integers are tested before numbers, so 3 becomes an Int argument and 3.5 a Float one. Arrays
    // and objects are refused.
    if (a.isBool())
        out = OpArg::ofBool(a.asBool());
    else if (a.isInteger())
        out = OpArg::ofInt(a.asInt());
    else if (a.isNumber())
        out = OpArg::ofFloat(a.asDouble());
    else if (a.isString())
        out = OpArg::ofString(a.asString());
    else {
        r.fail(a, std::string("expected an integer, a number, a boolean or a string, found ") + a.kindName());
        return false;
    }
    return true;
}

// Whether a literal suits an operation's argument, as a bound call in a scene would have to.
std::string argumentProblem(const OpInfo& op, const OpArg& a) {
    auto need = [&] { return op.name + " needs an argument: " + argKindName(op.arg); };
    // Gives an empty string when the literal fits, else the message to report. Kinds must match
    // exactly, with two allowances: a Float operation also takes an Int literal, so 2 need not be
    // written 2.0, and Object and Component arguments are written as strings.
    switch (op.arg) {
    case ArgKind::None:
        return a.kind == ArgKind::None ? "" : op.name + " takes no argument";
    case ArgKind::Int:
        return a.kind == ArgKind::Int ? "" : need();
    case ArgKind::Float:
        return a.kind == ArgKind::Int || a.kind == ArgKind::Float ? "" : need();
    case ArgKind::Bool:
        return a.kind == ArgKind::Bool ? "" : need();
    case ArgKind::String:
    case ArgKind::Object:
    case ArgKind::Component:
        return a.kind == ArgKind::String ? "" : need();
    }
    return "";
}

// Gives null only when the node is not an object. After other errors it still returns a clip
// holding the good parts, so callers must look at the reader's state and not only at the pointer.
std::shared_ptr<AnimationClip> readClip(Reader& r, const DataNode& n, const std::string& name) {
    if (!r.object(n, "a clip {duration, loop, curves, events}")) return nullptr;
    r.keys(n, {"duration", "loop", "curves", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    // Stays at -1 when no duration is written, which sends the code below to the derived length. A
    // written negative value is reported here and takes the same path.
    double duration = -1;
    r.number(n, "duration", duration);
    if (n.has("duration") && n.get("duration").isNumber() && duration < 0)
        r.fail(n.get("duration"), "the duration cannot be negative");
    r.boolean(n, "loop", clip->loop);
    // The latest time seen in the curves and then in the events, used as the clip's length when
    // none is written.
    float last = 0;
    if (r.arrayAt(n, "curves")) {
        DataNode curves = n.get("curves");
        for (size_t i = 0; i < curves.size(); ++i) {
            ClipCurve c;
            if (readCurve(r, curves.at(i), c, last)) clip->curves.push_back(std::move(c));
        }
    }
    if (r.arrayAt(n, "events")) {
        DataNode events = n.get("events");
        for (size_t i = 0; i < events.size(); ++i) {
            DataNode e = events.at(i);
            if (!r.object(e, "an event {time, operation, argument}")) continue;
            r.keys(e, {"time", "operation", "argument", "component"});
            AnimationEvent ev;
            bool fine = r.number(e, "time", ev.time, true) && r.string(e, "operation", ev.operation, true);
            fine = readLiteral(r, e, ev.argument) && fine;
            std::string component;
            // Naming a component limits the event to that type and lets the operation and its
            // argument be checked now. Without one, the operation stays a plain name and neither
            // is checked here.
            if (r.string(e, "component", component) && !component.empty()) {
                ev.only = r.registry.find(component);
                if (!ev.only) {
                    r.fail(e.get("component"), "unknown type \"" + component + "\"");
                    fine = false;
                } else if (fine) {
                    // Looked up only while the event is fine, so that an operation name or
                    // argument that failed to read does not bring a second, misleading message.
                    const OpInfo* op = ev.only->findOp(ev.operation);
                    if (!op) {
                        r.fail(e.get("operation"),
                               "unknown operation \"" + ev.operation + "\" on " + component);
                        fine = false;
                    } else if (std::string why = argumentProblem(*op, ev.argument); !why.empty()) {
                        r.fail(e, why);
                        fine = false;
                    }
                }
            }
            if (fine && ev.time < 0) {
                r.fail(e.get("time"), "an event time cannot be negative");
                fine = false;
            }
            if (!fine) continue;
            // Skipped events never reach this line, so they cannot stretch a derived duration.
            last = std::max(last, ev.time);
            clip->events.push_back(std::move(ev));
        }
    }
    if (duration >= 0) {
        clip->duration = static_cast<float>(duration);
        // Index i means the same event in the clip and in the JSON only if none was skipped and
        // the list is not yet sorted. That is why the loop runs only while the reader is ok, and
        // why the sort comes after it. Reporting a late event ends the loop.
        for (size_t i = 0; r.ok() && i < clip->events.size(); ++i)
            if (clip->events[i].time > clip->duration)
                r.fail(n.get("events").at(i).get("time"), "the event lies past the clip's duration");
    } else {
        // Keys up to 1.5 and an event at 2 give a clip of length 2.
        clip->duration = last;
    }
    // This catches derived lengths too: a looping clip with no duration and a single key at 0 gets
    // length 0 and is refused.
    if (clip->loop && clip->duration <= 0) r.fail(n, "a looping clip needs a duration above 0");
    // Stable, so events at the same time keep their order in the file: A at 1, B at 0.5 and C at 1
    // become B, A, C.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

// Field decoding for state behaviours: errors go to the reader; references have nothing to point at.
class BehaviourContext : public DecodeContext {
public:
    explicit BehaviourContext(Reader& r) : r_(r) {}
    const Registry& registry() const override { return r_.registry; }
    void fail(const DataNode& at, std::string reason) override {
        r_.fail(at, reason);
        failed_ = true;
    }
    // Once set, the flag stays set for the life of the context.
    bool failed() const override { return failed_; }
    // The callbacks are ignored: there is no scene object to search while an asset is read, so a
    // behaviour field that asks for a reference becomes an error at its place in the JSON.
    void requestRef(const DataNode& at, std::string,
                    std::function<Component*(SceneObject&, const std::string&)>,
                    std::function<void(SceneObject*, Component*)>, bool) override {
        fail(at, "a state behaviour cannot hold object references");
    }

private:
    Reader& r_;
    bool failed_ = false;
};

} // namespace

// The clip source may be empty; parseController then treats each clip named by path as one that
// did not load.
AnimationAssetLoader::AnimationAssetLoader(const Registry& registry, ClipSource clips)
    : registry_(registry), clips_(std::move(clips)) {}

std::shared_ptr<const AnimationClip> AnimationAssetLoader::parseClip(const std::string& file,
                                                                     std::string_view text,
                                                                     std::vector<std::string>& errors) const {
    auto doc = parseJson(file, text, errors);
    if (!doc) return nullptr;
    Reader r(file, errors, registry_);
    // The clip is named after its file. The document only has to live until the end of this call,
    // since readClip copies what it needs into the clip.
    auto clip = readClip(r, DataNode(doc.get(), ""), file);
    return r.ok() ? clip : nullptr;
}

std::shared_ptr<const AnimatorController>
AnimationAssetLoader::parseController(const std::string& file, std::string_view text,
                                      std::vector<std::string>& errors) const {
    auto doc = parseJson(file, text, errors);
    if (!doc) return nullptr;
    Reader r(file, errors, registry_);
    DataNode root(doc.get(), "");
    if (!r.object(root, "a controller {parameters, states, transitions, defaultState}")) return nullptr;
    r.keys(root, {"parameters", "states", "transitions", "defaultState"});
    auto ctl = std::make_shared<AnimatorController>();
    ctl->file = file;
    // The controller takes the parsed document along, because its states keep the raw nodes of
    // their behaviours, to be decoded again for each animator.
    ctl->document = doc;

    // Read first, since the states and the transition conditions below turn parameter names into
    // indices in this list.
    if (r.arrayAt(root, "parameters")) {
        DataNode list = root.get("parameters");
        for (size_t i = 0; i < list.size(); ++i) {
            DataNode p = list.at(i);
            if (!r.object(p, "a parameter {name, type, default}")) continue;
            r.keys(p, {"name", "type", "default"});
            AnimatorParameter param;
            using T = AnimatorParameterType;
            if (!r.string(p, "name", param.name, true) ||
                !r.choice(p, "type", param.type, "parameter type",
                          {{"float", T::Float}, {"int", T::Int}, {"bool", T::Bool}, {"trigger", T::Trigger}}))
                continue;
            // Defaults of all types are stored as a float, with true as 1 and false as 0. The
            // written value must suit the type: an int parameter refuses 2.5 and a bool refuses 1,
            // while a float accepts the integer 2.
            if (p.has("default")) {
                DataNode d = p.get("default");
                bool isFlag =
                    param.type == AnimatorParameterType::Bool || param.type == AnimatorParameterType::Trigger;
                if (isFlag && d.isBool())
                    param.defaultValue = d.asBool() ? 1.0f : 0.0f;
                else if (param.type == AnimatorParameterType::Int && d.isInteger())
                    param.defaultValue = static_cast<float>(d.asInt());
                else if (param.type == AnimatorParameterType::Float && d.isNumber())
                    param.defaultValue = static_cast<float>(d.asDouble());
                else {
                    r.fail(d, "expected " +
                                  std::string(isFlag                 ? "a boolean"
                                              : param.type == T::Int ? "an integer"
                                                                     : "a number") +
                                  ", found " + d.kindName());
                    continue;
                }
            }
            // Names are the lookup key, so a repeat is refused and the first one keeps its index.
            if (ctl->parameterIndex.count(param.name)) {
                r.fail(p.get("name"), "parameter \"" + param.name + "\" is listed twice");
                continue;
            }
            // The index is taken before the push, so it equals the position the parameter is about
            // to get: the first gets 0, the second 1.
            ctl->parameterIndex[param.name] = static_cast<int>(ctl->parameters.size());
            ctl->parameters.push_back(std::move(param));
        }
    }

    // Null when the base type is not registered, in which case the check further down refuses
    // every behaviour.
    const TypeInfo* behaviourBase = registry_.find(typeid(AnimatorStateBehaviour));
    if (r.arrayAt(root, "states", true)) {
        DataNode list = root.get("states");
        if (list.size() == 0) r.fail(list, "a controller needs at least one state");
        for (size_t i = 0; i < list.size(); ++i) {
            DataNode s = list.at(i);
            if (!r.object(s, "a state {name, clip, speed, speedParameter, behaviours}")) continue;
            r.keys(s, {"name", "clip", "speed", "speedParameter", "behaviours"});
            AnimatorState state;
            if (!r.string(s, "name", state.name, true)) continue;
            r.number(s, "speed", state.speed);
            std::string mult;
            // The name is stored as an index into the parameters. A state that fails here is still
            // added below, so transitions naming it do not raise errors of their own.
            if (r.string(s, "speedParameter", mult) && !mult.empty()) {
                state.speedParameter = ctl->findParameter(mult);
                if (state.speedParameter < 0)
                    r.fail(s.get("speedParameter"), "no parameter \"" + mult + "\"");
                else if (ctl->parameters[state.speedParameter].type != AnimatorParameterType::Float)
                    r.fail(s.get("speedParameter"), "the speed parameter \"" + mult + "\" must be a float");
            }
            if (s.has("clip")) {
                DataNode c = s.get("clip");
                if (c.isString()) {
                    std::vector<std::string> clipErrors;
                    // The source fills its own error list, so a clip's errors can be folded into
                    // one message at the place that names the clip.
                    state.clip = clips_ ? clips_(c.asString(), clipErrors) : nullptr;
                    if (!state.clip) {
                        // One message: the clip's own errors say which file and where.
                        std::string why = "clip \"" + c.asString() + "\" did not load";
                        // Errors A and B give: did not load (A; B). The first brings the opening
                        // bracket, later ones a semicolon, and the last closes it; with no errors
                        // the brackets are left out.
                        for (size_t e = 0; e < clipErrors.size(); ++e)
                            why +=
                                (e ? "; " : " (") + clipErrors[e] + (e + 1 == clipErrors.size() ? ")" : "");
                        r.fail(c, why);
                    }
                } else if (c.isObject()) {
                    // An inline clip has no file of its own, so it is named after the controller
                    // and its state, as in hero.json#Idle. Its errors go straight to this reader.
                    state.clip = readClip(r, c, file + "#" + state.name);
                } else {
                    r.fail(c, std::string("expected a clip path or an inline clip, found ") + c.kindName());
                }
            }
            if (r.arrayAt(s, "behaviours")) {
                DataNode bl = s.get("behaviours");
                for (size_t b = 0; b < bl.size(); ++b) {
                    DataNode bn = bl.at(b);
                    if (!r.object(bn, "a behaviour {type, fields...}")) continue;
                    std::string typeName;
                    if (!r.string(bn, "type", typeName, true)) continue;
                    const TypeInfo* t = registry_.find(typeName);
                    if (!t) {
                        r.fail(bn.get("type"), "unknown type \"" + typeName + "\"");
                        continue;
                    }
                    // The type must derive from the behaviour base and have a create function,
                    // since the next step makes an instance and decodes into it.
                    if (!behaviourBase || !t->isA(behaviourBase) || !t->create) {
                        r.fail(bn.get("type"), typeName + " is not a state behaviour");
                        continue;
                    }
                    // Decoded once here to find every error; each animator decodes its own copy later.
                    auto probe = t->create();
                    BehaviourContext ctx(r);
                    // "type" chose the class and is not a field, so it is passed over. Every other
                    // key must name a field of that class; fields that are not written keep what
                    // create gave them.
                    for (const std::string& k : bn.keys()) {
                        if (k == "type") continue;
                        const FieldInfo* f = t->findField(k);
                        if (!f)
                            r.fail(bn.get(k), "unknown field \"" + k + "\" on " + typeName);
                        else
                            f->decode(*probe, bn.get(k), ctx);
                    }
                    // Keeps the type, the raw node and its path, not the probe, which is dropped
                    // at the end of this pass.
                    state.behaviours.push_back({t, bn.raw(), bn.path()});
                }
            }
            // Tested after the state has been read, so errors inside a repeated state are reported
            // as well.
            if (ctl->stateIndex.count(state.name)) {
                r.fail(s.get("name"), "state \"" + state.name + "\" is listed twice");
                continue;
            }
            ctl->stateIndex[state.name] = static_cast<int>(ctl->states.size());
            ctl->states.push_back(std::move(state));
        }
    }

    std::string def;
    // The has() test keeps an absent key from being looked up as a state with an empty name; the
    // controller's own initial default then stays. This must follow the states, whose indices
    // findState returns.
    if (r.string(root, "defaultState", def) && root.has("defaultState")) {
        ctl->defaultState = ctl->findState(def);
        if (ctl->defaultState < 0) r.fail(root.get("defaultState"), "no state \"" + def + "\"");
    }

    if (r.arrayAt(root, "transitions")) {
        DataNode list = root.get("transitions");
        // Transitions from any state are gathered apart from those with a state of their own, so
        // they can be put first whatever their order in the file.
        std::vector<AnimatorTransition> any, own;
        for (size_t i = 0; i < list.size(); ++i) {
            DataNode t = list.at(i);
            if (!r.object(t, "a transition {from, to, conditions, exitTime, duration}")) continue;
            r.keys(t, {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
            AnimatorTransition tr;
            std::string from, to;
            bool fine = r.string(t, "from", from, true) && r.string(t, "to", to, true);
            if (!fine) continue;
            // For "*" no state is looked up and from keeps its initial value; the split below
            // takes a negative from as any state.
            if (from != "*") {
                tr.from = ctl->findState(from);
                if (tr.from < 0) {
                    r.fail(t.get("from"), "no state \"" + from + "\"");
                    fine = false;
                }
            }
            // The target has no wildcard: "*" here is looked up as an ordinary state name.
            tr.to = ctl->findState(to);
            if (tr.to < 0) {
                r.fail(t.get("to"), "no state \"" + to + "\"");
                fine = false;
            }
            if (t.has("exitTime")) {
                // The flag is set only when the number was read, so a transition never counts on
                // an exit time it does not have.
                tr.hasExitTime = r.number(t, "exitTime", tr.exitTime);
                if (tr.hasExitTime && tr.exitTime < 0)
                    r.fail(t.get("exitTime"), "the exit time cannot be negative");
            }
            r.number(t, "duration", tr.duration);
            if (tr.duration < 0) r.fail(t.get("duration"), "the duration cannot be negative");
            r.number(t, "offset", tr.offset);
            r.boolean(t, "canTransitionToSelf", tr.canTransitionToSelf);
            if (r.arrayAt(t, "conditions")) {
                DataNode cl = t.get("conditions");
                for (size_t c = 0; c < cl.size(); ++c) {
                    DataNode cn = cl.at(c);
                    if (!r.object(cn, "a condition {parameter, mode, threshold}")) {
                        // One bad condition drops the whole transition, because without it the
                        // transition would fire on less than was asked. The loop still goes on, to
                        // report errors in the remaining conditions.
                        fine = false;
                        continue;
                    }
                    r.keys(cn, {"parameter", "mode", "threshold"});
                    std::string pname, mode;
                    if (!r.string(cn, "parameter", pname, true) || !r.string(cn, "mode", mode, true)) {
                        fine = false;
                        continue;
                    }
                    AnimatorCondition cond;
                    cond.parameter = ctl->findParameter(pname);
                    if (cond.parameter < 0) {
                        r.fail(cn.get("parameter"), "no parameter \"" + pname + "\"");
                        fine = false;
                        continue;
                    }
                    AnimatorParameterType pt = ctl->parameters[cond.parameter].type;
                    bool flag = pt == AnimatorParameterType::Bool || pt == AnimatorParameterType::Trigger;
                    using M = AnimatorCondition::Mode;
                    if (!r.choice(cn, "mode", cond.mode, "mode",
                                  {{"If", M::If},
                                   {"IfNot", M::IfNot},
                                   {"Greater", M::Greater},
                                   {"Less", M::Less},
                                   {"Equals", M::Equals},
                                   {"NotEqual", M::NotEqual}})) {
                        fine = false;
                        continue;
                    }
                    bool flagMode = cond.mode == M::If || cond.mode == M::IfNot;
                    // If and IfNot go with bool and trigger parameters, the four comparisons with
                    // int and float ones. Greater on a bool is refused, and so is If on an int.
                    if (flagMode != flag) {
                        r.fail(cn.get("mode"), "mode " + mode + " does not apply to the " +
                                                   (flag ? "flag" : "number") + " parameter \"" + pname +
                                                   "\"");
                        fine = false;
                        continue;
                    }
                    // A comparison needs its number, so the threshold has no default.
                    if (!flagMode && !r.number(cn, "threshold", cond.threshold, true)) {
                        fine = false;
                        continue;
                    }
                    // Reported instead of ignored, since a threshold on a flag would have no
                    // effect.
                    if (flagMode && cn.has("threshold"))
                        r.fail(cn.get("threshold"), mode + " takes no threshold");
                    tr.conditions.push_back(cond);
                }
            }
            // With neither conditions nor an exit time, nothing would say when to leave the state.
            // The fine test comes first, so a transition whose conditions were refused does not
            // get this message on top.
            if (fine && tr.conditions.empty() && !tr.hasExitTime) {
                r.fail(t, "a transition needs conditions or an exit time");
                fine = false;
            }
            if (!fine) continue;
            (tr.from < 0 ? any : own).push_back(tr);
        }
        // The file order A to B, * to C, B to A, * to D becomes * to C, * to D, A to B, B to A.
        // Order within each group is kept.
        ctl->transitions = std::move(any);
        ctl->transitions.insert(ctl->transitions.end(), own.begin(), own.end());
    }
    // Errors above that did not skip their entry still count here, so no half-read controller is
    // handed out.
    return r.ok() ? ctl : nullptr;
}

std::shared_ptr<const Timeline> AnimationAssetLoader::parseTimeline(const std::string& file,
                                                                    std::string_view text,
                                                                    std::vector<std::string>& errors) const {
    auto doc = parseJson(file, text, errors);
    if (!doc) return nullptr;
    Reader r(file, errors, registry_);
    DataNode root(doc.get(), "");
    if (!r.object(root, "a timeline {duration, tracks}")) return nullptr;
    r.keys(root, {"duration", "tracks"});
    auto tl = std::make_shared<Timeline>();
    tl->file = file;
    if (r.number(root, "duration", tl->duration, true) && tl->duration <= 0)
        r.fail(root.get("duration"), "the duration must be above 0");
    const double duration = tl->duration;

    // Reads a time and holds it to the timeline's length. It gives true for a time in range, and
    // false after an error, so callers can skip the entry on false.
    auto timeIn = [&](const DataNode& n, const char* key, double& out, bool required) {
        if (!r.number(n, key, out, required) || !n.has(key)) return !required && !n.has(key);
        // The small allowance absorbs rounding at the very end: with a duration of 2, a time of
        // 2.0000000001 passes and 2.1 does not. Both ends, 0 and the duration, are allowed.
        if (out < 0 || out > duration + 1e-9) {
            r.fail(n.get(key), "the time lies outside the timeline (0 to " + json(duration).dump() + " s)");
            return false;
        }
        return true;
    };
    // Writes to out only when the key is present, so a type set beforehand survives an absent one.
    // An unknown name sets out to null, is reported and gives false.
    auto typeAt = [&](const DataNode& n, const char* key, const TypeInfo*& out, bool required) {
        std::string name;
        if (!r.string(n, key, name, required)) return false;
        if (!n.has(key)) return !required;
        out = registry_.find(name);
        if (!out) r.fail(n.get(key), "unknown type \"" + name + "\"");
        return out != nullptr;
    };
    // Reads the start and end pairs that activation and field tracks have in common. Keys other
    // than these two must be listed in extra; the caller reads those itself, as the field branch
    // does with "value".
    auto spans = [&](const DataNode& n, TimelineTrack& track, const std::vector<std::string>& extra) -> bool {
        if (!r.arrayAt(n, "clips", true)) return false;
        DataNode list = n.get("clips");
        for (size_t i = 0; i < list.size(); ++i) {
            DataNode c = list.at(i);
            if (!r.object(c, "a clip {start, end}")) continue;
            for (const std::string& k : c.keys())
                if (k != "start" && k != "end" && std::find(extra.begin(), extra.end(), k) == extra.end())
                    r.fail(c.get(k), "unknown key \"" + k + "\"");
            TimelineSpan span;
            if (!timeIn(c, "start", span.start, true) || !timeIn(c, "end", span.end, true)) continue;
            // A span needs a length above 0, so a start of 1 with an end of 1 is refused.
            if (span.end <= span.start) {
                r.fail(c.get("end"), "a clip must end after it starts");
                continue;
            }
            track.spans.push_back(span);
        }
        return true;
    };

    if (r.arrayAt(root, "tracks", true)) {
        DataNode tracks = root.get("tracks");
        for (size_t ti = 0; ti < tracks.size(); ++ti) {
            DataNode t = tracks.at(ti);
            if (!r.object(t, "a track {type, target, ...}")) continue;
            TimelineTrack track;
            std::string kind;
            if (!r.string(t, "type", kind, true)) continue;
            r.string(t, "name", track.name);
            r.string(t, "target", track.target);
            // Each branch allows its own set of keys, so a key that belongs to another kind of
            // track is reported and not ignored.
            if (kind == "activation") {
                track.kind = TimelineTrack::Kind::Activation;
                r.keys(t, {"type", "name", "target", "component", "clips"});
                // The results of these two calls are not needed: errors are already in the reader,
                // and the check at the end drops the timeline.
                typeAt(t, "component", track.component, false);
                spans(t, track, {});
            } else if (kind == "animator") {
                track.kind = TimelineTrack::Kind::Animator;
                r.keys(t, {"type", "name", "target", "clips"});
                if (r.arrayAt(t, "clips", true)) {
                    DataNode list = t.get("clips");
                    for (size_t i = 0; i < list.size(); ++i) {
                        DataNode c = list.at(i);
                        if (!r.object(c, "a cue {time, state, normalizedTime}")) continue;
                        r.keys(c, {"time", "state", "normalizedTime"});
                        TimelineAnimatorCue cue;
                        // The cue is added only when its time, its state and its optional start
                        // point have all been read. The state is only a name here, since no
                        // controller is at hand to check it against.
                        if (timeIn(c, "time", cue.time, true) && r.string(c, "state", cue.state, true) &&
                            r.number(c, "normalizedTime", cue.normalizedTime))
                            track.cues.push_back(cue);
                    }
                }
            } else if (kind == "curves") {
                track.kind = TimelineTrack::Kind::Curves;
                r.keys(t, {"type", "name", "target", "curves"});
                if (r.arrayAt(t, "curves", true)) {
                    DataNode list = t.get("curves");
                    for (size_t i = 0; i < list.size(); ++i) {
                        ClipCurve c;
                        // Wanted by readCurve but not used afterwards, because a timeline has its
                        // own required duration and does not derive it from the keys.
                        float last = 0;
                        if (readCurve(r, list.at(i), c, last)) track.curves.push_back(std::move(c));
                    }
                }
            } else if (kind == "field") {
                track.kind = TimelineTrack::Kind::Field;
                r.keys(t, {"type", "name", "target", "component", "field", "clips"});
                std::string component, field;
                if (!r.string(t, "component", component, true) || !r.string(t, "field", field, true))
                    continue;
                // The first clip's value gives the shape, as the first key does for a curve.
                int shape = 0;
                if (t.has("clips") && t.get("clips").isArray() && t.get("clips").size() > 0 &&
                    t.get("clips").at(0).isObject() && t.get("clips").at(0).has("value"))
                    shape = shapeOf(t.get("clips").at(0).get("value"));
                // Joining the two names lets the curve parser do the lookup, so the same rules
                // hold in both places. A field written as "color.a" becomes Type.color.a and
                // drives that one channel.
                std::string why = parseProperty(component + "." + field, shape, registry_, track.field);
                // The joined name can also match a transform property: component "position" with
                // field "x" parses as position.x. Only real fields and "enabled" belong on this
                // track, so the kind is tested as well.
                if (why.empty() && track.field.kind != PropertyTarget::Kind::Field &&
                    track.field.kind != PropertyTarget::Kind::Enabled)
                    why = "\"" + field + "\" is not a field of " + component;
                if (!why.empty()) {
                    // Points at the field when the type is known, and at the component when the
                    // type itself is the problem.
                    r.fail(t.get(registry_.find(component) ? "field" : "component"), why);
                    continue;
                }
                spans(t, track, {"value"});
                DataNode list = t.get("clips");
                // Values are matched to the stored spans in order. This index counts spans while i
                // counts JSON clips, and entries that are not objects are passed over here as they
                // were by spans().
                size_t si = 0;
                for (size_t i = 0; list.isArray() && i < list.size() && si < track.spans.size(); ++i) {
                    DataNode c = list.at(i);
                    if (!c.isObject()) continue;
                    if (!c.has("value")) {
                        r.fail(c, "missing \"value\"");
                        continue;
                    }
                    // The count comes from the first clip's shape and the field, so each later
                    // clip must give the same number of values.
                    readValues(r, c.get("value"), track.field.count, track.spans[si++].value);
                }
            } else if (kind == "signal") {
                track.kind = TimelineTrack::Kind::Signal;
                r.keys(t, {"type", "name", "target", "component", "signals"});
                const TypeInfo* defaultType = nullptr;
                // The track's component is a default for its signals. If it is present but unknown
                // the track is skipped at once, which spares each signal an error about a missing
                // component.
                if (t.has("component") && !typeAt(t, "component", defaultType, false)) continue;
                if (r.arrayAt(t, "signals", true)) {
                    DataNode list = t.get("signals");
                    for (size_t i = 0; i < list.size(); ++i) {
                        DataNode s = list.at(i);
                        if (!r.object(s, "a signal {time, operation, argument}")) continue;
                        r.keys(s, {"time", "target", "component", "operation", "argument"});
                        TimelineSignal sig;
                        // Target and component start from the track, and a signal that names its
                        // own replaces them.
                        sig.target = track.target;
                        sig.component = defaultType;
                        std::string op;
                        if (!timeIn(s, "time", sig.time, true) || !r.string(s, "target", sig.target) ||
                            !r.string(s, "operation", op, true))
                            continue;
                        if (s.has("component") && !typeAt(s, "component", sig.component, false)) continue;
                        if (!sig.component) {
                            r.fail(s, "a signal needs \"component\" (on the signal or its track)");
                            continue;
                        }
                        // The operation is resolved to its registry entry now, unlike a clip
                        // event, which keeps the name. A signal always has a component by this
                        // point, so its operation and argument are always checked.
                        sig.operation = sig.component->findOp(op);
                        if (!sig.operation) {
                            r.fail(s.get("operation"),
                                   "unknown operation \"" + op + "\" on " + sig.component->name);
                            continue;
                        }
                        if (!readLiteral(r, s, sig.argument)) continue;
                        if (std::string why = argumentProblem(*sig.operation, sig.argument); !why.empty()) {
                            // Points at the argument when one was written, else at the signal that
                            // lacks it.
                            r.fail(s.has("argument") ? s.get("argument") : s, why);
                            continue;
                        }
                        track.signals.push_back(std::move(sig));
                    }
                    // Stable, so signals at the same time keep the order in which they are
                    // written.
                    std::stable_sort(
                        track.signals.begin(), track.signals.end(),
                        [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
                }
            } else if (kind == "audio") {
                track.kind = TimelineTrack::Kind::Audio;
                r.keys(t, {"type", "name", "target", "clips"});
                if (r.arrayAt(t, "clips", true)) {
                    DataNode list = t.get("clips");
                    for (size_t i = 0; i < list.size(); ++i) {
                        DataNode c = list.at(i);
                        if (!r.object(c, "an audio clip {start, end, event, stop}")) continue;
                        r.keys(c, {"start", "end", "event", "stop"});
                        TimelineAudioCue cue;
                        std::string stop;
                        if (!timeIn(c, "start", cue.start, true) || !r.string(c, "event", cue.event, true) ||
                            !r.string(c, "stop", stop))
                            continue;
                        // The end is optional, and an absent one leaves the cue's initial value.
                        // When it is written, it must lie inside the timeline and after the start.
                        if (c.has("end")) {
                            if (!timeIn(c, "end", cue.end, true)) continue;
                            if (cue.end <= cue.start) {
                                r.fail(c.get("end"), "a clip must end after it starts");
                                continue;
                            }
                        }
                        // Only "Immediate" changes the cue. "AllowFadeOut" and an absent key both
                        // keep the initial stop mode, and other words are refused.
                        if (stop == "Immediate")
                            cue.stopMode = StopMode::Immediate;
                        else if (!stop.empty() && stop != "AllowFadeOut") {
                            r.fail(c.get("stop"),
                                   "unknown stop \"" + stop + "\" (AllowFadeOut or Immediate)");
                            continue;
                        }
                        track.audio.push_back(cue);
                    }
                }
            } else {
                r.fail(t.get("type"), "unknown track type \"" + kind +
                                          "\" (activation, animator, curves, field, signal or audio)");
                // Skips the push below, so the list holds only tracks of a known kind.
                continue;
            }
            // Reached even when some entries of the track were refused; the error they left behind
            // makes the final check drop the whole timeline.
            tl->tracks.push_back(std::move(track));
        }
    }
    return r.ok() ? tl : nullptr;
}

} // namespace engine
