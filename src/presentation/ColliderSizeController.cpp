/*
 * Adds addsize once to each listed collider that still exists, then destroys only this component,
 * not its object.
 */
#include "presentation/ColliderSizeController.h"

#include "platform/data/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/World.h"

void ColliderSizeController::Awake() {
    // A collider listed twice grows twice.
    for (auto& ref : colls)
        if (engine::BoxCollider2D* c = ref.get()) c->size = c->size + addsize;
    colls.clear();
    world().Destroy(this);
}

VELUN_REGISTER_TYPE(ColliderSizeController, engine::Component) {
    type.field("addsize", &ColliderSizeController::addsize).field("colls", &ColliderSizeController::colls);
}
