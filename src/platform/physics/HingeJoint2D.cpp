/*
 * Describes the hinge's fields by name and leaves the joint itself to Physics2D: enabling
 * registers the component there and disabling takes it out again, while the angle and the built
 * state are asked of it on each call, with nothing cached here.
 */
#include "platform/physics/HingeJoint2D.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

VELUN_REGISTER_TYPE(HingeJoint2D, Component) {
    type.field("connectedBody", &HingeJoint2D::connectedBody)
        .field("anchor", &HingeJoint2D::anchor)
        .field("connectedAnchor", &HingeJoint2D::connectedAnchor)
        .field("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor)
        .field("enableCollision", &HingeJoint2D::enableCollision);
}

float HingeJoint2D::jointAngle() const {
    return engine().physics().jointAngle(*this);
}
bool HingeJoint2D::isBuilt() const {
    return engine().physics().jointBuilt(*this);
}

void HingeJoint2D::OnEnable() {
    engine().physics().addJoint(*this);
}
void HingeJoint2D::OnDisable() {
    engine().physics().removeJoint(*this);
}

} // namespace engine
