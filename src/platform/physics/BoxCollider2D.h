#pragma once
// A rectangle collider of `size`, centred on the collider's offset.
#include "platform/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};
    bool describe(ColliderShape& out) const override;
};

} // namespace engine
