/*
 * Finds the pairs of 3D colliders that have begun to overlap since the last step and tells the
 * objects on both sides. A step measures all colliders, then updates the remembered pairs, and
 * only then runs callbacks, so a callback that enables or disables colliders can't upset the
 * loops. A pair that parts is forgotten without a call, so meeting again counts as new.
 */
#include "platform/physics/TriggerVolumes3D.h"

#include "platform/physics/Collider3D.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace engine {

namespace {
// The components are listed as weak references first, since a callback may add or destroy some;
// each is checked again just before its own call.
void tellEnter(SceneObject& o, Collider3D& other) {
    if (o.destroyPending()) return;
    std::vector<Ref<Component>> list;
    for (auto& c : o.components())
        list.emplace_back(c.get());
    for (auto& r : list)
        if (Component* c = r.get(); c && !c->destroyPending()) c->OnTriggerEnter(other);
}
} // namespace

void TriggerVolumes3D::add(Collider3D& c) {
    if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) colliders_.push_back(&c);
}

void TriggerVolumes3D::remove(Collider3D& c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    // Dropping the collider's pairs leaves no dangling pointer as a key, and lets it enter afresh
    // if it is enabled again while overlapping.
    for (auto it = inside_.begin(); it != inside_.end();) {
        if (it->first.first == &c || it->first.second == &c)
            it = inside_.erase(it);
        else
            ++it;
    }
}

void TriggerVolumes3D::step() {
    // Pairs are checked in the order the colliders were enabled, so the calls come in a fixed order.
    std::vector<std::pair<Ref<Collider3D>, Ref<Collider3D>>> entered;
    std::vector<Bounds3D>& bounds = bounds_; // kept, so that a step without news allocates nothing
    bounds.clear();
    for (Collider3D* c : colliders_)
        bounds.push_back(c->worldBounds());
    for (size_t i = 0; i < colliders_.size(); ++i)
        for (size_t j = i + 1; j < colliders_.size(); ++j) {
            Collider3D* a = colliders_[i];
            Collider3D* b = colliders_[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            if (&a->gameObject() == &b->gameObject()) continue;
            // Smaller address first gives a pair a single key, whichever of the two was enabled
            // earlier.
            std::pair<const Collider3D*, const Collider3D*> key(std::min(a, b), std::max(a, b));
            bool now = Collider3D::overlaps(bounds[i], bounds[j]);
            auto it = inside_.find(key);
            if (now && it == inside_.end()) {
                // The key's presence marks the overlap; the stored value is not read.
                inside_[key] = true;
                entered.emplace_back(a, b);
            } else if (!now && it != inside_.end()) {
                inside_.erase(it);
            }
        }
    for (auto& [ra, rb] : entered) {
        Collider3D* a = ra.get();
        Collider3D* b = rb.get();
        if (!a || !b) continue;
        tellEnter(a->gameObject(), *b);
        // Both are fetched again because the callbacks just run may have destroyed either one.
        if ((b = rb.get()) && (a = ra.get())) tellEnter(b->gameObject(), *a);
    }
}

} // namespace engine
