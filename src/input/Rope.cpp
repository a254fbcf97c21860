/*
 * Joins the rope's children into one chain of hinges. OnEnable calls LoadRope, which walks down
 * the children, ties each joint to the body before it and hands the last body to
 * Weight::ConnectRopeEnd.
 */
#include "input/Rope.h"

#include "input/Weight.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneObject.h"

void Rope::OnEnable() {
    LoadRope();
}

void Rope::LoadRope() {
    // With four children, link 1 joins the hook, 2 joins 1, 3 joins 2, and the body of 3 goes to
    // the weight.
    engine::Rigidbody2D* previous = hook.get();
    const int count = transform().childCount();
    for (int i = 1; i < count; ++i) {
        engine::SceneObject& link = transform().GetChild(i)->gameObject();
        auto* joint = link.GetComponent<engine::HingeJoint2D>();
        auto* body = link.GetComponent<engine::Rigidbody2D>();
        if (!joint || !body) {
            engine().log().warn("Rope " + name() + ": child " + std::to_string(i) +
                                " is not a link (needs a hinge joint and a 2D body); the rope ends above it");
            // Links already joined stay so, but the weight is not connected.
            return;
        }
        joint->connectedBody = previous;
        link.setName(std::to_string(numcuts));
        if (i < count - 1) {
            previous = body;
        } else if (Weight* w = weigth.get()) {
            w->ConnectRopeEnd(body);
        }
    }
}

VELUN_REGISTER_TYPE(Rope, engine::Component) {
    type.field("numcuts", &Rope::numcuts)
        .field("hook", &Rope::hook)
        .field("linkTemplate", &Rope::linkTemplate)
        .field("weigth", &Rope::weigth)
        .field("links", &Rope::links)
        .op("LoadRope", &Rope::LoadRope);
}
