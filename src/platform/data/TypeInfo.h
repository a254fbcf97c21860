#pragma once
// What the registry knows of one component type: its name as data spells it, its base, how to make one,
// the fields scene data may set and the operations data may call by name.
#include "platform/data/OpArg.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class DataNode;
class DecodeContext;

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Component&, const DataNode&, DecodeContext&)> decode;
    // Fields of number-like types (bool, int, float, Vector2, Vector3, Color) can be driven by animation
    // curves: valueCount floats in, valueCount floats out. 0 for every other type.
    int valueCount = 0;
    std::function<void(Component&, const float*)> setValues;
    std::function<void(const Component&, float*)> getValues;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::type_index argType = typeid(void); // for Component arguments: the expected class
    std::function<void(Component&, const OpArg&)> call;
};

// The frame steps a class declares, so that a pass skips components that have nothing to do in it.
enum StepBits : unsigned {
    kStepStart = 1u << 0,
    kStepFixedUpdate = 1u << 1,
    kStepUpdate = 1u << 2,
    kStepLateUpdate = 1u << 3,
    kStepTriggerStay2D = 1u << 4, // not a pass: the physics tells only the components that listen
    kAllSteps = ~0u,
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create; // empty for abstract types
    std::function<bool(const Component&)> isInstance;   // dynamic type test
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    // Per-frame passes run lower orders first, then in creation order. A type that sets none takes its
    // nearest registered base's (executionOrder holds the result).
    std::optional<int> ownExecutionOrder;
    int executionOrder = 0;
    unsigned steps =
        kAllSteps; // StepBits of the steps this class or a base between it and Component declares

    const FieldInfo* findField(std::string_view n) const;
    const OpInfo* findOp(std::string_view n) const;
    bool isA(const TypeInfo* other) const;
};

} // namespace engine
