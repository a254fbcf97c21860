#pragma once
// A circle collider of `radius` around the collider's offset; a non-uniform scale uses its larger axis.
#include "platform/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    bool describe(ColliderShape& out) const override;
};

} // namespace engine
