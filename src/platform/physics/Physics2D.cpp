#include "platform/physics/Physics2D.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TriggerVolumes3D.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace engine {

namespace {

// Gathers every fixture an AABB query touches into a caller's reused list.
struct FixtureCollector : b2QueryCallback {
    std::vector<b2Fixture*>* out = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        out->push_back(f);
        return true;
    }
};

constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 0.017453292519943295f;
// Shapes smaller than this (an object scaled to nothing while it appears) build no fixture: Box2D cannot
// give them a mass.
constexpr float kMinExtent = 0.5f * b2_linearSlop;
constexpr float kMinArea = 1e-5f;

// A 2D affine map [a c tx; b d ty].
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        Affine2 r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }
    static Affine2 scale(float sx, float sy) {
        Affine2 m;
        m.a = sx;
        m.d = sy;
        return m;
    }
    static Affine2 trs(Vector2 t, float angle, Vector2 s) {
        float cs = std::cos(angle), sn = std::sin(angle);
        Affine2 m;
        m.a = cs * s.x;
        m.b = sn * s.x;
        m.c = -sn * s.y;
        m.d = cs * s.y;
        m.tx = t.x;
        m.ty = t.y;
        return m;
    }
};

// The turn about the view axis of a rotation, in radians.
float zAngle(Quaternion q) {
    if (q.x == 0 && q.y == 0) return 2.0f * std::atan2(q.z, q.w);
    Vector3 r = q * Vector3(1, 0, 0);
    return std::atan2(r.y, r.x);
}

struct Pose2 {
    float x = 0, y = 0, angle = 0;
    bool operator==(const Pose2&) const = default;
};

Pose2 readPose(const Transform& t, float* z = nullptr) {
    Vector3 p = t.position();
    if (z) *z = p.z;
    return {p.x, p.y, zAngle(t.rotation())};
}

uint64_t pairKey(unsigned a, unsigned b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

// Distance between the core shapes (without Box2D's polygon skin), so that queries see outlines as drawn.
bool shapesOverlap(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb) {
    b2DistanceInput in;
    in.proxyA.Set(a, 0);
    in.proxyB.Set(b, 0);
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    float ra = a->GetType() == b2Shape::e_circle ? a->m_radius : 0.0f;
    float rb = b->GetType() == b2Shape::e_circle ? b->m_radius : 0.0f;
    return out.distance <= ra + rb + 1e-6f;
}

bool inMask(int layer, int mask) {
    return layer >= 0 && layer < 32 && (static_cast<uint32_t>(mask) >> layer) & 1u;
}

// Calls f on every live component of an object; a list of handles first, since a call may add or remove
// components.
template <class F> void sendToObject(SceneObject& o, F&& f) {
    if (o.destroyPending()) return;
    std::vector<Ref<Component>> list;
    list.reserve(o.components().size());
    for (auto& c : o.components())
        list.emplace_back(c.get());
    for (auto& r : list)
        if (Component* c = r.get(); c && !c->destroyPending()) f(*c);
}

} // namespace

namespace physics_detail {

struct BodySlot {
    Rigidbody2D* rb = nullptr;
    b2Body* body = nullptr;
    Pose2 transformPose; // the transform as last read or written
    b2Vec2 bodyPos{0, 0};
    float bodyAngle = 0; // the body as last set or read
    Vector2 velocityWritten;
    float angularWritten = 0;
    RigidbodyType2D typeApplied = RigidbodyType2D::Dynamic;
    RigidbodyConstraints2D constraintsApplied = RigidbodyConstraints2D::None;
    float massApplied = -1;
    bool massDirty = true;
    bool freezeDirty = true;
    b2Joint* freezeJoint = nullptr;
    b2Vec2 frozenAt{0, 0};
    bool moveTo = false, turnTo = false;
    Vector2 moveTarget;
    float turnTarget = 0; // radians
};

struct ColliderSlot {
    Collider2D* collider = nullptr;
    BodySlot* owner = nullptr;
    b2Body* staticBody = nullptr; // for a collider without a body
    std::vector<b2Fixture*> fixtures;
    std::vector<float> key; // what the fixtures were built from
    bool keyValid = false;
    Pose2 transformPose;
    float z = 0;
    int layer = 0;
    bool trigger = false;
};

struct JointSlot {
    HingeJoint2D* joint = nullptr;
    b2Joint* b2joint = nullptr;
    bool everConnected = false;
    b2Body* builtA = nullptr;
    b2Body* builtB = nullptr;
    Vector2 builtAnchor, builtConnectedAnchor;
    bool builtCollide = false;
};

} // namespace physics_detail

using physics_detail::BodySlot;
using physics_detail::ColliderSlot;
using physics_detail::JointSlot;

struct CollisionEvent {
    bool enter = false;
    uint64_t key = 0;
    Ref<Collider2D> a, b;
    std::vector<Vector2> points;
    Vector2 normal; // from a towards b
    Vector2 velA, velB;
};

struct TriggerPair {
    Ref<Collider2D> a, b; // a has the lower serial
};

struct Physics2D::Impl : b2ContactListener, b2ContactFilter, b2DestructionListener {
    Engine& engine;
    Physics2D& self;
    b2World world{b2Vec2(0.0f, -9.81f)};
    b2Body* ground = nullptr;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<std::unique_ptr<ColliderSlot>> colliders; // by serial
    std::vector<std::unique_ptr<JointSlot>> joints;
    uint32_t ignore[32] = {};
    bool structureDirty = false;
    bool immediate = false;
    std::vector<CollisionEvent> pendingCollisions, immediateCollisions;
    std::map<uint64_t, int> touching; // solid fixture contacts per collider pair
    std::map<uint64_t, TriggerPair> triggerPairs;
    TriggerVolumes3D volumes;
    std::vector<b2Fixture*> scratch;
    std::vector<float> keyScratch;
    ColliderShape shapeScratch;

    Impl(Engine& e, Physics2D& s) : engine(e), self(s) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        world.SetDestructionListener(this);
        world.SetAllowSleeping(false);
        b2BodyDef def;
        ground = world.CreateBody(&def);
    }

    // The body of a registered Rigidbody2D, made now if the world has not seen it yet.
    b2Body* liveBody(Rigidbody2D& rb) {
        if (!rb.slot_) return nullptr;
        if (!rb.slot_->body) sync();
        return rb.slot_ ? rb.slot_->body : nullptr;
    }

    static ColliderSlot* slotOf(b2Fixture* f) {
        return reinterpret_cast<ColliderSlot*>(f->GetUserData().pointer);
    }

    bool ignored(int la, int lb) const {
        if (la < 0 || la >= 32 || lb < 0 || lb >= 32) return false;
        return (ignore[la] >> lb) & 1u;
    }

    // --- Box2D callbacks: they only record; everything else happens after the step.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        if (fa->IsSensor() || fb->IsSensor()) return false; // triggers are found by our own pass
        ColliderSlot* a = slotOf(fa);
        ColliderSlot* b = slotOf(fb);
        if (!a || !b || a == b) return false;
        return !ignored(a->layer, b->layer);
    }

    void BeginContact(b2Contact* contact) override {
        ColliderSlot* a = slotOf(contact->GetFixtureA());
        ColliderSlot* b = slotOf(contact->GetFixtureB());
        if (!a || !b) return;
        uint64_t key = pairKey(a->collider->serial(), b->collider->serial());
        if (++touching[key] != 1) return;
        CollisionEvent e;
        e.enter = true;
        e.key = key;
        e.a = Ref<Collider2D>(a->collider);
        e.b = Ref<Collider2D>(b->collider);
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int n = contact->GetManifold()->pointCount;
        for (int i = 0; i < n; ++i)
            e.points.push_back({wm.points[i].x, wm.points[i].y});
        e.normal = {wm.normal.x, wm.normal.y};
        b2Vec2 at = n > 0 ? wm.points[0] : contact->GetFixtureA()->GetBody()->GetWorldCenter();
        b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(at);
        b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(at);
        e.velA = {va.x, va.y};
        e.velB = {vb.x, vb.y};
        (immediate ? immediateCollisions : pendingCollisions).push_back(std::move(e));
    }

    void EndContact(b2Contact* contact) override {
        ColliderSlot* a = slotOf(contact->GetFixtureA());
        ColliderSlot* b = slotOf(contact->GetFixtureB());
        if (!a || !b) return;
        uint64_t key = pairKey(a->collider->serial(), b->collider->serial());
        auto it = touching.find(key);
        if (it == touching.end()) return;
        if (--it->second > 0) return;
        touching.erase(it);
        CollisionEvent e;
        e.key = key;
        e.a = Ref<Collider2D>(a->collider);
        e.b = Ref<Collider2D>(b->collider);
        b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
        b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
        e.velA = {va.x, va.y};
        e.velB = {vb.x, vb.y};
        (immediate ? immediateCollisions : pendingCollisions).push_back(std::move(e));
    }

    void SayGoodbye(b2Joint* j) override {
        if (auto* s = reinterpret_cast<JointSlot*>(j->GetUserData().pointer)) s->b2joint = nullptr;
        for (auto& b : bodies)
            if (b->freezeJoint == j) b->freezeJoint = nullptr;
    }
    void SayGoodbye(b2Fixture*) override {}

    // --- building
    static b2BodyType toB2(RigidbodyType2D t) {
        switch (t) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        default:
            return b2_staticBody;
        }
    }

    void createBody(BodySlot& s) {
        Rigidbody2D& rb = *s.rb;
        b2BodyDef def;
        def.type = toB2(rb.bodyType);
        s.transformPose = readPose(rb.transform());
        def.position.Set(s.transformPose.x, s.transformPose.y);
        def.angle = s.transformPose.angle;
        def.linearVelocity.Set(rb.velocity.x, rb.velocity.y);
        def.angularVelocity = rb.angularVelocity * kDegToRad;
        def.gravityScale = rb.gravityScale;
        def.linearDamping = rb.drag;
        def.angularDamping = rb.angularDrag;
        def.fixedRotation = hasConstraint(rb.constraints, RigidbodyConstraints2D::FreezeRotation);
        def.allowSleep = false;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
        s.body = world.CreateBody(&def);
        s.bodyPos = s.body->GetPosition();
        s.bodyAngle = s.body->GetAngle();
        s.velocityWritten = rb.velocity;
        s.angularWritten = rb.angularVelocity;
        s.typeApplied = rb.bodyType;
        s.constraintsApplied = rb.constraints;
        s.massDirty = s.freezeDirty = true;
        structureDirty = true;
    }

    void applyMass(BodySlot& s) {
        s.massDirty = false;
        s.massApplied = s.rb->mass;
        if (s.body->GetType() != b2_dynamicBody) return;
        s.body->ResetMassData();
        b2MassData md;
        s.body->GetMassData(&md);
        float m = std::max(s.rb->mass, 1e-4f);
        if (s.body->GetFixtureList() && md.mass > 0) {
            float k = m / md.mass;
            md.mass = m;
            md.I *= k;
        } else {
            md.mass = m;
            md.center.SetZero();
            md.I = 0;
        }
        s.body->SetMassData(&md);
    }

    void rebuildFreeze(BodySlot& s) {
        s.freezeDirty = false;
        if (s.freezeJoint) {
            world.DestroyJoint(s.freezeJoint);
            s.freezeJoint = nullptr;
        }
        RigidbodyConstraints2D c = s.rb->constraints;
        bool fx = hasConstraint(c, RigidbodyConstraints2D::FreezePositionX);
        bool fy = hasConstraint(c, RigidbodyConstraints2D::FreezePositionY);
        bool fr = hasConstraint(c, RigidbodyConstraints2D::FreezeRotation);
        if (s.body->IsFixedRotation() != fr) {
            s.body->SetFixedRotation(fr);
            s.massDirty = true;
        }
        s.constraintsApplied = c;
        s.frozenAt = s.body->GetPosition();
        if (s.body->GetType() != b2_dynamicBody || (!fx && !fy)) return;
        // A frozen axis is a joint to the world: the solver keeps it, even against other joints.
        if (fx && fy) {
            b2RevoluteJointDef def;
            def.Initialize(ground, s.body, s.body->GetPosition());
            s.freezeJoint = world.CreateJoint(&def);
        } else {
            b2WheelJointDef def;
            def.Initialize(ground, s.body, s.body->GetPosition(), fx ? b2Vec2(0, 1) : b2Vec2(1, 0));
            def.stiffness = 0;
            def.damping = 0;
            s.freezeJoint = world.CreateJoint(&def);
        }
    }

    BodySlot* findOwner(Collider2D& c) {
        for (Transform* t = &c.transform(); t; t = t->parent()) {
            std::vector<Rigidbody2D*> rbs;
            t->gameObject().GetComponents(rbs);
            for (Rigidbody2D* rb : rbs)
                if (rb->slot_ && rb->slot_->body) return rb->slot_;
        }
        return nullptr;
    }

    // The map from the collider's local space into its body's frame.
    Affine2 shapeFrame(ColliderSlot& s) {
        Transform& ct = s.collider->transform();
        Transform* bt = s.owner ? &s.owner->rb->transform() : &ct;
        Affine2 m;
        // Below the body the local values are used, so that the shape stays put while the body moves.
        for (Transform* t = &ct; t && t != bt; t = t->parent()) {
            Vector3 lp = t->localPosition(), ls = t->localScale();
            m = Affine2::trs({lp.x, lp.y}, zAngle(t->localRotation()), {ls.x, ls.y}) * m;
        }
        Vector3 s3 = bt->lossyScale();
        return Affine2::scale(s3.x, s3.y) * m;
    }

    void destroyFixtures(ColliderSlot& s) {
        for (b2Fixture* f : s.fixtures)
            f->GetBody()->DestroyFixture(f);
        s.fixtures.clear();
        s.keyValid = false;
        if (s.owner) s.owner->massDirty = true;
    }

    void buildShapeKey(ColliderSlot& s, std::vector<float>& key, const Affine2& m) {
        key.clear();
        Collider2D& c = *s.collider;
        key.push_back(c.isTrigger ? 1.0f : 0.0f);
        key.push_back(static_cast<float>(c.gameObject().layer()));
        ColliderShape& shape = shapeScratch;
        shape.circle = false;
        shape.radius = 0;
        shape.pieces.clear();
        if (!c.describe(shape)) return;
        if (shape.circle) {
            Vector2 center = m.apply(shape.center);
            float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
            key.push_back(-1.0f);
            key.push_back(center.x);
            key.push_back(center.y);
            key.push_back(shape.radius * std::max(sx, sy));
            return;
        }
        for (auto& piece : shape.pieces) {
            key.push_back(static_cast<float>(piece.size()));
            for (Vector2 p : piece) {
                Vector2 q = m.apply(p);
                key.push_back(q.x);
                key.push_back(q.y);
            }
        }
    }

    static bool validPolygon(const b2Vec2* v, int n) {
        if (n < 3 || n > b2_maxPolygonVertices) return false;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (b2DistanceSquared(v[i], v[j]) < kMinExtent * kMinExtent) return false;
        float area = 0;
        for (int i = 0; i < n; ++i)
            area += b2Cross(v[i], v[(i + 1) % n]);
        return std::fabs(area) * 0.5f > kMinArea;
    }

    void buildFixtures(ColliderSlot& s) {
        b2Body* body = s.owner ? s.owner->body : s.staticBody;
        const std::vector<float>& key = s.key;
        b2FixtureDef def;
        def.density = 1;
        def.friction = 0.4f;
        def.restitution = 0;
        def.isSensor = key.size() > 0 && key[0] != 0;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
        size_t i = 2;
        if (key.size() > 2 && key[2] == -1.0f) {
            b2CircleShape circle;
            circle.m_p.Set(key[3], key[4]);
            circle.m_radius = key[5];
            if (circle.m_radius >= kMinExtent) {
                def.shape = &circle;
                s.fixtures.push_back(body->CreateFixture(&def));
            }
            return;
        }
        while (i < key.size()) {
            int n = static_cast<int>(key[i++]);
            b2Vec2 v[b2_maxPolygonVertices];
            int count = std::min(n, b2_maxPolygonVertices);
            for (int k = 0; k < n; ++k, i += 2)
                if (k < count) v[k].Set(key[i], key[i + 1]);
            if (!validPolygon(v, count)) continue;
            b2PolygonShape poly;
            poly.Set(v, count);
            def.shape = &poly;
            s.fixtures.push_back(body->CreateFixture(&def));
        }
        if (s.owner) s.owner->massDirty = true;
    }

    void wakeTouching(b2Body* body) {
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
            e->other->SetAwake(true);
    }

    void syncBody(BodySlot& s) {
        Rigidbody2D& rb = *s.rb;
        if (!s.body) createBody(s);
        if (rb.bodyType != s.typeApplied) {
            s.body->SetType(toB2(rb.bodyType));
            s.typeApplied = rb.bodyType;
            s.massDirty = s.freezeDirty = true;
        }
        Pose2 now = readPose(rb.transform());
        if (!(now == s.transformPose)) {
            // Moved by code or animation: the body jumps there.
            s.body->SetTransform(b2Vec2(now.x, now.y), now.angle);
            s.transformPose = now;
            s.bodyPos = s.body->GetPosition();
            s.bodyAngle = s.body->GetAngle();
            if (s.freezeJoint) s.freezeDirty = true;
        }
        if (rb.velocity.x != s.velocityWritten.x || rb.velocity.y != s.velocityWritten.y) {
            s.body->SetLinearVelocity(b2Vec2(rb.velocity.x, rb.velocity.y));
            s.velocityWritten = rb.velocity;
        }
        if (rb.angularVelocity != s.angularWritten) {
            s.body->SetAngularVelocity(rb.angularVelocity * kDegToRad);
            s.angularWritten = rb.angularVelocity;
        }
        // Box2D keeps turning a body whose rotation is fixed if it was given a spin.
        if (hasConstraint(rb.constraints, RigidbodyConstraints2D::FreezeRotation))
            s.body->SetAngularVelocity(0);
        s.body->SetGravityScale(rb.gravityScale);
        s.body->SetLinearDamping(rb.drag);
        s.body->SetAngularDamping(rb.angularDrag);
        if (rb.constraints != s.constraintsApplied) s.freezeDirty = true;
        if (rb.mass != s.massApplied) s.massDirty = true;
    }

    void syncCollider(ColliderSlot& s) {
        Collider2D& c = *s.collider;
        if (structureDirty || !s.keyValid) {
            BodySlot* want = findOwner(c);
            if (want != s.owner || (!want && !s.staticBody)) {
                destroyFixtures(s);
                s.owner = want;
                if (want && s.staticBody) {
                    world.DestroyBody(s.staticBody);
                    s.staticBody = nullptr;
                }
                if (!want && !s.staticBody) {
                    b2BodyDef def;
                    s.transformPose = readPose(c.transform(), &s.z);
                    def.position.Set(s.transformPose.x, s.transformPose.y);
                    def.angle = s.transformPose.angle;
                    s.staticBody = world.CreateBody(&def);
                }
            }
        }
        Pose2 now = readPose(c.transform(), &s.z);
        if (s.staticBody && !(now == s.transformPose)) {
            s.staticBody->SetTransform(b2Vec2(now.x, now.y), now.angle);
            wakeTouching(s.staticBody);
        }
        s.transformPose = now;
        s.layer = c.gameObject().layer();
        s.trigger = c.isTrigger;
        Affine2 m = shapeFrame(s);
        buildShapeKey(s, keyScratch, m);
        if (s.keyValid && keyScratch == s.key) return;
        destroyFixtures(s);
        s.key = keyScratch;
        s.keyValid = true;
        buildFixtures(s);
    }

    void syncJoint(JointSlot& s) {
        HingeJoint2D& j = *s.joint;
        Rigidbody2D* own = j.GetComponent<Rigidbody2D>();
        BodySlot* ownSlot = own ? own->slot_ : nullptr;
        Rigidbody2D* target = j.connectedBody.get();
        if (target) s.everConnected = true;
        BodySlot* targetSlot = target ? target->slot_ : nullptr;
        bool broken = !target && s.everConnected;
        bool want = ownSlot && ownSlot->body && !broken && (!target || (targetSlot && targetSlot->body)) &&
                    target != own;
        if (!want) {
            if (s.b2joint) world.DestroyJoint(s.b2joint);
            s.b2joint = nullptr;
            return;
        }
        b2Body* bodyB = targetSlot ? targetSlot->body : ground;
        if (s.b2joint && s.builtA == ownSlot->body && s.builtB == bodyB && s.builtAnchor == j.anchor &&
            s.builtConnectedAnchor == j.connectedAnchor && s.builtCollide == j.enableCollision)
            return;
        if (s.b2joint) world.DestroyJoint(s.b2joint);
        s.b2joint = nullptr;
        Vector3 worldAnchor = own->transform().TransformPoint(Vector3(j.anchor));
        if (j.autoConfigureConnectedAnchor)
            j.connectedAnchor =
                target ? target->transform().InverseTransformPoint(worldAnchor).xy() : worldAnchor.xy();
        Vector3 sa = own->transform().lossyScale();
        b2RevoluteJointDef def;
        def.bodyA = ownSlot->body;
        def.bodyB = bodyB;
        def.localAnchorA.Set(j.anchor.x * sa.x, j.anchor.y * sa.y);
        if (target) {
            Vector3 sb = target->transform().lossyScale();
            def.localAnchorB.Set(j.connectedAnchor.x * sb.x, j.connectedAnchor.y * sb.y);
        } else {
            def.localAnchorB.Set(j.connectedAnchor.x, j.connectedAnchor.y);
        }
        def.referenceAngle = bodyB->GetAngle() - ownSlot->body->GetAngle();
        def.collideConnected = j.enableCollision;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
        s.b2joint = world.CreateJoint(&def);
        s.builtA = ownSlot->body;
        s.builtB = bodyB;
        s.builtAnchor = j.anchor;
        s.builtConnectedAnchor = j.connectedAnchor;
        s.builtCollide = j.enableCollision;
    }

    void sync() {
        if (world.IsLocked()) return;
        for (auto& b : bodies)
            syncBody(*b);
        for (auto& c : colliders)
            syncCollider(*c);
        structureDirty = false;
        for (auto& b : bodies) {
            if (b->freezeDirty) rebuildFreeze(*b);
            if (b->massDirty) applyMass(*b);
        }
        for (auto& j : joints)
            syncJoint(*j);
    }

    // --- after the step
    void writeBack(float dt) {
        (void)dt;
        for (auto& sp : bodies) {
            BodySlot& s = *sp;
            if (!s.body) continue;
            Rigidbody2D& rb = *s.rb;
            if (s.body->GetType() == b2_staticBody) {
                s.moveTo = s.turnTo = false; // a static body only follows its transform
                continue;
            }
            if (s.moveTo || s.turnTo) {
                b2Vec2 p = s.moveTo ? b2Vec2(s.moveTarget.x, s.moveTarget.y) : s.body->GetPosition();
                float a = s.turnTo ? s.turnTarget : s.body->GetAngle();
                s.body->SetTransform(p, a);
                s.body->SetLinearVelocity(b2Vec2(s.velocityWritten.x, s.velocityWritten.y));
                s.body->SetAngularVelocity(s.angularWritten * kDegToRad);
                s.moveTo = s.turnTo = false;
            }
            if (s.freezeJoint) holdFrozenAxes(s);
            b2Vec2 p = s.body->GetPosition();
            float a = s.body->GetAngle();
            if (p.x != s.bodyPos.x || p.y != s.bodyPos.y || a != s.bodyAngle) {
                Transform& t = rb.transform();
                Vector3 old = t.position();
                t.setPosition({p.x, p.y, old.z});
                Quaternion q = t.rotation();
                if (q.x == 0 && q.y == 0)
                    t.setRotation(Quaternion::Euler(0, 0, a * kRadToDeg));
                else
                    t.setRotation(Quaternion::AngleAxis((a - zAngle(q)) * kRadToDeg, Vector3::forward()) * q);
                s.transformPose = readPose(t);
                s.bodyPos = p;
                s.bodyAngle = a;
            }
            b2Vec2 v = s.body->GetLinearVelocity();
            rb.velocity = {v.x, v.y};
            rb.angularVelocity = s.body->GetAngularVelocity() * kRadToDeg;
            s.velocityWritten = rb.velocity;
            s.angularWritten = rb.angularVelocity;
        }
    }

    // The freeze joint keeps the axis inside the solver, but a kinematic push can still shift it: put it
    // back.
    void holdFrozenAxes(BodySlot& s) {
        bool fx = hasConstraint(s.constraintsApplied, RigidbodyConstraints2D::FreezePositionX);
        bool fy = hasConstraint(s.constraintsApplied, RigidbodyConstraints2D::FreezePositionY);
        b2Vec2 p = s.body->GetPosition(), v = s.body->GetLinearVelocity();
        bool moved = (fx && p.x != s.frozenAt.x) || (fy && p.y != s.frozenAt.y);
        if (!moved) return;
        if (fx) p.x = s.frozenAt.x, v.x = 0;
        if (fy) p.y = s.frozenAt.y, v.y = 0;
        s.body->SetTransform(p, s.body->GetAngle());
        s.body->SetLinearVelocity(v);
    }

    void deliverCollision(const CollisionEvent& e) {
        Collider2D* a = e.a.get();
        Collider2D* b = e.b.get();
        if (!a || !b) return;
        auto make = [&](Collider2D* self, Collider2D* other, Vector2 normal, Vector2 vs, Vector2 vo) {
            Collision2D c;
            c.collider = other;
            c.otherCollider = self;
            c.rigidbody = other->attachedRigidbody();
            c.otherRigidbody = self->attachedRigidbody();
            c.relativeVelocity = vs - vo;
            for (Vector2 p : e.points)
                c.contacts.push_back({p, normal});
            return c;
        };
        // A contact normal points from the other collider towards the one told.
        Collision2D forA = make(a, b, -e.normal, e.velA, e.velB);
        Collision2D forB = make(b, a, e.normal, e.velB, e.velA);
        SceneObject& oa = a->gameObject();
        SceneObject& ob = b->gameObject();
        if (e.enter) {
            sendToObject(oa, [&](Component& c) { c.OnCollisionEnter2D(forA); });
            sendToObject(ob, [&](Component& c) { c.OnCollisionEnter2D(forB); });
        } else {
            sendToObject(oa, [&](Component& c) { c.OnCollisionExit2D(forA); });
            sendToObject(ob, [&](Component& c) { c.OnCollisionExit2D(forB); });
        }
    }

    enum class TriggerCall { Enter, Stay, Exit };
    void deliverTrigger(TriggerCall call, Collider2D* a, Collider2D* b) {
        if (!a || !b) return;
        auto send = [call](SceneObject& o, Collider2D& other) {
            sendToObject(o, [&](Component& c) {
                switch (call) {
                case TriggerCall::Enter:
                    c.OnTriggerEnter2D(other);
                    break;
                case TriggerCall::Stay:
                    c.OnTriggerStay2D(other);
                    break;
                case TriggerCall::Exit:
                    c.OnTriggerExit2D(other);
                    break;
                }
            });
        };
        send(a->gameObject(), *b);
        send(b->gameObject(), *a);
    }

    void flushImmediate() {
        if (immediateCollisions.empty()) return;
        auto events = std::move(immediateCollisions);
        immediateCollisions.clear();
        for (auto& e : events)
            deliverCollision(e);
    }

    std::map<uint64_t, TriggerPair> findTriggerPairs() {
        std::map<uint64_t, TriggerPair> found;
        FixtureCollector cb;
        cb.out = &scratch;
        for (auto& sp : colliders) {
            ColliderSlot& s = *sp;
            if (!s.trigger) continue;
            for (b2Fixture* f : s.fixtures) {
                scratch.clear();
                world.QueryAABB(&cb, f->GetAABB(0));
                for (b2Fixture* g : scratch) {
                    ColliderSlot* t = slotOf(g);
                    if (!t || t == &s || g->GetBody() == f->GetBody()) continue;
                    if (&t->collider->gameObject() == &s.collider->gameObject()) continue;
                    if (ignored(s.layer, t->layer)) continue;
                    uint64_t key = pairKey(s.collider->serial(), t->collider->serial());
                    if (found.count(key)) continue;
                    if (!shapesOverlap(f->GetShape(), f->GetBody()->GetTransform(), g->GetShape(),
                                       g->GetBody()->GetTransform()))
                        continue;
                    bool sFirst = s.collider->serial() < t->collider->serial();
                    found[key] = sFirst
                                     ? TriggerPair{Ref<Collider2D>(s.collider), Ref<Collider2D>(t->collider)}
                                     : TriggerPair{Ref<Collider2D>(t->collider), Ref<Collider2D>(s.collider)};
                }
            }
        }
        return found;
    }

    void dispatch() {
        // Solid contacts: an exit followed by an enter of the same pair in one batch is a shape being
        // rebuilt, not a parting.
        auto events = std::move(pendingCollisions);
        pendingCollisions.clear();
        std::vector<bool> dropped(events.size(), false);
        std::map<uint64_t, size_t> openExit;
        for (size_t i = 0; i < events.size(); ++i) {
            if (!events[i].enter) {
                openExit[events[i].key] = i;
            } else if (auto it = openExit.find(events[i].key); it != openExit.end()) {
                dropped[it->second] = dropped[i] = true;
                openExit.erase(it);
            }
        }
        for (size_t i = 0; i < events.size(); ++i)
            if (!dropped[i]) deliverCollision(events[i]);

        // Triggers, by our own overlap pass (Box2D reports none between static and kinematic bodies).
        sync();
        auto now = findTriggerPairs();
        std::vector<TriggerPair> exits, enters;
        std::vector<uint64_t> enterKeys, stayKeys;
        for (auto& [key, pair] : triggerPairs)
            if (!now.count(key)) exits.push_back(pair);
        for (auto& [key, pair] : now) {
            if (triggerPairs.count(key))
                stayKeys.push_back(key);
            else
                enterKeys.push_back(key);
        }
        triggerPairs = std::move(now);
        for (auto& p : exits)
            deliverTrigger(TriggerCall::Exit, p.a.get(), p.b.get());
        for (uint64_t key : enterKeys)
            if (auto it = triggerPairs.find(key); it != triggerPairs.end()) {
                TriggerPair p = it->second;
                deliverTrigger(TriggerCall::Enter, p.a.get(), p.b.get());
            }
        for (uint64_t key : stayKeys)
            if (auto it = triggerPairs.find(key); it != triggerPairs.end()) {
                TriggerPair p = it->second;
                deliverTrigger(TriggerCall::Stay, p.a.get(), p.b.get());
            }
        volumes.step();
    }

    // A collider leaving the world tells its partners at once, while it can still be named.
    std::vector<TriggerPair> takeTriggerPairsOf(unsigned serial) {
        std::vector<TriggerPair> out;
        for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
            unsigned lo = static_cast<unsigned>(it->first >> 32), hi = static_cast<unsigned>(it->first);
            if (lo == serial || hi == serial) {
                out.push_back(it->second);
                it = triggerPairs.erase(it);
            } else {
                ++it;
            }
        }
        return out;
    }
};

// ---------------------------------------------------------------------------------------------------------

Physics2D::Physics2D(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(engine, *this)) {}

Physics2D::~Physics2D() {
    for (auto& c : impl_->colliders)
        c->collider->slot_ = nullptr;
    for (auto& b : impl_->bodies)
        b->rb->slot_ = nullptr;
    for (auto& j : impl_->joints)
        j->joint->slot_ = nullptr;
}

Vector2 Physics2D::gravity() const {
    b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}
void Physics2D::setGravity(Vector2 g) {
    impl_->world.SetGravity(b2Vec2(g.x, g.y));
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        engine_.log().warn("IgnoreLayerCollision: layer out of range");
        return;
    }
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->ignore[x] |= 1u << y;
        else
            impl_->ignore[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Contacts already made are filtered again at the next step.
    for (auto& c : impl_->colliders)
        if (c->layer == a || c->layer == b)
            for (b2Fixture* f : c->fixtures)
                f->Refilter();
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) const {
    return impl_->ignored(a, b);
}

void Physics2D::syncTransforms() {
    impl_->sync();
}

void Physics2D::simulate(float dt) {
    Impl& m = *impl_;
    for (auto& sp : m.bodies) {
        BodySlot& s = *sp;
        if (!s.body) continue;
        if (s.moveTo) {
            b2Vec2 p = s.body->GetPosition();
            s.body->SetLinearVelocity(b2Vec2((s.moveTarget.x - p.x) / dt, (s.moveTarget.y - p.y) / dt));
        }
        if (s.turnTo) s.body->SetAngularVelocity((s.turnTarget - s.body->GetAngle()) / dt);
    }
    m.world.Step(dt, kVelocityIterations, kPositionIterations);
    m.writeBack(dt);
}

void Physics2D::dispatchContacts() {
    impl_->dispatch();
}

TriggerVolumes3D& Physics2D::volumes3D() {
    return impl_->volumes;
}
int Physics2D::bodyCount() const {
    int n = 0;
    for (auto& b : impl_->bodies)
        n += b->body ? 1 : 0;
    return n;
}
int Physics2D::jointCount() const {
    int n = 0;
    for (auto& j : impl_->joints)
        n += j->b2joint ? 1 : 0;
    return n;
}
int Physics2D::triggerPairCount() const {
    return static_cast<int>(impl_->triggerPairs.size());
}

// --- registration

void Physics2D::addCollider(Collider2D& c) {
    if (c.slot_) return;
    if (c.serial_ == 0) c.serial_ = nextSerial();
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &c;
    c.slot_ = slot.get();
    auto& list = impl_->colliders;
    auto at = std::lower_bound(
        list.begin(), list.end(), c.serial_,
        [](const std::unique_ptr<ColliderSlot>& s, unsigned v) { return s->collider->serial() < v; });
    list.insert(at, std::move(slot));
}

void Physics2D::removeCollider(Collider2D& c) {
    ColliderSlot* slot = c.slot_;
    if (!slot) return;
    Impl& m = *impl_;
    bool wasImmediate = m.immediate;
    m.immediate = true;
    for (b2Fixture* f : slot->fixtures)
        f->GetBody()->SetAwake(true);
    m.destroyFixtures(*slot);
    if (slot->staticBody) {
        m.wakeTouching(slot->staticBody);
        m.world.DestroyBody(slot->staticBody);
    }
    m.immediate = wasImmediate;
    c.slot_ = nullptr;
    auto& list = m.colliders;
    list.erase(std::remove_if(list.begin(), list.end(), [slot](auto& s) { return s.get() == slot; }),
               list.end());
    auto exits = m.takeTriggerPairsOf(c.serial());
    m.flushImmediate();
    for (auto& p : exits)
        m.deliverTrigger(Impl::TriggerCall::Exit, p.a.get(), p.b.get());
}

void Physics2D::addBody(Rigidbody2D& rb) {
    if (rb.slot_) return;
    auto slot = std::make_unique<BodySlot>();
    slot->rb = &rb;
    rb.slot_ = slot.get();
    impl_->bodies.push_back(std::move(slot));
    impl_->structureDirty = true;
}

void Physics2D::removeBody(Rigidbody2D& rb) {
    BodySlot* slot = rb.slot_;
    if (!slot) return;
    Impl& m = *impl_;
    bool wasImmediate = m.immediate;
    m.immediate = true;
    if (slot->body) {
        for (auto& c : m.colliders)
            if (c->owner == slot) {
                m.destroyFixtures(*c);
                c->owner = nullptr;
            }
        if (slot->freezeJoint) m.world.DestroyJoint(slot->freezeJoint);
        slot->freezeJoint = nullptr;
        m.wakeTouching(slot->body);
        m.world.DestroyBody(slot->body); // its hinge joints say goodbye and are rebuilt or dropped
    }
    m.immediate = wasImmediate;
    rb.slot_ = nullptr;
    auto& list = m.bodies;
    list.erase(std::remove_if(list.begin(), list.end(), [slot](auto& s) { return s.get() == slot; }),
               list.end());
    m.structureDirty = true;
    if (!wasImmediate) m.flushImmediate();
}

void Physics2D::addJoint(HingeJoint2D& j) {
    if (j.slot_) return;
    auto slot = std::make_unique<JointSlot>();
    slot->joint = &j;
    j.slot_ = slot.get();
    impl_->joints.push_back(std::move(slot));
}

void Physics2D::removeJoint(HingeJoint2D& j) {
    JointSlot* slot = j.slot_;
    if (!slot) return;
    if (slot->b2joint) impl_->world.DestroyJoint(slot->b2joint);
    j.slot_ = nullptr;
    auto& list = impl_->joints;
    list.erase(std::remove_if(list.begin(), list.end(), [slot](auto& s) { return s.get() == slot; }),
               list.end());
}

// --- bodies

void Physics2D::applyForce(Rigidbody2D& rb, Vector2 force, const Vector2* at, bool impulse) {
    b2Body* b = impl_->liveBody(rb);
    if (!b || b->GetType() != b2_dynamicBody) return;
    b2Vec2 f(force.x, force.y);
    b2Vec2 p = at ? b2Vec2(at->x, at->y) : b->GetWorldCenter();
    if (impulse)
        b->ApplyLinearImpulse(f, p, true);
    else
        b->ApplyForce(f, p, true);
    if (impulse) {
        // The field shows the new velocity at once, as the body has it.
        b2Vec2 v = b->GetLinearVelocity();
        rb.velocity = {v.x, v.y};
        rb.slot_->velocityWritten = rb.velocity;
        rb.angularVelocity = b->GetAngularVelocity() * kRadToDeg;
        rb.slot_->angularWritten = rb.angularVelocity;
    }
}

void Physics2D::applyTorque(Rigidbody2D& rb, float torque, bool impulse) {
    b2Body* b = impl_->liveBody(rb);
    if (!b || b->GetType() != b2_dynamicBody) return;
    if (impulse) {
        b->ApplyAngularImpulse(torque, true);
        rb.angularVelocity = b->GetAngularVelocity() * kRadToDeg;
        rb.slot_->angularWritten = rb.angularVelocity;
    } else {
        b->ApplyTorque(torque, true);
    }
}

void Physics2D::movePosition(Rigidbody2D& rb, Vector2 target) {
    if (!impl_->liveBody(rb)) return;
    rb.slot_->moveTo = true;
    rb.slot_->moveTarget = target;
}

void Physics2D::moveRotation(Rigidbody2D& rb, float degrees) {
    if (!impl_->liveBody(rb)) return;
    rb.slot_->turnTo = true;
    rb.slot_->turnTarget = degrees * kDegToRad;
}

bool Physics2D::bodyPose(const Rigidbody2D& rb, Vector2& position, float& degrees) const {
    if (!rb.slot_ || !rb.slot_->body) return false;
    b2Vec2 p = rb.slot_->body->GetPosition();
    position = {p.x, p.y};
    degrees = rb.slot_->body->GetAngle() * kRadToDeg;
    return true;
}

float Physics2D::jointAngle(const HingeJoint2D& j) const {
    if (!j.slot_ || !j.slot_->b2joint) return 0;
    return static_cast<b2RevoluteJoint*>(j.slot_->b2joint)->GetJointAngle() * kRadToDeg;
}
bool Physics2D::jointBuilt(const HingeJoint2D& j) const {
    return j.slot_ && j.slot_->b2joint;
}

// --- queries

bool Physics2D::colliderHolds(const Collider2D& c, Vector2 point) {
    if (!c.slot_) return false;
    syncTransforms();
    if (!c.slot_) return false;
    for (b2Fixture* f : c.slot_->fixtures)
        if (f->TestPoint(b2Vec2(point.x, point.y))) return true;
    return false;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                int layerMask) {
    syncTransforms();
    std::vector<RaycastHit2D> hits;
    float len = direction.magnitude();
    if (len <= 0 || std::fabs(direction.z) < 1e-12f) return hits;
    for (auto& sp : impl_->colliders) {
        ColliderSlot& s = *sp;
        if (s.fixtures.empty() || !inMask(s.layer, layerMask)) continue;
        float t = (s.z - origin.z) / direction.z;
        if (t < 0) continue;
        float dist = t * len;
        if (dist > maxDistance) continue;
        b2Vec2 p(origin.x + direction.x * t, origin.y + direction.y * t);
        for (b2Fixture* f : s.fixtures) {
            if (!f->TestPoint(p)) continue;
            RaycastHit2D h;
            h.collider = Ref<Collider2D>(s.collider);
            h.point = {p.x, p.y};
            h.distance = dist;
            h.fraction = std::isfinite(maxDistance) && maxDistance > 0 ? dist / maxDistance : 0;
            hits.push_back(h);
            break;
        }
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    auto hits = RaycastAll(origin, direction, maxDistance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

RaycastHit2D Physics2D::Raycast2D(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    syncTransforms();
    RaycastHit2D hit;
    Vector2 dir = direction.normalized();
    // A ray that starts inside a collider hits it where it starts.
    if (Collider2D* inside = OverlapPoint(origin, layerMask)) {
        hit.collider = Ref<Collider2D>(inside);
        hit.point = origin;
        hit.normal = -dir;
        return hit;
    }
    if (dir.sqrMagnitude() == 0) return hit;
    float reach = std::isfinite(distance) ? std::max(distance, 0.0f) : 1e6f;
    if (reach <= 0) return hit;
    struct Nearest : b2RayCastCallback {
        int mask = kAllLayers;
        ColliderSlot* best = nullptr;
        float bestFraction = 2;
        b2Vec2 point{0, 0}, normal{0, 0};
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
            ColliderSlot* s = Physics2D::Impl::slotOf(f);
            if (!s || !inMask(s->layer, mask)) return -1;
            bool better = fraction < bestFraction || (fraction == bestFraction && best &&
                                                      s->collider->serial() < best->collider->serial());
            if (better) {
                best = s;
                bestFraction = fraction;
                point = p;
                normal = n;
            }
            return fraction;
        }
    } cb;
    cb.mask = layerMask;
    b2Vec2 p1(origin.x, origin.y), p2(origin.x + dir.x * reach, origin.y + dir.y * reach);
    impl_->world.RayCast(&cb, p1, p2);
    if (!cb.best) return hit;
    hit.collider = Ref<Collider2D>(cb.best->collider);
    hit.point = {cb.point.x, cb.point.y};
    hit.normal = {cb.normal.x, cb.normal.y};
    hit.distance = cb.bestFraction * reach;
    hit.fraction = std::isfinite(distance) ? cb.bestFraction : 0;
    return hit;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
    syncTransforms();
    std::vector<Collider2D*> out;
    b2CircleShape circle;
    circle.m_p.Set(center.x, center.y);
    circle.m_radius = std::max(radius, 0.0f);
    b2AABB box;
    box.lowerBound.Set(center.x - circle.m_radius, center.y - circle.m_radius);
    box.upperBound.Set(center.x + circle.m_radius, center.y + circle.m_radius);
    FixtureCollector cb;
    auto& scratch = impl_->scratch;
    scratch.clear();
    cb.out = &scratch;
    impl_->world.QueryAABB(&cb, box);
    b2Transform identity;
    identity.SetIdentity();
    std::vector<ColliderSlot*> found;
    for (b2Fixture* f : scratch) {
        ColliderSlot* s = Impl::slotOf(f);
        if (!s || !inMask(s->layer, layerMask)) continue;
        if (std::find(found.begin(), found.end(), s) != found.end()) continue;
        if (shapesOverlap(&circle, identity, f->GetShape(), f->GetBody()->GetTransform())) found.push_back(s);
    }
    std::sort(found.begin(), found.end(),
              [](ColliderSlot* a, ColliderSlot* b) { return a->collider->serial() < b->collider->serial(); });
    for (ColliderSlot* s : found)
        out.push_back(s->collider);
    return out;
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
    auto all = OverlapCircleAll(center, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    syncTransforms();
    std::vector<Collider2D*> out;
    b2Vec2 p(point.x, point.y);
    for (auto& sp : impl_->colliders) {
        ColliderSlot& s = *sp;
        if (!inMask(s.layer, layerMask)) continue;
        for (b2Fixture* f : s.fixtures)
            if (f->TestPoint(p)) {
                out.push_back(s.collider);
                break;
            }
    }
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

} // namespace engine
