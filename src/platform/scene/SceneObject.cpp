/*
 * Forwards activation, attachment and hierarchy changes to the world, and unlinks the object from
 * its relatives when it dies.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/Component.h"
#include "platform/scene/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Components go first, while the object's name and transform still exist.
    components_.clear();
    // Children are destroyed before their parent; what is left here are plain links.
    for (Transform* c : transform_.children_)
        c->parent_ = nullptr;
    transform_.detachFromParent();
}

Engine& SceneObject::engine() const {
    return world_->engine();
}

void SceneObject::SetActive(bool active) {
    world_->setActive(*this, active);
}

Component* SceneObject::attach(std::unique_ptr<Component> c) {
    // Taken before the move, which leaves c empty.
    Component* raw = c.get();
    world_->attachComponent(*this, std::move(c));
    return raw;
}

bool SceneObject::isRemoved(const Component* c) const {
    // Components awaiting destruction stay in the list, so the GetComponent searches use this to
    // skip them.
    return c->destroyPending();
}

void SceneObject::hierarchyChanged(bool wasActive) {
    world_->onHierarchyChanged(*this, wasActive);
}

} // namespace engine
