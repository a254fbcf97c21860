/*
 * Passes a component's requests to the engine parts that carry them out: enabling to the world,
 * routines and delayed calls to the scheduler. The scheduler calls reach the engine through the
 * owner, so the component must be attached first.
 */
#include "platform/scene/Component.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/World.h"

namespace engine {

void Component::setEnabled(bool on) {
    // Before attachment only the flag changes.
    if (owner_)
        owner_->world().setEnabled(*this, on);
    else
        enabled_ = on;
}

const TypeInfo* Component::typeInfo() const {
    // Looked up on first use and then kept; a null answer is not kept, so the next call asks
    // again.
    if (!type_ && owner_) type_ = engine().registry().typeOf(*this);
    return type_;
}

Routine Component::StartCoroutine(Routine routine) {
    // An inactive object runs no routines.
    if (!owner_ || !owner_->activeInHierarchy() || destroyPending()) return routine;
    return engine().scheduler().start(*this, std::move(routine));
}

void Component::StopCoroutine(const Routine& routine) {
    engine().scheduler().stop(*this, routine);
}
void Component::StopAllCoroutines() {
    engine().scheduler().stopRoutines(*this);
}

void Component::Invoke(std::string_view operation, float seconds) {
    const TypeInfo* t = typeInfo();
    // An unknown operation reaches the scheduler as null, along with its name.
    engine().scheduler().invoke(*this, t ? t->findOp(operation) : nullptr, operation, seconds);
}

void Component::CancelInvoke(std::string_view operation) {
    engine().scheduler().cancelInvoke(*this, operation);
}
void Component::CancelInvoke() {
    engine().scheduler().cancelInvokes(*this);
}
bool Component::IsInvoking(std::string_view operation) const {
    return engine().scheduler().isInvoking(*this, operation);
}

} // namespace engine
