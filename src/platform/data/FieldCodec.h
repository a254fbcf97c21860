/*
 * Turns one data value into one C++ field. The field's type selects a FieldCodec specialization at
 * compile time, and its decode() checks the node's kind, then writes the field or reports to the
 * DecodeContext. Lists and structs recurse into the codecs of their elements and members.
 * References are only requested here: the context fills them in later through a callback that
 * holds the field's address, so a decoded object must not move before its references are resolved.
 */
#pragma once
// How a scene-set field of each C++ type is read from data. Plain values, vectors, colours, enums,
// references (by object path, with an optional "#Component"), bound calls and small structs that list
// their own fields with a static Reflect().
#include "platform/audio/AudioEventPath.h"
#include "platform/data/DataNode.h"
#include "platform/data/DecodeContext.h"
#include "platform/data/EventList.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Registry;
// Enum names registered by the game; null when the enum has none.
const std::map<std::string, int>* enumNamesFor(const Registry& r, std::type_index t);
// Binds one {target, component, operation, argument} entry.
void decodeBinding(Binding& out, const DataNode& node, DecodeContext& ctx);
Component* pickComponentByName(SceneObject& o, const std::string& typeName, const Registry& r);

// Scene numbers stay well inside what a float, the transforms built from them and the physics can carry:
// a world a million units wide is far beyond any scene.
inline constexpr double kMaxFieldMagnitude = 1e6;
// False (after the message) when a number lies outside +-kMaxFieldMagnitude.
bool checkFieldMagnitude(const DataNode& n, DecodeContext& c);

// The second parameter is the slot where the specializations below put their enable_if or void_t
// condition. Two conditions that hold for the same type would make the choice ambiguous, so a new
// one must not overlap the others.
template <class T, class = void> struct FieldCodec {
    // Depends on T so that it fires only when a field of an unsupported type is really used; a
    // plain false could be rejected as soon as the template is read.
    static_assert(sizeof(T) == 0, "no FieldCodec for this field type");
};

// The table a struct's static Reflect() fills: one entry per member, in the order of the field()
// calls.
template <class S> class StructFields {
public:
    struct Entry {
        std::string name;
        std::function<void(S&, const DataNode&, DecodeContext&)> decode;
    };
    // Erases the member's type M behind a common signature, so members of different types fit in
    // one table. Returns itself so that calls can be chained.
    template <class M> StructFields& field(std::string name, M S::*member) {
        // Captures the pointer to member, not an object; the object arrives with each decode call.
        // A member type without a codec stops the build here.
        entries.push_back({std::move(name), [member](S& s, const DataNode& n, DecodeContext& c) {
                               FieldCodec<M>::decode(s.*member, n, c);
                           }});
        return *this;
    }
    std::vector<Entry> entries;
};

template <> struct FieldCodec<bool> {
    static const char* name() { return "bool"; }
    static void decode(bool& v, const DataNode& n, DecodeContext& c) {
        if (n.isBool())
            v = n.asBool();
        else
            c.fail(n, std::string("expected a boolean, found ") + n.kindName());
    }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* name() { return "int"; }
    static void decode(T& v, const DataNode& n, DecodeContext& c) {
        // Tests how the number is stored, not its value: 3.0 is held as a floating-point number
        // and is refused.
        if (!n.isInteger()) {
            c.fail(n, std::string("expected an integer, found ") + n.kindName());
            return;
        }
        // The range is tested on the wide value before narrowing: 300 for an unsigned 8-bit field
        // is reported instead of wrapping to 44.
        double d = n.asDouble();
        if (d < double(std::numeric_limits<T>::min()) || d > double(std::numeric_limits<T>::max())) {
            c.fail(n, "expected an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                          std::to_string(std::numeric_limits<T>::max()));
            return;
        }
        v = static_cast<T>(n.asInt());
    }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* name() { return "float"; }
    static void decode(T& v, const DataNode& n, DecodeContext& c) {
        if (!n.isNumber())
            c.fail(n, std::string("expected a number, found ") + n.kindName());
        else if (checkFieldMagnitude(n, c))
            v = static_cast<T>(n.asDouble());
    }
};

template <> struct FieldCodec<std::string> {
    static const char* name() { return "string"; }
    static void decode(std::string& v, const DataNode& n, DecodeContext& c) {
        if (n.isString())
            v = n.asString();
        else
            c.fail(n, std::string("expected a string, found ") + n.kindName());
    }
};

// A string in data; the path is handed to the name checker.
template <> struct FieldCodec<AudioEventPath> {
    static const char* name() { return "audio event"; }
    static void decode(AudioEventPath& v, const DataNode& n, DecodeContext& c) {
        if (!n.isString()) {
            c.fail(n, std::string("expected an audio event path, found ") + n.kindName());
            return;
        }
        v = n.asString();
        c.checkName(n, NameKind::AudioEvent, v);
    }
};

// An enum is given by number or by registered name. A number is cast directly without a look at
// the names, so an enum with no registered names can still be set that way.
template <class T> struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static const char* name() { return "enum"; }
    static void decode(T& v, const DataNode& n, DecodeContext& c) {
        if (n.isInteger()) {
            v = static_cast<T>(n.asInt());
            return;
        }
        if (n.isString()) {
            if (auto* names = enumNamesFor(c.registry(), typeid(T))) {
                auto it = names->find(n.asString());
                if (it != names->end()) {
                    v = static_cast<T>(it->second);
                    return;
                }
                c.fail(n, "unknown enum value \"" + n.asString() + "\"");
                return;
            }
        }
        // Also reached by a string when the enum has no registered names; the message then says
        // that a string was found.
        c.fail(n, std::string("expected an enum value, found ") + n.kindName());
    }
};

namespace detail {
// Reads minCount to maxCount numbers into `out`, which needs room for maxCount. Slots past the end
// of the data keep what the caller put there, so a caller that allows a shorter array fills in
// defaults first. A bad element ends the read with earlier slots already overwritten, which is why
// callers read into a local array and copy it only on success.
inline bool readFloats(const DataNode& n, float* out, size_t minCount, size_t maxCount, DecodeContext& c) {
    if (!n.isArray() || n.size() < minCount || n.size() > maxCount) {
        c.fail(n, "expected an array of " + std::to_string(minCount) +
                      (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
        return false;
    }
    for (size_t i = 0; i < n.size(); ++i) {
        DataNode e = n.at(i);
        if (!e.isNumber()) {
            // Reported at the element, so the path ends in its index.
            c.fail(e, std::string("expected a number, found ") + e.kindName());
            return false;
        }
        if (!checkFieldMagnitude(e, c)) return false;
        out[i] = static_cast<float>(e.asDouble());
    }
    return true;
}
bool parseHexColor(const std::string& s, Color& out);
} // namespace detail

template <> struct FieldCodec<Vector2> {
    static const char* name() { return "Vector2"; }
    static void decode(Vector2& v, const DataNode& n, DecodeContext& c) {
        float f[2];
        if (detail::readFloats(n, f, 2, 2, c)) v = {f[0], f[1]};
    }
};

template <> struct FieldCodec<Vector3> {
    static const char* name() { return "Vector3"; }
    static void decode(Vector3& v, const DataNode& n, DecodeContext& c) {
        // The zero stands in for a missing z: [4, 5] gives (4, 5, 0).
        float f[3] = {0, 0, 0};
        if (detail::readFloats(n, f, 2, 3, c)) v = {f[0], f[1], f[2]};
    }
};

// A rotation is a z angle in degrees or Euler angles [x, y, z].
template <> struct FieldCodec<Quaternion> {
    static const char* name() { return "rotation"; }
    static void decode(Quaternion& q, const DataNode& n, DecodeContext& c) {
        if (n.isNumber()) {
            // A single number turns about z only: 90 becomes Euler(0, 0, 90).
            if (checkFieldMagnitude(n, c)) q = Quaternion::Euler(0, 0, static_cast<float>(n.asDouble()));
            return;
        }
        // Needs no defaults, since exactly three numbers are required.
        float f[3];
        if (detail::readFloats(n, f, 3, 3, c)) q = Quaternion::Euler(f[0], f[1], f[2]);
    }
};

// A colour is [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <> struct FieldCodec<Color> {
    static const char* name() { return "Color"; }
    static void decode(Color& v, const DataNode& n, DecodeContext& c) {
        if (n.isString()) {
            if (!detail::parseHexColor(n.asString(), v))
                c.fail(n, "expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
            return;
        }
        // The last 1 is the alpha of a three-number colour: [1, 0.5, 0] comes out opaque.
        float f[4] = {1, 1, 1, 1};
        if (detail::readFloats(n, f, 3, 4, c)) v = {f[0], f[1], f[2], f[3]};
    }
};

// Replaces the whole list. An element that fails to decode is reported but keeps its place with a
// default value, so indices still match the data. std::vector<bool> cannot be used, because its
// elements are proxies that do not bind to bool&.
template <class T> struct FieldCodec<std::vector<T>> {
    static const char* name() { return "list"; }
    static void decode(std::vector<T>& v, const DataNode& n, DecodeContext& c) {
        if (!n.isArray()) {
            c.fail(n, std::string("expected an array, found ") + n.kindName());
            return;
        }
        // Sized first so that references decoded into elements keep stable addresses.
        v.clear();
        // After the clear, every element starts from its default instead of keeping a value from
        // an earlier decode.
        v.resize(n.size());
        for (size_t i = 0; i < n.size(); ++i)
            FieldCodec<T>::decode(v[i], n.at(i), c);
    }
};

// Reads a path now and leaves the lookup to the context, which calls `pick` to choose a component
// and `set` to store the result.
template <class T> struct FieldCodec<Ref<T>> {
    static const char* name() { return "reference"; }
    static void decode(Ref<T>& v, const DataNode& n, DecodeContext& c) {
        // Cleared before any check, so null, a wrong kind or a target that is never found leaves
        // the reference empty rather than pointing at an earlier target.
        v.reset();
        if (n.isNull()) return;
        if (!n.isString()) {
            c.fail(n, std::string("expected an object path, found ") + n.kindName());
            return;
        }
        // These two types mean the object itself; any other T is looked up as a component on it,
        // and the last argument of requestRef() says so.
        constexpr bool isObject = std::is_same_v<T, SceneObject> || std::is_same_v<T, Object>;
        // A pointer the callback can copy, as it may run after decode() has returned; the registry
        // must still exist by then.
        const Registry* reg = &c.registry();
        c.requestRef(
            n, n.asString(),
            [reg](SceneObject& o, const std::string& typeName) -> Component* {
                if constexpr (isObject) {
                    (void)reg; // only component references look types up
                    return nullptr;
                } else {
                    // An empty type name takes the object's component of type T; otherwise the
                    // named one is looked up.
                    Component* comp = typeName.empty() ? static_cast<Component*>(o.GetComponent<T>())
                                                       : pickComponentByName(o, typeName, *reg);
                    // A component that was found by name but is not a T becomes null, which
                    // requestRef() treats as an error.
                    return dynamic_cast<T*>(comp) ? comp : nullptr;
                }
            },
            [&v](SceneObject* o, Component* comp) {
                // Writes through the captured address of the field, so the Ref must still be where
                // it was when decoded.
                if constexpr (std::is_same_v<T, SceneObject>)
                    v = Ref<T>(o);
                else if constexpr (std::is_same_v<T, Object>)
                    v = Ref<T>(static_cast<Object*>(o));
                else
                    v = Ref<T>(dynamic_cast<T*>(comp));
            },
            !isObject);
    }
};

// Replaces only the calls bound in data; listeners added in code stay.
template <> struct FieldCodec<EventList> {
    static const char* name() { return "calls"; }
    static void decode(EventList& v, const DataNode& n, DecodeContext& c) {
        if (!n.isArray()) {
            c.fail(n, std::string("expected an array of calls, found ") + n.kindName());
            return;
        }
        v.bindings.clear();
        // All bindings are created before the first is decoded, since growing the vector later
        // would move targets whose references are still pending.
        v.bindings.resize(n.size());
        for (size_t i = 0; i < n.size(); ++i)
            decodeBinding(v.bindings[i], n.at(i), c);
    }
};

// Chosen for a type whose static Reflect() accepts a StructFields of that type.
template <class T> struct FieldCodec<T, std::void_t<decltype(T::Reflect(std::declval<StructFields<T>&>()))>> {
    static const char* name() { return "struct"; }
    static void decode(T& v, const DataNode& n, DecodeContext& c) {
        if (!n.isObject()) {
            c.fail(n, std::string("expected an object, found ") + n.kindName());
            return;
        }
        StructFields<T> fields;
        T::Reflect(fields);
        // The data's keys drive the loop, so a field absent from the data keeps the value it had,
        // and an unknown key is reported without stopping the rest. If two entries share a name,
        // the first one is used.
        for (const std::string& key : n.keys()) {
            bool found = false;
            for (auto& e : fields.entries)
                if (e.name == key) {
                    e.decode(v, n.get(key), c);
                    found = true;
                    break;
                }
            if (!found) c.fail(n.get(key), "unknown field \"" + key + "\"");
        }
    }
};

} // namespace engine
