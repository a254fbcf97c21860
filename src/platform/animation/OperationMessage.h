#pragma once
// Calls an operation by name on the components of one object, as animation events and state behaviours
// do: every component whose registered type has the operation receives it, with the argument converted
// to what the operation takes.
#include "platform/data/OpArg.h"

#include <string_view>

namespace engine {

class SceneObject;
struct TypeInfo;

class OperationMessage {
public:
    // Returns how many components received the call. `only` limits it to components of that type. An
    // argument the operation cannot take (a string for an int) skips that component; a missing one is
    // passed as zero, false or "". Object arguments are paths, found from `target` first.
    static int Send(SceneObject& target, std::string_view operation, const OpArg& argument,
                    const TypeInfo* only = nullptr);
};

} // namespace engine
