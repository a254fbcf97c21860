#include "platform/data/EventList.h"

#include "platform/data/TypeInfo.h"
#include "platform/scene/Component.h"

namespace engine {

void EventList::Invoke() const {
    for (const Binding& b : bindings) {
        SceneObject* target = b.target.get();
        if (!target || !b.component || !b.op) continue;
        for (auto& c : target->components())
            if (b.component->isInstance(*c)) {
                b.op->call(*c, b.arg);
                break;
            }
    }
    // Copy so a listener may add or remove listeners while the list runs.
    if (!listeners_.empty()) {
        auto copy = listeners_;
        for (auto& f : copy)
            f();
    }
}

} // namespace engine
