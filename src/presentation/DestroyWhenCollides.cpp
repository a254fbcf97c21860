/*
 * Checks the tag of the other collider's object and destroys its own object, leaving the other
 * alone.
 */
#include "presentation/DestroyWhenCollides.h"

#include "platform/data/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/World.h"

void DestroyWhenCollides::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject().CompareTag("Finish")) world().Destroy(&gameObject());
}

VELUN_REGISTER_TYPE(DestroyWhenCollides, engine::Component) {}
