/*
 * Hangs the weight on the body Rope::LoadRope passes in, through a hinge added at run time.
 */
#include "input/Weight.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneObject.h"

void Weight::ConnectRopeEnd(engine::Rigidbody2D* endRB) {
    if (!endRB) {
        engine().log().warn("Weight " + name() + ": no last link to hang from");
        return;
    }
    auto* joint = gameObject().AddComponent<engine::HingeJoint2D>();
    // Off, so that the connected anchor set below is kept.
    joint->autoConfigureConnectedAnchor = false;
    joint->connectedBody = endRB;
    joint->anchor = {0, 0};
    // The default 0.6 gives the anchor (0, -0.6).
    joint->connectedAnchor = {0, -distanceFromChainEnd};
}

VELUN_REGISTER_TYPE(Weight, engine::Component) {
    type.field("distanceFromChainEnd", &Weight::distanceFromChainEnd);
}
