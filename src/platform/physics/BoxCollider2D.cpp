#include "platform/physics/BoxCollider2D.h"

#include "platform/data/Registry.h"

namespace engine {

VELUN_REGISTER_TYPE(BoxCollider2D, Collider2D) {
    type.field("size", &BoxCollider2D::size);
}

bool BoxCollider2D::describe(ColliderShape& out) const {
    Vector2 h = size * 0.5f;
    out.circle = false;
    // Written in place: the caller's storage is reused from one sync to the next.
    out.pieces.resize(1);
    out.pieces[0].assign({offset + Vector2(-h.x, -h.y), offset + Vector2(h.x, -h.y),
                          offset + Vector2(h.x, h.y), offset + Vector2(-h.x, h.y)});
    return true;
}

} // namespace engine
