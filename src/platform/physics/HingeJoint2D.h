#pragma once
// Pins its object's Rigidbody2D to another body (or to a fixed point of the world when `connectedBody` is
// empty) about an anchor, leaving the turn free. A joint whose connected body is destroyed breaks: it does
// not fall back to the world, so what hung from it falls.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {

class Rigidbody2D;
namespace physics_detail {
struct JointSlot;
}

class HingeJoint2D : public Component {
public:
    Ref<Rigidbody2D> connectedBody;
    Vector2 anchor;          // in this object's local space
    Vector2 connectedAnchor; // in the connected body's local space, or world space without one
    // On: the connected anchor is computed when the joint is made, so that the bodies keep their places.
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;

    // The angle of the joint in degrees (the connected body's turn relative to this one), 0 when unbuilt.
    float jointAngle() const;
    // True while a joint exists in the simulation.
    bool isBuilt() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    physics_detail::JointSlot* slot_ = nullptr;
    bool outOfRangeReported_ = false; // a value too wild for the physics world is logged once
};

} // namespace engine
