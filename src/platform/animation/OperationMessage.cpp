/*
 * Delivers a named call to the components of one object in two passes. Send first gathers
 * references to the live components, narrowed by `only` when it is given, then looks the operation
 * up on each receiver's registered type, has convert build an argument of the kind that operation
 * declares, and calls it. Conversion runs per receiver, since two components may declare the same
 * operation name with different argument kinds.
 */
#include "platform/animation/OperationMessage.h"

#include "platform/animation/PropertyBinding.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <vector>

namespace engine {

namespace {

// The argument as the operation wants it; false when it cannot be converted.
bool convert(const OpInfo& op, const OpArg& in, SceneObject& from, OpArg& out) {
    switch (op.arg) {
    case ArgKind::None:
        out = OpArg::none();
        return true;
    // A bool is read from the same integer member as an int. A float is refused, not rounded.
    case ArgKind::Int:
        if (in.kind == ArgKind::None)
            out = OpArg::ofInt(0);
        else if (in.kind == ArgKind::Int || in.kind == ArgKind::Bool)
            out = OpArg::ofInt(in.i);
        else
            return false;
        return true;
    // An int widens to a float, but a bool is refused here although the int case takes one.
    case ArgKind::Float:
        if (in.kind == ArgKind::None)
            out = OpArg::ofFloat(0);
        else if (in.kind == ArgKind::Int)
            out = OpArg::ofFloat(static_cast<double>(in.i));
        else if (in.kind == ArgKind::Float)
            out = OpArg::ofFloat(in.f);
        else
            return false;
        return true;
    // An int other than 0 counts as true, so 2 passes as true.
    case ArgKind::Bool:
        if (in.kind == ArgKind::None)
            out = OpArg::ofBool(false);
        else if (in.kind == ArgKind::Bool || in.kind == ArgKind::Int)
            out = OpArg::ofBool(in.i != 0);
        else
            return false;
        return true;
    case ArgKind::String:
        if (in.kind == ArgKind::None)
            out = OpArg::ofString("");
        else if (in.kind == ArgKind::String)
            out = OpArg::ofString(in.s);
        else
            return false;
        return true;
    case ArgKind::Object:
    case ArgKind::Component: {
        out = OpArg{};
        out.kind = op.arg;
        if (in.kind == ArgKind::Object || in.kind == ArgKind::Component) {
            out.ref = in.ref;
            return true;
        }
        if (in.kind == ArgKind::None) return true; // a null reference
        if (in.kind != ArgKind::String) return false;
        SceneObject* o = PropertyBinding::findObject(from, in.s);
        if (!o) o = from.world().FindIncludingInactive(in.s);
        // An unresolved path still counts as converted: the operation is called with an empty
        // reference instead of being skipped.
        if (!o) return true;
        if (op.arg == ArgKind::Object) {
            out.ref = Ref<Object>(static_cast<Object*>(o));
            return true;
        }
        const TypeInfo* want = from.engine().registry().find(op.argType);
        // An unknown type, or an object without such a component, also leaves the reference empty
        // and lets the call go ahead.
        Component* c = want ? PropertyBinding::findComponent(*o, *want) : nullptr;
        if (c) out.ref = Ref<Object>(static_cast<Object*>(c));
        return true;
    }
    }
    return false;
}

} // namespace

int OperationMessage::Send(SceneObject& target, std::string_view operation, const OpArg& argument,
                           const TypeInfo* only) {
    // Receivers are taken first: a call may add or remove components of the object. Most objects have a
    // few components, so the list lives on the stack and a frame full of events allocates nothing.
    const auto& comps = target.components();
    Ref<Component> small[8];
    std::vector<Ref<Component>> large;
    Ref<Component>* receivers = small;
    // From nine components on, the list moves to the heap. Either way there is room for all
    // components, so the filtered fill below cannot run past the end.
    if (comps.size() > 8) {
        large.resize(comps.size());
        receivers = large.data();
    }
    size_t n = 0;
    for (auto& c : comps)
        if (!c->destroyPending() && (!only || only->isInstance(*c))) receivers[n++] = Ref<Component>(c.get());
    int calls = 0;
    for (size_t i = 0; i < n; ++i) {
        // Looked at again right before the call, because a receiver gathered above may have gone
        // while earlier receivers ran.
        Component* c = receivers[i].get();
        if (!c) continue;
        const TypeInfo* t = c->typeInfo();
        const OpInfo* op = t ? t->findOp(operation) : nullptr;
        if (!op) continue;
        OpArg arg;
        if (!convert(*op, argument, target, arg)) continue;
        op->call(*c, arg);
        ++calls;
    }
    return calls;
}

} // namespace engine
