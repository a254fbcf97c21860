#pragma once
// Base of the 2D colliders. A collider on an object with a Rigidbody2D (on it or on a parent) is a shape of
// that body; without one it is a static shape that follows its object's transform. Layer and tag come from
// the object, the depth used by the picking ray from the object's world z, and the object's scale scales
// the shape.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

#include <vector>

namespace engine {

class Rigidbody2D;
namespace physics_detail {
struct ColliderSlot;
}

// A collider's outline in its object's local space, before scale: a circle or one or more convex polygons.
struct ColliderShape {
    bool circle = false;
    Vector2 center;
    float radius = 0;
    std::vector<std::vector<Vector2>> pieces;
};

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vector2 offset;

    // The body this collider belongs to; null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    // True when the world point lies inside the shape (enabled colliders on active objects only).
    bool OverlapPoint(Vector2 point) const;
    // Order of creation among colliders; queries return colliders in this order.
    unsigned serial() const { return serial_; }

    // The outline in local space. False (nothing built) when the data cannot make a shape.
    virtual bool describe(ColliderShape& out) const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    physics_detail::ColliderSlot* slot_ = nullptr;
    unsigned serial_ = 0;
    bool outOfRangeReported_ = false; // a value too wild for the physics world is logged once
};

} // namespace engine
