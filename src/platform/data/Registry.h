/*
 * Turns a class's own registration block into a description that data can use by name. The macros
 * queue a registrar at static initialisation; the Registry constructor runs it, add() records how
 * to create and recognise the class, and a TypeBuilder appends its fields and operations as
 * type-erased functions. Those functions take a Component and static_cast it to the class, so the
 * caller must pass an instance of the type that owns the field or operation. AnimatedValue adds
 * access through floats for the field types that support it.
 */
#pragma once
// The vocabulary shared by data and code: component types by name, their scene-set fields and the
// operations data may call by name. Each class registers itself in one short block next to it:
//
//   VELUN_REGISTER_TYPE(Spinner, engine::Component) {
//       type.field("speed", &Spinner::speed).op("Reverse", &Spinner::Reverse);
//   }
#include "platform/data/FieldCodec.h"
#include "platform/data/TypeInfo.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Registry;

// How many floats an animatable field type takes, and how to move them in and out.
template <class M, class = void> struct AnimatedValue { static constexpr int count = 0; };
template <class M> struct AnimatedValue<M, std::enable_if_t<std::is_arithmetic_v<M>>> {
    static constexpr int count = 1;
    static void set(M& m, const float* v) {
        // A bool is true above 0.5. Integers round to the nearest value, halves away from zero,
        // where a plain cast would cut towards zero: 1.6 becomes 2.1 and then 2, and -1.5 becomes
        // -2.
        if constexpr (std::is_same_v<M, bool>)
            m = v[0] > 0.5f;
        else if constexpr (std::is_integral_v<M>)
            m = static_cast<M>(v[0] < 0 ? v[0] - 0.5f : v[0] + 0.5f);
        else
            m = static_cast<M>(v[0]);
    }
    static void get(const M& m, float* v) { v[0] = static_cast<float>(m); }
};
// set and get have to agree on the order of the floats and on count, because the buffer comes
// without a length.
template <> struct AnimatedValue<Vector2> {
    static constexpr int count = 2;
    static void set(Vector2& m, const float* v) { m = {v[0], v[1]}; }
    static void get(const Vector2& m, float* v) { v[0] = m.x, v[1] = m.y; }
};
template <> struct AnimatedValue<Vector3> {
    static constexpr int count = 3;
    static void set(Vector3& m, const float* v) { m = {v[0], v[1], v[2]}; }
    static void get(const Vector3& m, float* v) { v[0] = m.x, v[1] = m.y, v[2] = m.z; }
};
template <> struct AnimatedValue<Color> {
    static constexpr int count = 4;
    static void set(Color& m, const float* v) { m = {v[0], v[1], v[2], v[3]}; }
    static void get(const Color& m, float* v) { v[0] = m.r, v[1] = m.g, v[2] = m.b, v[3] = m.a; }
};

namespace detail {
// Whether a class (or a base below Component) declares a frame step. A step it hides from us (declared
// private) counts as declared.
#define VELUN_DECLARES_STEP(Step)                                                                            \
    template <class C> constexpr bool declares##Step() {                                                     \
        if constexpr (requires { &C::Step; })                                                                \
            return !std::is_same_v<decltype(&C::Step), decltype(&Component::Step)>;                          \
        else                                                                                                 \
            return true;                                                                                     \
    }
// An inherited, untouched step has a member pointer of Component's own type, so the types are
// equal and it counts as not declared. An override, in the class or in a base between, puts
// another class into that type.
VELUN_DECLARES_STEP(Start)
VELUN_DECLARES_STEP(FixedUpdate)
VELUN_DECLARES_STEP(Update)
VELUN_DECLARES_STEP(LateUpdate)
VELUN_DECLARES_STEP(OnTriggerStay2D)
#undef VELUN_DECLARES_STEP
template <class C> constexpr unsigned declaredSteps() {
    // One bit per step; a class that leaves all five to Component gets 0.
    return (declaresStart<C>() ? kStepStart : 0u) | (declaresFixedUpdate<C>() ? kStepFixedUpdate : 0u) |
           (declaresUpdate<C>() ? kStepUpdate : 0u) | (declaresLateUpdate<C>() ? kStepLateUpdate : 0u) |
           (declaresOnTriggerStay2D<C>() ? kStepTriggerStay2D : 0u);
}
} // namespace detail

// Fills one TypeInfo through chained calls. It holds a reference, so the TypeInfo has to outlive
// the builder; the registration macro makes the builder for the length of one describe call.
template <class C> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Where the type's components run in every per-frame pass: lower first (default 0, ties in creation
    // order). The long-lived managers take negative orders so they step before the stages.
    TypeBuilder& executionOrder(int order) {
        // Setting an order, even 0, stops the type from taking over its base's order in
        // linkBases().
        info_.ownExecutionOrder = order;
        return *this;
    }

    // The member pointer is captured by value and applied to whichever component is passed in. M
    // picks the codec at compile time, so a field type without a FieldCodec does not build.
    template <class M> TypeBuilder& field(std::string name, M C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldCodec<M>::name();
        f.decode = [member](Component& c, const DataNode& n, DecodeContext& ctx) {
            FieldCodec<M>::decode(static_cast<C&>(c).*member, n, ctx);
        };
        // Float access is filled in just for types with an AnimatedValue; a string field, for
        // example, leaves these members as a new FieldInfo has them.
        if constexpr (AnimatedValue<M>::count > 0) {
            f.valueCount = AnimatedValue<M>::count;
            f.setValues = [member](Component& c, const float* v) {
                AnimatedValue<M>::set(static_cast<C&>(c).*member, v);
            };
            f.getValues = [member](const Component& c, float* v) {
                AnimatedValue<M>::get(static_cast<const C&>(c).*member, v);
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A string field that names a resource of `kind` (an animator controller, a timeline, a template): read
    // as a string, then handed to the name checker.
    TypeBuilder& field(std::string name, std::string C::*member, NameKind kind) {
        // Adds the field through the overload above, so back() is the one whose decoder is then
        // replaced.
        field(std::move(name), member);
        info_.fields.back().decode = [member, kind](Component& c, const DataNode& n, DecodeContext& ctx) {
            std::string& s = static_cast<C&>(c).*member;
            FieldCodec<std::string>::decode(s, n, ctx);
            // A value that is no string gives no name to check.
            if (n.isString()) ctx.checkName(n, kind, s);
        };
        return *this;
    }

    // The overloads of op() go by the method's parameter: it fixes the kind of argument that data
    // must supply and how the stored OpArg is turned back into that parameter.
    TypeBuilder& op(std::string name, void (C::*fn)()) {
        return add(std::move(name), ArgKind::None, typeid(void),
                   [fn](Component& c, const OpArg&) { (static_cast<C&>(c).*fn)(); });
    }
    // The stored long long is narrowed here; decodeBinding() lets through only values that fit an
    // int.
    TypeBuilder& op(std::string name, void (C::*fn)(int)) {
        return add(std::move(name), ArgKind::Int, typeid(int),
                   [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(static_cast<int>(a.i)); });
    }
    TypeBuilder& op(std::string name, void (C::*fn)(float)) {
        return add(std::move(name), ArgKind::Float, typeid(float),
                   [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(static_cast<float>(a.f)); });
    }
    // A bool argument is kept in the integer member, see OpArg::ofBool().
    TypeBuilder& op(std::string name, void (C::*fn)(bool)) {
        return add(std::move(name), ArgKind::Bool, typeid(bool),
                   [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.i != 0); });
    }
    TypeBuilder& op(std::string name, void (C::*fn)(const std::string&)) {
        return add(std::move(name), ArgKind::String, typeid(std::string),
                   [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.s); });
    }
    TypeBuilder& op(std::string name, void (C::*fn)(std::string)) {
        return add(std::move(name), ArgKind::String, typeid(std::string),
                   [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.s); });
    }
    // The argType differs from that of a plain string, which makes decodeBinding() check the
    // argument as an audio event name.
    TypeBuilder& op(std::string name, void (C::*fn)(const AudioEventPath&)) {
        return add(std::move(name), ArgKind::String, typeid(AudioEventPath),
                   [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(AudioEventPath(a.s)); });
    }
    // A reference that is empty or leads to something other than a SceneObject reaches the method
    // as null, so the method has to allow for that.
    TypeBuilder& op(std::string name, void (C::*fn)(SceneObject*)) {
        return add(std::move(name), ArgKind::Object, typeid(SceneObject), [fn](Component& c, const OpArg& a) {
            (static_cast<C&>(c).*fn)(dynamic_cast<SceneObject*>(a.ref.get()));
        });
    }
    // Limited to Component and classes derived from it. U is kept in argType, which
    // decodeBinding() uses to pick a component when the path names no type. As above, the method
    // may get null.
    template <class U, class = std::enable_if_t<std::is_base_of_v<Component, U>>>
    TypeBuilder& op(std::string name, void (C::*fn)(U*)) {
        return add(std::move(name), ArgKind::Component, typeid(U), [fn](Component& c, const OpArg& a) {
            (static_cast<C&>(c).*fn)(dynamic_cast<U*>(a.ref.get()));
        });
    }

private:
    TypeBuilder& add(std::string name, ArgKind kind, std::type_index argType,
                     std::function<void(Component&, const OpArg&)> call) {
        info_.ops.push_back({std::move(name), kind, argType, std::move(call)});
        return *this;
    }
    TypeInfo& info_;
};

// Owns the TypeInfo objects and hands out plain pointers to them, which last as long as the
// registry. It can't be copied, since the maps point into its own types_.
class Registry {
public:
    // Builds a registry holding every type registered with VELUN_REGISTER_TYPE in the program.
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Base should be the nearest registered base class: linkBases() follows it to find inherited
    // fields, operations and execution order, and an unregistered one ends the chain.
    template <class C, class Base> TypeInfo& add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(C);
        info->baseType = typeid(Base);
        info->steps = detail::declaredSteps<C>();
        // Abstract classes and those without a default constructor get no create function, so
        // callers have to test it before use.
        if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
            info->create = [] { return std::unique_ptr<Component>(new C()); };
        // dynamic_cast accepts derived classes as well, so this asks "is a", not "is exactly".
        // Component itself needs no test.
        info->isInstance = [](const Component& c) {
            if constexpr (std::is_same_v<C, Component>)
                return true;
            else
                return dynamic_cast<const C*>(&c) != nullptr;
        };
        return insert(std::move(info));
    }
    // Registering the same enum again replaces its names.
    template <class E> void enumeration(std::string name, std::map<std::string, int> values) {
        enums_[typeid(E)] = {std::move(name), std::move(values)};
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index t) const;
    // The registered type of a live component (its most derived registered class).
    const TypeInfo* typeOf(const Component& c) const;
    const std::map<std::string, int>* enumNames(std::type_index t) const;
    std::vector<const TypeInfo*> types() const;

    // Static registration: every VELUN_REGISTER_TYPE block adds itself here before main().
    using Registrar = void (*)(Registry&);
    static bool addStatic(Registrar r);

private:
    TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    // Expects the types to be inserted already; one added afterwards has no base link until this
    // runs again.
    void linkBases();

    // The owner of the types, in the order of registration; the two maps below only point into it.
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    struct EnumInfo {
        std::string name;
        std::map<std::string, int> values;
    };
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

} // namespace engine

// Declares a describe function, queues a registrar that adds the class and calls it, and ends with
// the head of that function, so the braces after the macro become its body. The lambda captures
// nothing, which lets it convert to the plain function pointer that addStatic() takes. Class is
// pasted into identifiers and must be a single word without "::"; Name is what data calls the
// type.
#define VELUN_REGISTER_TYPE_AS(Class, Base, Name)                                                            \
    static void velunDescribe_##Class(::engine::TypeBuilder<Class>& type);                                   \
    [[maybe_unused]] static const bool velunRegistered_##Class =                                             \
        ::engine::Registry::addStatic([](::engine::Registry& r) {                                            \
            ::engine::TypeBuilder<Class> b(r.add<Class, Base>(Name));                                        \
            velunDescribe_##Class(b);                                                                        \
        });                                                                                                  \
    static void velunDescribe_##Class([[maybe_unused]] ::engine::TypeBuilder<Class>& type)

#define VELUN_REGISTER_TYPE(Class, Base) VELUN_REGISTER_TYPE_AS(Class, Base, #Class)

// The names come in as a braced list. Its commas would split an ordinary macro parameter, so
// __VA_ARGS__ takes the whole list.
#define VELUN_REGISTER_ENUM(Enum, ...)                                                                       \
    [[maybe_unused]] static const bool velunRegisteredEnum_##Enum = ::engine::Registry::addStatic(           \
        [](::engine::Registry& r) { r.enumeration<Enum>(#Enum, __VA_ARGS__); })
