/*
 * Gives tests short calls that create an object in the engine's world, add one component and
 * return a raw pointer to it for further setup. None of the builders steps the engine, so values
 * written right after a call are in place before the next step. A ContactLog sits on the same
 * object as the collider it listens for, and tests compare its lists directly.
 */
#pragma once
// Builders for physics tests: boxes and circles on objects, bodies, and a component that writes down every
// contact call it receives.
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider3D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace velun::test {

// Every contact call as "Step:other", in order.
class ContactLog : public engine::Component {
public:
    // Holds enters and exits in order of arrival; stays are left out.
    std::vector<std::string> calls;
    // Copies taken at each 2D collision enter only, so the index counts those enters and does not
    // match the index in calls.
    std::vector<engine::Collision2D> collisions;
    void OnTriggerEnter2D(engine::Collider2D& o) override { calls.push_back("TriggerEnter2D:" + o.name()); }
    // Stays are counted because their number depends on how many steps run, which would spoil
    // exact comparisons of calls.
    void OnTriggerStay2D(engine::Collider2D& o) override {
        ++stays;
        (void)o;
    }
    void OnTriggerExit2D(engine::Collider2D& o) override { calls.push_back("TriggerExit2D:" + o.name()); }
    void OnCollisionEnter2D(engine::Collision2D& c) override {
        calls.push_back("CollisionEnter2D:" + c.collider->name());
        collisions.push_back(c);
    }
    void OnCollisionExit2D(engine::Collision2D& c) override {
        calls.push_back("CollisionExit2D:" + c.collider->name());
    }
    void OnTriggerEnter(engine::Collider3D& o) override { calls.push_back("TriggerEnter:" + o.name()); }
    int stays = 0;
};

// In these members engine-> is the member inherited from EngineFixture, while engine:: still names
// the namespace, as lookup before :: ignores variables.
struct PhysicsFixture : EngineFixture {
    using EngineFixture::EngineFixture;
    engine::Physics2D& physics() { return engine->physics(); }

    engine::SceneObject* object(const std::string& name, engine::Vector3 pos,
                                engine::Transform* parent = nullptr) {
        engine::SceneObject* o = engine->world().CreateObject(name, parent);
        o->transform().setPosition(pos);
        return o;
    }
    engine::BoxCollider2D* box(const std::string& name, engine::Vector3 pos, engine::Vector2 size = {1, 1},
                               bool trigger = false) {
        auto* c = object(name, pos)->AddComponent<engine::BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    engine::CircleCollider2D* circle(const std::string& name, engine::Vector3 pos, float radius = 0.5f) {
        auto* c = object(name, pos)->AddComponent<engine::CircleCollider2D>();
        c->radius = radius;
        return c;
    }
    // Adds the body to the object that holds the given component. A collider that never goes
    // through here has no Rigidbody2D.
    static engine::Rigidbody2D* body(engine::Component* on, engine::RigidbodyType2D type) {
        auto* rb = on->gameObject().AddComponent<engine::Rigidbody2D>();
        rb->bodyType = type;
        return rb;
    }
    static ContactLog* log(engine::Component* on) { return on->gameObject().AddComponent<ContactLog>(); }
};

// Keeps the order and any repeats of the input; an empty list gives an empty one, and no entry may
// be null.
inline std::vector<std::string> names(const std::vector<engine::Collider2D*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs)
        out.push_back(c->name());
    return out;
}

} // namespace velun::test
