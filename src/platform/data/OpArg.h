#pragma once
// The argument of an operation called by name from data: nothing, an int, a float, a bool, a string or a
// reference to an object or component.
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

#include <string>

namespace engine {

enum class ArgKind { None, Int, Float, Bool, String, Object, Component };

struct OpArg {
    ArgKind kind = ArgKind::None;
    long long i = 0;
    double f = 0;
    std::string s;
    Ref<Object> ref;

    static OpArg none() { return {}; }
    static OpArg ofInt(long long v) {
        OpArg a;
        a.kind = ArgKind::Int;
        a.i = v;
        a.f = static_cast<double>(v);
        return a;
    }
    static OpArg ofFloat(double v) {
        OpArg a;
        a.kind = ArgKind::Float;
        a.f = v;
        return a;
    }
    static OpArg ofBool(bool v) {
        OpArg a;
        a.kind = ArgKind::Bool;
        a.i = v;
        return a;
    }
    static OpArg ofString(std::string v) {
        OpArg a;
        a.kind = ArgKind::String;
        a.s = std::move(v);
        return a;
    }
};

const char* argKindName(ArgKind k);

} // namespace engine
