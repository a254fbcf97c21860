#include "platform/physics/BoxCollider2D.h"

#include "platform/data/Registry.h"

namespace engine {

VELUN_REGISTER_TYPE(BoxCollider2D, Collider2D) {
    type.field("size", &BoxCollider2D::size);
}

bool BoxCollider2D::describe(ColliderShape& out) const {
    Vector2 h = size * 0.5f;
    out.circle = false;
    out.pieces.assign(1, {offset + Vector2(-h.x, -h.y), offset + Vector2(h.x, -h.y),
                          offset + Vector2(h.x, h.y), offset + Vector2(-h.x, h.y)});
    return true;
}

} // namespace engine
