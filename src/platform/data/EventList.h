#pragma once
// A list of calls bound in data ({target, component, operation, argument}) and listeners added in code,
// run in order when the list is invoked (buttons, scene-bound event lists).
#include "platform/data/OpArg.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <functional>
#include <vector>

namespace engine {

struct TypeInfo;
struct OpInfo;

struct Binding {
    Ref<SceneObject> target;
    const TypeInfo* component = nullptr;
    const OpInfo* op = nullptr;
    OpArg arg;
};

class EventList {
public:
    std::vector<Binding> bindings;

    void AddListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // Calls every binding whose target still lives, then the code listeners.
    void Invoke() const;
    size_t size() const { return bindings.size() + listeners_.size(); }

private:
    std::vector<std::function<void()>> listeners_;
};

} // namespace engine
