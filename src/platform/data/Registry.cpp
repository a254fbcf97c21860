/*
 * Collects the component types that code registers, links them to their bases and answers lookups
 * by name, by C++ type and by live component. Registration functions queue up in a static list;
 * constructing a registry runs them, then links the bases and works out execution orders, so both
 * hold only after that. Field and operation lookups walk the base links. The code also decodes a
 * call from JSON: component type, operation and plain arguments are checked at once, while object
 * paths go to the decode context to be filled in later.
 */
#include "platform/data/Registry.h"
#include "platform/data/JsonReader.h"

#include "platform/scene/Component.h"

#include <climits>

namespace engine {

// A function-local static is made on first use, so registration works whatever order the static
// initialisers of different source files run in.
static std::vector<Registry::Registrar>& staticRegistrars() {
    static std::vector<Registry::Registrar> list;
    return list;
}

// The result just gives a static constant something to be initialised with. A registrar added
// after a registry was built does not reach that registry.
bool Registry::addStatic(Registrar r) {
    staticRegistrars().push_back(r);
    return true;
}

Registry::Registry() {
    // void is not a registered type, so Component gets no base and the base chains end here.
    add<Component, void>("Component");
    for (Registrar r : staticRegistrars())
        r(*this);
    // Linked last, because a derived type may register before its base.
    linkBases();
}

Registry::~Registry() = default;

TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
    // The maps keep raw pointers, which stay valid while types_ grows because the TypeInfo itself
    // does not move. A repeated name takes over the entry in byName_.
    TypeInfo* raw = info.get();
    byName_[raw->name] = raw;
    byType_[raw->type] = raw;
    types_.push_back(std::move(info));
    return *raw;
}

void Registry::linkBases() {
    for (auto& t : types_) {
        auto it = byType_.find(t->baseType);
        t->base = it == byType_.end() ? nullptr : it->second;
    }
    // Needs the base links from the first loop. A type without an order of its own takes that of
    // its nearest base that has one, else 0: under a base with -50 it gets -50 too.
    for (auto& t : types_) {
        const TypeInfo* from = t.get();
        while (from && !from->ownExecutionOrder)
            from = from->base;
        t->executionOrder = from ? *from->ownExecutionOrder : 0;
    }
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::typeOf(const Component& c) const {
    if (const TypeInfo* exact = find(typeid(c))) return exact;
    // An unregistered subclass: the deepest registered class it derives from.
    const TypeInfo* best = nullptr;
    // Component matches any instance at depth 0, which beats -1, so a built registry finds a type
    // for every component. On equal depth the type registered first stays.
    int bestDepth = -1;
    for (auto& t : types_) {
        if (!t->isInstance(c)) continue;
        int depth = 0;
        for (const TypeInfo* b = t->base; b; b = b->base)
            ++depth;
        if (depth > bestDepth) {
            best = t.get();
            bestDepth = depth;
        }
    }
    return best;
}

// The pointer leads into the registry and lasts no longer than it does.
const std::map<std::string, int>* Registry::enumNames(std::type_index t) const {
    auto it = enums_.find(t);
    return it == enums_.end() ? nullptr : &it->second.values;
}

std::vector<const TypeInfo*> Registry::types() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_)
        out.push_back(t.get());
    return out;
}

// Starts at the type itself, so a derived type's field hides one of the same name in a base.
const FieldInfo* TypeInfo::findField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::findOp(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& o : t->ops)
            if (o.name == n) return &o;
    return nullptr;
}

bool TypeInfo::isA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

const char* argKindName(ArgKind k) {
    switch (k) {
    case ArgKind::None:
        return "no argument";
    case ArgKind::Int:
        return "an integer";
    case ArgKind::Float:
        return "a number";
    case ArgKind::Bool:
        return "a boolean";
    case ArgKind::String:
        return "a string";
    case ArgKind::Object:
        return "an object path";
    case ArgKind::Component:
        return "a component path";
    }
    return "?";
}

const std::map<std::string, int>* enumNamesFor(const Registry& r, std::type_index t) {
    return r.enumNames(t);
}

// Accepts instances of derived classes and returns the first match. Null stands both for an
// unknown type name and for an object without such a component.
Component* pickComponentByName(SceneObject& o, const std::string& typeName, const Registry& r) {
    const TypeInfo* want = r.find(typeName);
    if (!want) return nullptr;
    for (auto& c : o.components())
        if (want->isInstance(*c)) return c.get();
    return nullptr;
}

bool checkFieldMagnitude(const DataNode& n, DecodeContext& c) {
    double d = n.asDouble();
    // Written as a test for being inside the range, so that NaN, which fails both comparisons, is
    // rejected.
    if (d >= -kMaxFieldMagnitude && d <= kMaxFieldMagnitude) return true;
    c.fail(n, "expected " + JsonReader::range(-kMaxFieldMagnitude, kMaxFieldMagnitude) + ", found " +
                  JsonReader::shortNumber(d));
    return false;
}

namespace detail {
// Takes "#RRGGBB" or "#RRGGBBAA" in either letter case; out is left alone on failure.
bool parseHexColor(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    int v[4] = {0, 0, 0, 255};
    // Reads two digits per step, starting after the '#': "#FF8000" gives 255, 128, 0, and alpha
    // keeps its preset 255. With nine characters a fourth step fills alpha.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        v[i / 2] = hi * 16 + lo;
    }
    out = Color::fromBytes(uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3]));
    return true;
}
} // namespace detail

// Reads one call. Errors go to the context and may leave out partly filled. The reference
// callbacks keep the address of out, so the Binding must not move or go away until the references
// are resolved.
void decodeBinding(Binding& out, const DataNode& n, DecodeContext& c) {
    if (!n.isObject()) {
        c.fail(n, "expected a call {target, component, operation, argument}");
        return;
    }
    for (const std::string& k : n.keys())
        if (k != "target" && k != "component" && k != "operation" && k != "argument")
            c.fail(n.get(k), "unknown field \"" + k + "\" in a call");
    if (!n.has("target") || !n.get("target").isString()) {
        c.fail(n, "a call needs \"target\": an object path");
        return;
    }
    if (!n.has("component") || !n.get("component").isString()) {
        c.fail(n, "a call needs \"component\": a type name");
        return;
    }
    if (!n.has("operation") || !n.get("operation").isString()) {
        c.fail(n, "a call needs \"operation\": an operation name");
        return;
    }
    const TypeInfo* type = c.registry().find(n.get("component").asString());
    if (!type) {
        c.fail(n.get("component"), "unknown type \"" + n.get("component").asString() + "\"");
        return;
    }
    const OpInfo* op = type->findOp(n.get("operation").asString());
    if (!op) {
        c.fail(n.get("operation"),
               "unknown operation \"" + n.get("operation").asString() + "\" on " + type->name);
        return;
    }
    out.component = type;
    out.op = op;
    // An explicit null counts as no argument.
    bool hasArg = n.has("argument") && !n.get("argument").isNull();
    if (op->arg == ArgKind::None) {
        if (hasArg) c.fail(n.get("argument"), op->name + " takes no argument");
    } else if (!hasArg) {
        c.fail(n, op->name + " needs an argument: " + argKindName(op->arg));
    } else {
        DataNode a = n.get("argument");
        switch (op->arg) {
        case ArgKind::Int:
            // Operations take an int: the argument keeps to its range.
            if (a.isInteger() && a.asDouble() >= INT_MIN && a.asDouble() <= INT_MAX)
                out.arg = OpArg::ofInt(a.asInt());
            else if (a.isInteger())
                c.fail(a, "expected an integer from " + std::to_string(INT_MIN) + " to " +
                              std::to_string(INT_MAX));
            else
                c.fail(a, std::string("expected an integer, found ") + a.kindName());
            break;
        case ArgKind::Float:
            if (!a.isNumber())
                c.fail(a, std::string("expected a number, found ") + a.kindName());
            else if (checkFieldMagnitude(a, c))
                out.arg = OpArg::ofFloat(a.asDouble());
            break;
        case ArgKind::Bool:
            if (a.isBool())
                out.arg = OpArg::ofBool(a.asBool());
            else
                c.fail(a, std::string("expected a boolean, found ") + a.kindName());
            break;
        case ArgKind::String:
            if (a.isString()) {
                out.arg = OpArg::ofString(a.asString());
                // The method's parameter type, recorded by TypeBuilder::op(), tells an audio event
                // path from a plain string.
                if (op->argType == typeid(AudioEventPath)) c.checkName(a, NameKind::AudioEvent, a.asString());
            } else
                c.fail(a, std::string("expected a string, found ") + a.kindName());
            break;
        case ArgKind::Object:
        case ArgKind::Component: {
            if (!a.isString()) {
                c.fail(a, std::string("expected an object path, found ") + a.kindName());
                break;
            }
            out.arg.kind = op->arg;
            bool wantsComponent = op->arg == ArgKind::Component;
            const Registry* reg = &c.registry();
            std::type_index want = op->argType;
            // Looked up later, as the object may not be built yet. A type name given in the path
            // decides which component is picked; without one the method's parameter type does. For
            // an Object argument the component is null and the object itself is stored.
            c.requestRef(
                a, a.asString(),
                [reg, want](SceneObject& o, const std::string& typeName) -> Component* {
                    const TypeInfo* t = typeName.empty() ? reg->find(want) : reg->find(typeName);
                    if (!t) return nullptr;
                    for (auto& comp : o.components())
                        if (t->isInstance(*comp)) return comp.get();
                    return nullptr;
                },
                [&out](SceneObject* o, Component* comp) {
                    if (comp)
                        out.arg.ref = Ref<Object>(static_cast<Object*>(comp));
                    else
                        out.arg.ref = Ref<Object>(static_cast<Object*>(o));
                },
                wantsComponent);
            break;
        }
        case ArgKind::None:
            break;
        }
    }
    // The target asks for a component too, so an object without one of the named type is reported,
    // though out.target stores just the object.
    const TypeInfo* wantType = type;
    c.requestRef(
        n.get("target"), n.get("target").asString(),
        [wantType](SceneObject& o, const std::string&) -> Component* {
            for (auto& comp : o.components())
                if (wantType->isInstance(*comp)) return comp.get();
            return nullptr;
        },
        [&out](SceneObject* o, Component*) { out.target = Ref<SceneObject>(o); }, true);
}

} // namespace engine
