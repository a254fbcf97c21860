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

template <class C> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M> TypeBuilder& field(std::string name, M C::*member) {
        info_.fields.push_back({std::move(name), FieldCodec<M>::name(),
                                [member](Component& c, const DataNode& n, DecodeContext& ctx) {
                                    FieldCodec<M>::decode(static_cast<C&>(c).*member, n, ctx);
                                }});
        return *this;
    }

    TypeBuilder& op(std::string name, void (C::*fn)()) {
        return add(std::move(name), ArgKind::None, typeid(void),
                   [fn](Component& c, const OpArg&) { (static_cast<C&>(c).*fn)(); });
    }
    TypeBuilder& op(std::string name, void (C::*fn)(int)) {
        return add(std::move(name), ArgKind::Int, typeid(int),
                   [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(static_cast<int>(a.i)); });
    }
    TypeBuilder& op(std::string name, void (C::*fn)(float)) {
        return add(std::move(name), ArgKind::Float, typeid(float),
                   [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(static_cast<float>(a.f)); });
    }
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
    TypeBuilder& op(std::string name, void (C::*fn)(SceneObject*)) {
        return add(std::move(name), ArgKind::Object, typeid(SceneObject), [fn](Component& c, const OpArg& a) {
            (static_cast<C&>(c).*fn)(dynamic_cast<SceneObject*>(a.ref.get()));
        });
    }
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

class Registry {
public:
    // Builds a registry holding every type registered with VELUN_REGISTER_TYPE in the program.
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    template <class C, class Base> TypeInfo& add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(C);
        info->baseType = typeid(Base);
        if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
            info->create = [] { return std::unique_ptr<Component>(new C()); };
        info->isInstance = [](const Component& c) {
            if constexpr (std::is_same_v<C, Component>) return true;
            else return dynamic_cast<const C*>(&c) != nullptr;
        };
        return insert(std::move(info));
    }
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
    void linkBases();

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

#define VELUN_REGISTER_TYPE_AS(Class, Base, Name)                                                                  \
    static void velunDescribe_##Class(::engine::TypeBuilder<Class>& type);                                         \
    [[maybe_unused]] static const bool velunRegistered_##Class = ::engine::Registry::addStatic([](::engine::Registry& r) {          \
        ::engine::TypeBuilder<Class> b(r.add<Class, Base>(Name));                                                  \
        velunDescribe_##Class(b);                                                                                  \
    });                                                                                                            \
    static void velunDescribe_##Class([[maybe_unused]] ::engine::TypeBuilder<Class>& type)

#define VELUN_REGISTER_TYPE(Class, Base) VELUN_REGISTER_TYPE_AS(Class, Base, #Class)

#define VELUN_REGISTER_ENUM(Enum, ...)                                                                             \
    [[maybe_unused]] static const bool velunRegisteredEnum_##Enum = ::engine::Registry::addStatic(                                 \
        [](::engine::Registry& r) { r.enumeration<Enum>(#Enum, __VA_ARGS__); })
