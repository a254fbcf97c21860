/*
 * Runs the scene's 2D physics on one Box2D world. Components register slots; a sync carries
 * transforms and fields into bodies, fixtures and joints, simulate steps the world and writes
 * poses and velocities back, and dispatchContacts tells the recorded solid contacts and then looks
 * for trigger overlaps itself. simulate does not sync, so syncTransforms has to come before it,
 * while queries sync on their own. Fixtures point back to their slots through user data, so the
 * slots are held by unique_ptr and keep their address while the lists grow and shift.
 */
#include "platform/physics/Physics2D.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TriggerVolumes3D.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <deque>

namespace engine {

namespace {

// Gathers every fixture an AABB query touches into a caller's reused list.
struct FixtureCollector : b2QueryCallback {
    // Must be set before the query runs, since ReportFixture writes through it.
    std::vector<b2Fixture*>* out = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        out->push_back(f);
        // True tells Box2D to go on; false would end the query at the first fixture.
        return true;
    }
};

constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 0.017453292519943295f;
// Shapes smaller than this (an object scaled to nothing while it appears) build no fixture: Box2D cannot
// give them a mass.
constexpr float kMinExtent = 0.5f * b2_linearSlop;
// Smallest polygon area that validPolygon accepts; a thinner sliver builds no fixture.
constexpr float kMinArea = 1e-5f;
// Box2D asserts on values that are not finite and loses all precision far from the origin: positions,
// anchors and shape corners beyond a thousand kilometres, and speeds, forces, masses or damping beyond a
// billion, never reach it.
constexpr float kMaxCoordinate = 1.0e6f;
constexpr float kMaxMagnitude = 1.0e9f;

// False for NaN and the infinities as well.
bool within(float v, float limit) {
    return std::fabs(v) <= limit;
}
bool within(Vector2 v, float limit) {
    return within(v.x, limit) && within(v.y, limit);
}
bool finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A 2D affine map [a c tx; b d ty].
struct Affine2 {
    // Starts as the identity, so that a chain of products can begin from a plain Affine2.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The right-hand map is applied first. Example: scale(2, 1) times a shift by (3, 0) gives tx =
    // 2 * 3 = 6, since the shift is scaled too.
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
    // Scales, then turns, then moves. With a quarter turn, scale (2, 1) and t = (5, 0), the point
    // (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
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
    // A turn purely about z has a closed form: z = w = 0.7071 gives 2 * 45 = 90 degrees. A tilted
    // rotation is measured by where it sends the x axis, as seen in the xy plane.
    if (q.x == 0 && q.y == 0) return 2.0f * std::atan2(q.z, q.w);
    Vector3 r = q * Vector3(1, 0, 0);
    return std::atan2(r.y, r.x);
}

// A transform reduced to what a 2D body can hold, the angle in radians. The comparison is exact,
// so the smallest difference from the last pose read counts as a move.
struct Pose2 {
    float x = 0, y = 0, angle = 0;
    bool operator==(const Pose2&) const = default;
    bool valid() const {
        return within(x, kMaxCoordinate) && within(y, kMaxCoordinate) && std::isfinite(angle);
    }
};

// The depth is no part of the pose; a caller that needs it, as syncCollider does, passes z.
Pose2 readPose(const Transform& t, float* z = nullptr) {
    Vector3 p = t.position();
    if (z) *z = p.z;
    return {p.x, p.y, zAngle(t.rotation())};
}

// The order of the arguments does not matter: (7, 3) and (3, 7) both put 3 in the high half and 7
// in the low half. Sorted keys therefore run by lower serial, then by higher, and
// takeTriggerPairsOf can take the halves apart again.
uint64_t pairKey(unsigned a, unsigned b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

// Distance between the core shapes (without Box2D's polygon skin), so that queries see outlines as drawn.
bool shapesOverlap(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb) {
    // Child 0 is the sole child of a circle or a polygon, the two kinds of shape built here.
    b2DistanceInput in;
    in.proxyA.Set(a, 0);
    in.proxyB.Set(b, 0);
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = false;
    b2SimplexCache cache;
    // A zero count marks the cache as empty; b2Distance reads it before its first pass to start
    // from an earlier result.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    // The core of a circle is its centre, so the radius is added back, while a polygon's skin
    // stays out. Circles of radius 1 and 2 with centres 3 apart have distance 3 <= 1 + 2 and
    // overlap.
    float ra = a->GetType() == b2Shape::e_circle ? a->m_radius : 0.0f;
    float rb = b->GetType() == b2Shape::e_circle ? b->m_radius : 0.0f;
    return out.distance <= ra + rb + 1e-6f;
}

// Exact, because findTriggerPairs may skip its distance test only when a body has not moved at
// all.
bool samePlace(const b2Transform& a, const b2Transform& b) {
    return a.p.x == b.p.x && a.p.y == b.p.y && a.q.s == b.q.s && a.q.c == b.q.c;
}

// A layer outside 0 to 31 matches no mask, which also keeps the shift within the integer's width.
// Layer 3 matches mask 8, since 8 >> 3 is 1.
bool inMask(int layer, int mask) {
    return layer >= 0 && layer < 32 && (static_cast<uint32_t>(mask) >> layer) & 1u;
}

} // namespace

namespace physics_detail {

// What the world knows of one Rigidbody2D. The Applied and Written values are those last exchanged
// with the component's fields: a field that differs from its copy was changed by code and is
// handed to Box2D at the next sync.
struct BodySlot {
    Rigidbody2D* rb = nullptr;
    b2Body* body = nullptr;
    Pose2 transformPose;   // the transform as last read or written (the last good one)
    bool poseGood = false; // false until the transform gives a pose in range; the body is disabled till then
    // writeBack touches the transform only when the body's pose differs from this one.
    b2Vec2 bodyPos{0, 0};
    float bodyAngle = 0; // the body as last set or read
    Vector2 velocityWritten;
    float angularWritten = 0;
    RigidbodyType2D typeApplied = RigidbodyType2D::Dynamic;
    RigidbodyConstraints2D constraintsApplied = RigidbodyConstraints2D::None;
    float massApplied = -1;
    bool massDirty = true;
    bool freezeDirty = true;
    // Belongs to the world. When Box2D destroys it along with a body, SayGoodbye clears this
    // pointer.
    b2Joint* freezeJoint = nullptr;
    b2Vec2 frozenAt{0, 0};
    // Requests from movePosition and moveRotation: simulate turns them into velocities, and
    // writeBack sets the body on the target and clears them.
    bool moveTo = false, turnTo = false;
    Vector2 moveTarget;
    float turnTarget = 0; // radians
};

// Ties a collider to its fixtures. They sit on the owner's body when a Rigidbody2D is found on the
// same object or above it, and otherwise on a static body of the collider's own; syncCollider
// destroys that static body when an owner appears.
struct ColliderSlot {
    Collider2D* collider = nullptr;
    BodySlot* owner = nullptr;
    b2Body* staticBody = nullptr; // for a collider without a body
    std::vector<b2Fixture*> fixtures;
    std::vector<float> key; // what the fixtures were built from
    bool keyValid = false;
    Pose2 transformPose; // the last good pose read
    float z = 0;
    Affine2 frame;           // local space to the body's frame, at the last good pose
    bool frameValid = false; // false until a good pose was read: no fixture is built before
    int layer = 0;
    bool trigger = false;
    uint64_t build = 0; // which building of the fixtures, unique over the world
};

struct JointSlot {
    HingeJoint2D* joint = nullptr;
    b2Joint* b2joint = nullptr;
    bool everConnected = false;
    // The values of the last attempt to build, whether it succeeded or was refused; syncJoint
    // tries again when one of them differs.
    b2Body* builtA = nullptr;
    b2Body* builtB = nullptr;
    Vector2 builtAnchor, builtConnectedAnchor;
    bool builtCollide = false;
    bool refused = false; // the values it was last given were out of range
};

} // namespace physics_detail

using physics_detail::BodySlot;
using physics_detail::ColliderSlot;
using physics_detail::JointSlot;

// One enter or exit noted during a Box2D callback and told later. By then a collider may be gone,
// in which case its Ref gives null and deliverCollision drops the event.
struct CollisionEvent {
    bool enter = false;
    uint64_t key = 0;
    Ref<Collider2D> a, b;
    std::vector<Vector2> points;
    Vector2 normal; // from a towards b
    Vector2 velA, velB;
};

struct TriggerPair {
    uint64_t key = 0;
    Ref<Collider2D> a, b; // a has the lower serial
    bool seen = false;    // found again by the current pass
    // The fixtures last found overlapping, their builds and their bodies' places then: while none of them
    // changed, the pair still overlaps without a new distance test.
    b2Fixture *f = nullptr, *g = nullptr;
    // Box2D may reuse the address of a destroyed fixture, so equal pointers prove nothing without
    // equal build numbers. f and g are compared but never followed.
    uint64_t buildF = 0, buildG = 0;
    b2Transform xf, xg;
};

// The world and the state behind Physics2D. It serves as the world's contact listener, filter and
// destruction listener at once, so that Box2D's callbacks arrive where the slots are.
struct Physics2D::Impl : b2ContactListener, b2ContactFilter, b2DestructionListener {
    Engine& engine;
    Physics2D& self;
    b2World world{b2Vec2(0.0f, -9.81f)};
    // A static body without fixtures, the other end of freeze joints and of hinges with no
    // connected body. It stays at the origin, so a world point can be used as its local anchor
    // unchanged.
    b2Body* ground = nullptr;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<std::unique_ptr<ColliderSlot>> colliders; // by serial
    std::vector<std::unique_ptr<JointSlot>> joints;
    // Bit y of ignore[x] is set when layers x and y pass through each other; IgnoreLayerCollision
    // keeps the table symmetric.
    uint32_t ignore[32] = {};
    // Set when a body is added, made or removed; the next sync then looks up the owner of each
    // collider again.
    bool structureDirty = false;
    bool immediate = false;
    std::vector<CollisionEvent> pendingCollisions, immediateCollisions, delivering;
    std::vector<char> droppedScratch;
    std::map<uint64_t, int> touching; // solid fixture contacts per collider pair
    // Pairs in touch, by key; kept between steps so that a steady step allocates nothing.
    std::vector<TriggerPair> triggerPairs;
    std::vector<TriggerPair> enteredScratch, exitScratch;
    std::vector<uint64_t> stayScratch;
    uint64_t fixtureBuilds = 0;
    TriggerVolumes3D volumes;
    std::vector<b2Fixture*> scratch;
    std::vector<float> keyScratch;
    std::vector<Rigidbody2D*> bodyScratch;
    ColliderShape shapeScratch;
    // One list of receivers per nesting level of calls (a callback may cause more calls); a deque keeps the
    // outer lists in place while inner ones are added.
    std::deque<std::vector<Ref<Component>>> sendLists;
    // How many sendToObject calls are under way; it picks the list that the next one fills.
    size_t sendDepth = 0;
    // Keeping up with the transforms: the pose counter at the last sync, the frame of the last field check,
    // and colliders enabled since the last sync, built on their own before a query.
    uint64_t seenGeneration = 0;
    bool synced = false;
    long long fieldCheckFrame = -1;
    std::vector<ColliderSlot*> fresh;
    Physics2D::SyncStats stats;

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
        // A component registered since the last sync has a slot but no body yet. While the world
        // is locked sync returns at once, so the result can still be null and callers test for it.
        if (!rb.slot_->body) sync(false);
        return rb.slot_ ? rb.slot_->body : nullptr;
    }

    // A value too wild for Box2D is named once per component; the caller leaves it out.
    void report(bool& reported, const Component& c, const char* what) {
        // One flag serves all kinds of warning about a component, so after the first one its later
        // bad values stay silent.
        if (reported) return;
        reported = true;
        engine.log().warn("Physics2D: " + c.name() + ": " + what);
    }
    float bodyValue(Rigidbody2D& rb, float v, float lo, float hi, float fallback) {
        // NaN fails both comparisons and ends at the fallback too.
        if (v >= lo && v <= hi) return v;
        report(rb.outOfRangeReported_, rb, "mass, drag or gravity scale out of range; its default is used");
        return fallback;
    }

    // Calls f on every live component of an object; a list of handles first, since a call may add or remove
    // components.
    // With `only` set, just the components whose class declares that step are called.
    template <class F> void sendToObject(SceneObject& o, F&& f, unsigned only = 0) {
        if (o.destroyPending()) return;
        // A nested call finds sendDepth raised and takes the next list, so this one is not changed
        // while it is walked. The lists keep their storage for later calls.
        if (sendDepth == sendLists.size()) sendLists.emplace_back();
        std::vector<Ref<Component>>& list = sendLists[sendDepth];
        list.clear();
        for (auto& c : o.components())
            if (!only || (c->declaredSteps() & only)) list.emplace_back(c.get());
        if (list.empty()) return;
        // Lowers the depth however the calls end, an exception included.
        struct Level {
            size_t& depth;
            explicit Level(size_t& d) : depth(d) { ++depth; }
            ~Level() { --depth; }
        } level(sendDepth);
        for (auto& r : list)
            if (Component* c = r.get(); c && !c->destroyPending()) f(*c);
    }

    // A collider the queries can meet: it has fixtures on a body that is in the world.
    static bool queryable(const ColliderSlot& s) {
        // The fixtures of a slot share one body, so the first answers for them all. That body is
        // disabled while its transform has not yet given a pose in range.
        return !s.fixtures.empty() && s.fixtures.front()->GetBody()->IsEnabled();
    }

    // Holds because buildFixtures, the one place that creates fixtures, stores the slot's address
    // in them.
    static ColliderSlot* slotOf(b2Fixture* f) {
        return reinterpret_cast<ColliderSlot*>(f->GetUserData().pointer);
    }

    bool ignored(int la, int lb) const {
        // A layer outside the table is not ignored by any other; the test also keeps the index
        // inside the array.
        if (la < 0 || la >= 32 || lb < 0 || lb >= 32) return false;
        return (ignore[la] >> lb) & 1u;
    }

    // --- Box2D callbacks: they only record; everything else happens after the step.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        // Replaces Box2D's default filter, so category and mask bits play no part and the layer
        // table decides. Pieces of one collider do not collide with each other.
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
        // A collider of several pieces makes several contacts with one partner. Two pieces landing
        // on the same floor take the count from 0 to 1 and then 2, and only the step to 1 is an
        // enter.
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
        // The speed is taken at the first contact point, so that the spin of a body counts as
        // well. This contact has not been solved yet, so these are the speeds at which the two
        // met.
        b2Vec2 at = n > 0 ? wm.points[0] : contact->GetFixtureA()->GetBody()->GetWorldCenter();
        b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(at);
        b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(at);
        e.velA = {va.x, va.y};
        e.velB = {vb.x, vb.y};
        (immediate ? immediateCollisions : pendingCollisions).push_back(std::move(e));
    }

    // Box2D also calls this from inside DestroyFixture and DestroyBody for contacts that still
    // touch, so an exit can be recorded outside a step, when a shape is rebuilt or removed.
    void EndContact(b2Contact* contact) override {
        ColliderSlot* a = slotOf(contact->GetFixtureA());
        ColliderSlot* b = slotOf(contact->GetFixtureB());
        if (!a || !b) return;
        uint64_t key = pairKey(a->collider->serial(), b->collider->serial());
        auto it = touching.find(key);
        if (it == touching.end()) return;
        // Other pieces of the pair still touch: from 2 contacts one remains, and no exit is
        // recorded.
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

    // Called for joints that Box2D destroys along with a body, not for those given to
    // DestroyJoint. The pointer is cleared, or a later sync would destroy the joint a second time.
    // Freeze joints carry no user data and are found by searching the bodies.
    void SayGoodbye(b2Joint* j) override {
        if (auto* s = reinterpret_cast<JointSlot*>(j->GetUserData().pointer)) s->b2joint = nullptr;
        for (auto& b : bodies)
            if (b->freezeJoint == j) b->freezeJoint = nullptr;
    }
    // Nothing to do: destroyFixtures empties a slot before the body under its fixtures is
    // destroyed.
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
        ++stats.poseReads;
        Pose2 pose = readPose(rb.transform());
        s.poseGood = pose.valid();
        if (s.poseGood) {
            s.transformPose = pose;
            def.position.Set(pose.x, pose.y);
            def.angle = pose.angle;
        } else {
            // Out of the world until its transform gives a pose Box2D can hold.
            report(rb.outOfRangeReported_, rb, "position or rotation out of range; the body is left out");
            def.enabled = false;
        }
        if (within(rb.velocity, kMaxMagnitude)) def.linearVelocity.Set(rb.velocity.x, rb.velocity.y);
        if (within(rb.angularVelocity, kMaxMagnitude)) def.angularVelocity = rb.angularVelocity * kDegToRad;
        def.gravityScale = bodyValue(rb, rb.gravityScale, -kMaxMagnitude, kMaxMagnitude, 1);
        def.linearDamping = bodyValue(rb, rb.drag, 0, kMaxMagnitude, 0);
        def.angularDamping = bodyValue(rb, rb.angularDrag, 0, kMaxMagnitude, 0.05f);
        def.fixedRotation = hasConstraint(rb.constraints, RigidbodyConstraints2D::FreezeRotation);
        def.allowSleep = false;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
        s.body = world.CreateBody(&def);
        // Read back from the body, so that the exact comparison in writeBack starts from the
        // values Box2D really holds.
        s.bodyPos = s.body->GetPosition();
        s.bodyAngle = s.body->GetAngle();
        s.velocityWritten = rb.velocity;
        s.angularWritten = rb.angularVelocity;
        s.typeApplied = rb.bodyType;
        s.constraintsApplied = rb.constraints;
        // Left to sync, which does both once the colliders have their fixtures, because the mass
        // is spread over the shapes.
        s.massDirty = s.freezeDirty = true;
        // Colliders on or below this object may have to move over from a static body or another
        // owner.
        structureDirty = true;
    }

    void applyMass(BodySlot& s) {
        s.massDirty = false;
        s.massApplied = s.rb->mass;
        if (s.body->GetType() != b2_dynamicBody) return;
        // Takes mass, centre and inertia from the fixtures at their common density of 1. Just the
        // proportions matter, since the mass is scaled to the wanted one below.
        s.body->ResetMassData();
        b2MassData md;
        s.body->GetMassData(&md);
        // Zero and negative masses end at 0.0001, and values out of range at 1.
        float m = std::max(bodyValue(*s.rb, s.rb->mass, -kMaxMagnitude, kMaxMagnitude, 1), 1e-4f);
        if (s.body->GetFixtureList() && md.mass > 0) {
            // Shapes weighing 4 at density 1 with a wanted mass of 2 give k = 0.5: the inertia is
            // halved with the mass, and the centre stays where the shapes put it.
            float k = m / md.mass;
            md.mass = m;
            md.I *= k;
        } else {
            // Without shapes the body is a point mass at its own origin; with no inertia, a torque
            // cannot turn it.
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
            // SetFixedRotation makes Box2D compute the mass from the fixtures again, which undoes
            // applyMass.
            s.body->SetFixedRotation(fr);
            s.massDirty = true;
        }
        s.constraintsApplied = c;
        // The place at this moment is the one that will be held. When code moves the object,
        // syncBody marks the freeze dirty, so that the joint is made again at the new place.
        s.frozenAt = s.body->GetPosition();
        // Rotation is handled by the flag above. Static and kinematic bodies do not yield to
        // forces and need no joint.
        if (s.body->GetType() != b2_dynamicBody || (!fx && !fy)) return;
        // A frozen axis is a joint to the world: the solver keeps it, even against other joints.
        if (fx && fy) {
            // With both axes frozen the body is pinned at its position and can still turn.
            b2RevoluteJointDef def;
            def.Initialize(ground, s.body, s.body->GetPosition());
            s.freezeJoint = world.CreateJoint(&def);
        } else {
            // A wheel joint lets the body slide along its axis and turn: freezing x leaves the
            // direction (0, 1), which is y. Zero stiffness and damping switch its spring off, so
            // nothing pulls along the free axis.
            b2WheelJointDef def;
            def.Initialize(ground, s.body, s.body->GetPosition(), fx ? b2Vec2(0, 1) : b2Vec2(1, 0));
            def.stiffness = 0;
            def.damping = 0;
            s.freezeJoint = world.CreateJoint(&def);
        }
    }

    // Goes from the collider's object up through the parents, and the nearest body wins. It must
    // already exist in Box2D, which is why sync handles bodies before colliders.
    BodySlot* findOwner(Collider2D& c) {
        for (Transform* t = &c.transform(); t; t = t->parent()) {
            bodyScratch.clear();
            t->gameObject().GetComponents(bodyScratch);
            for (Rigidbody2D* rb : bodyScratch)
                if (rb->slot_ && rb->slot_->body) return rb->slot_;
        }
        return nullptr;
    }

    // The map from the collider's local space into its body's frame.
    Affine2 shapeFrame(ColliderSlot& s) {
        Transform& ct = s.collider->transform();
        // Without an owner the loop below does nothing and just the scale goes into the shape,
        // since the static body carries position and rotation.
        Transform* bt = s.owner ? &s.owner->rb->transform() : &ct;
        Affine2 m;
        // Below the body the local values are used, so that the shape stays put while the body moves.
        for (Transform* t = &ct; t && t != bt; t = t->parent()) {
            Vector3 lp = t->localPosition(), ls = t->localScale();
            // Each parent is multiplied on the left, so a collider two levels below the body ends
            // with parent * child.
            m = Affine2::trs({lp.x, lp.y}, zAngle(t->localRotation()), {ls.x, ls.y}) * m;
        }
        Vector3 s3 = bt->lossyScale();
        // A Box2D body has no scale, so the body's world scale is worked into the shape: under a
        // body scaled by 2, a child at local x = 3 puts its shape at x = 6.
        return Affine2::scale(s3.x, s3.y) * m;
    }

    void destroyFixtures(ColliderSlot& s) {
        // A new number even if nothing is built afterwards, so that trigger pairs remembering the
        // old fixtures no longer match.
        s.build = ++fixtureBuilds;
        for (b2Fixture* f : s.fixtures)
            f->GetBody()->DestroyFixture(f);
        s.fixtures.clear();
        // Makes the next sync look for the owner again and rebuild; colliders left behind by
        // removeBody find their new place this way.
        s.keyValid = false;
        // syncCollider calls this before it builds, so the mark covers the new fixtures as well as
        // the lost ones.
        if (s.owner) s.owner->massDirty = true;
    }

    // Lists what the fixtures depend on as plain numbers: trigger flag, layer, then either -1,
    // centre and radius for a circle, or for each piece its corner count and corners. A solid
    // piece of four corners on layer 2 gives 0, 2, 4 and eight coordinates, 11 numbers in all. As
    // long as the key stays equal, the fixtures stay.
    void buildShapeKey(ColliderSlot& s, std::vector<float>& key, const Affine2& m) {
        key.clear();
        Collider2D& c = *s.collider;
        key.push_back(c.isTrigger ? 1.0f : 0.0f);
        // Part of the key, so that a change of layer rebuilds the fixtures and their contacts pass
        // the filter again.
        key.push_back(static_cast<float>(c.gameObject().layer()));
        // The pieces are overwritten by describe, which keeps their storage from one sync to the next.
        ColliderShape& shape = shapeScratch;
        shape.circle = false;
        shape.radius = 0;
        // With no shape to describe, the key ends after two numbers, and buildFixtures makes
        // nothing from it.
        if (!c.describe(shape)) return;
        if (shape.circle) {
            Vector2 center = m.apply(shape.center);
            // The lengths of the map's columns are the scales along local x and y. Box2D has no
            // ellipses, so the larger one counts: radius 0.5 under scale (2, 3) gives 1.5.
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

    // Tests a piece before b2PolygonShape::Set sees it, which asserts on too few corners or no
    // area. Corners are compared pair by pair, not just with their neighbours.
    static bool validPolygon(const b2Vec2* v, int n) {
        if (n < 3 || n > b2_maxPolygonVertices) return false;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (b2DistanceSquared(v[i], v[j]) < kMinExtent * kMinExtent) return false;
        // The sum is twice the signed area. Its sign is dropped, because a mirrored scale turns a
        // piece clockwise, and Set finds the hull in either order.
        float area = 0;
        for (int i = 0; i < n; ++i)
            area += b2Cross(v[i], v[(i + 1) % n]);
        return std::fabs(area) * 0.5f > kMinArea;
    }

    void buildFixtures(ColliderSlot& s) {
        s.build = ++fixtureBuilds;
        b2Body* body = s.owner ? s.owner->body : s.staticBody;
        const std::vector<float>& key = s.key;
        b2FixtureDef def;
        def.density = 1;
        def.friction = 0.4f;
        def.restitution = 0;
        def.isSensor = key.size() > 0 && key[0] != 0;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
        // The trigger flag and the layer come first; shapes start at index 2.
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
            // i moves past each corner, stored or not, so that the next piece is read from its own
            // count.
            for (int k = 0; k < n; ++k, i += 2)
                if (k < count) v[k].Set(key[i], key[i + 1]);
            // A piece that has shrunk to nothing is left out, and the rest are still built.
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

    // Hands the body's fields to Box2D; `moved` when its transform may have moved since the last sync.
    void syncBody(BodySlot& s, bool moved) {
        Rigidbody2D& rb = *s.rb;
        if (!s.body) {
            createBody(s);
            // createBody has just read the transform, so it need not be read again.
            moved = false;
        }
        if (rb.bodyType != s.typeApplied) {
            s.body->SetType(toB2(rb.bodyType));
            s.typeApplied = rb.bodyType;
            // SetType makes Box2D compute the mass anew, and the type decides whether a freeze
            // joint is wanted.
            s.massDirty = s.freezeDirty = true;
        }
        if (moved) {
            ++stats.poseReads;
            // writeBack stores the pose it leaves in the transform, so movement by the solver
            // compares equal here and a difference means that something else moved the object.
            Pose2 now = readPose(rb.transform());
            if (!now.valid()) {
                report(rb.outOfRangeReported_, rb,
                       s.poseGood ? "position or rotation out of range; the body keeps its last good pose"
                                  : "position or rotation out of range; the body is left out");
            } else if (!s.poseGood || !(now == s.transformPose)) {
                // Moved by code or animation: the body jumps there.
                s.body->SetTransform(b2Vec2(now.x, now.y), now.angle);
                // The first good pose: the body made disabled joins the simulation now.
                if (!s.poseGood) s.body->SetEnabled(true);
                s.poseGood = true;
                s.transformPose = now;
                s.bodyPos = s.body->GetPosition();
                s.bodyAngle = s.body->GetAngle();
                // The joint is anchored at the old place and would pull the body back there.
                if (s.freezeJoint) s.freezeDirty = true;
            }
        }
        // The copy holds what the solver last gave. If that was (3, 0) and a script sets (3, 5),
        // the body is given (3, 5); an untouched field leaves the body alone.
        if (rb.velocity.x != s.velocityWritten.x || rb.velocity.y != s.velocityWritten.y) {
            if (within(rb.velocity, kMaxMagnitude))
                s.body->SetLinearVelocity(b2Vec2(rb.velocity.x, rb.velocity.y));
            else
                report(rb.outOfRangeReported_, rb, "velocity out of range; ignored");
            // Remembered even when it was refused, so that the same value is not tried again at
            // each sync.
            s.velocityWritten = rb.velocity;
        }
        if (rb.angularVelocity != s.angularWritten) {
            if (within(rb.angularVelocity, kMaxMagnitude))
                s.body->SetAngularVelocity(rb.angularVelocity * kDegToRad);
            else
                report(rb.outOfRangeReported_, rb, "angular velocity out of range; ignored");
            s.angularWritten = rb.angularVelocity;
        }
        // Box2D keeps turning a body whose rotation is fixed if it was given a spin.
        if (hasConstraint(rb.constraints, RigidbodyConstraints2D::FreezeRotation))
            s.body->SetAngularVelocity(0);
        s.body->SetGravityScale(bodyValue(rb, rb.gravityScale, -kMaxMagnitude, kMaxMagnitude, 1));
        s.body->SetLinearDamping(bodyValue(rb, rb.drag, 0, kMaxMagnitude, 0));
        s.body->SetAngularDamping(bodyValue(rb, rb.angularDrag, 0, kMaxMagnitude, 0.05f));
        if (rb.constraints != s.constraintsApplied) s.freezeDirty = true;
        if (rb.mass != s.massApplied) s.massDirty = true;
    }

    static bool keyInRange(const std::vector<float>& key) {
        for (float v : key)
            if (!within(v, kMaxCoordinate)) return false;
        return true;
    }

    // Brings one collider up to date; `moved` when its transform may have moved since the last sync. Its
    // own fields are compared every time (a few numbers), its pose is read only when it moved.
    void syncCollider(ColliderSlot& s, bool moved) {
        Collider2D& c = *s.collider;
        // The lookup climbs the parents, so it is done only after bodies came or went, or when the
        // collider has no valid key.
        if (structureDirty || !s.keyValid) {
            BodySlot* want = findOwner(c);
            if (want != s.owner || (!want && !s.staticBody)) {
                // Done before the owner changes, so that the old owner is the one whose mass is
                // marked for renewal.
                destroyFixtures(s);
                s.owner = want;
                // The frame is relative to the body, so the pose has to be read again even if
                // nothing moved.
                s.frameValid = false;
                if (want && s.staticBody) {
                    world.DestroyBody(s.staticBody);
                    s.staticBody = nullptr;
                }
            }
        }
        if (moved || !s.frameValid) {
            ++stats.poseReads;
            float z = 0;
            Pose2 now = readPose(c.transform(), &z);
            Affine2 m = shapeFrame(s);
            // On a body only the depth counts here: the body's own pose is its business.
            if (!std::isfinite(z) || (!s.owner && !now.valid())) {
                report(c.outOfRangeReported_, c,
                       s.frameValid
                           ? "position or rotation out of range; the collider keeps its last good pose"
                           : "position or rotation out of range; the collider is left out");
            } else {
                if (!s.owner && !s.staticBody) {
                    // Made at its first good pose, so that nothing is moved in the broad phase after.
                    b2BodyDef def;
                    def.position.Set(now.x, now.y);
                    def.angle = now.angle;
                    s.staticBody = world.CreateBody(&def);
                } else if (s.staticBody && !(now == s.transformPose)) {
                    s.staticBody->SetTransform(b2Vec2(now.x, now.y), now.angle);
                    wakeTouching(s.staticBody);
                }
                s.transformPose = now;
                s.z = z;
                s.frame = m;
                s.frameValid = true;
            }
        }
        // Copied into the slot, because the contact filter, the trigger pass and the queries read
        // them there.
        s.layer = c.gameObject().layer();
        s.trigger = c.isTrigger;
        // Nothing is built without a good pose; as frameValid stays false, the next full sync
        // tries again.
        if (!s.frameValid) return;
        buildShapeKey(s, keyScratch, s.frame);
        // Leaving the fixtures alone keeps their contacts and the remembered trigger pairs.
        if (s.keyValid && keyScratch == s.key) return;
        destroyFixtures(s);
        s.key = keyScratch;
        // Set before the range test, so that a refused shape is not worked on again while its
        // numbers stay. A size of 1e7 matches its key at the next sync; NaN equals nothing and is
        // looked at again.
        s.keyValid = true;
        if (!keyInRange(s.key)) {
            // A size, radius, corner or scale that is not a finite number in range builds nothing.
            report(c.outOfRangeReported_, c, "shape size or scale out of range; the collider is left out");
            return;
        }
        buildFixtures(s);
    }

    // The anchors in the bodies' frames (scaled); false when one is not a finite number in range.
    static bool jointAnchors(HingeJoint2D& j, Rigidbody2D& own, Rigidbody2D* target, Vector2& a, Vector2& b) {
        if (!within(j.anchor, kMaxCoordinate)) return false;
        // The anchor can be in range locally and still land too far out in the world, so both are
        // tested.
        Vector3 worldAnchor = own.transform().TransformPoint(Vector3(j.anchor));
        if (!within(worldAnchor.xy(), kMaxCoordinate)) return false;
        // Writes the world place of the anchor into the component's own field. syncJoint therefore
        // stores its built values after this call, or it would take this write for a change and
        // rebuild the joint.
        if (j.autoConfigureConnectedAnchor)
            j.connectedAnchor =
                target ? target->transform().InverseTransformPoint(worldAnchor).xy() : worldAnchor.xy();
        // Bodies have no scale, so the anchor is scaled here: (1, 0) on an object scaled by 3 lies
        // at (3, 0) in the body's frame. Without a target, b stays a world point, which the ground
        // body takes as it is.
        Vector3 sa = own.transform().lossyScale();
        a = {j.anchor.x * sa.x, j.anchor.y * sa.y};
        b = j.connectedAnchor;
        if (target) {
            Vector3 sb = target->transform().lossyScale();
            b = {b.x * sb.x, b.y * sb.y};
        }
        return within(a, kMaxCoordinate) && within(b, kMaxCoordinate);
    }

    void syncJoint(JointSlot& s) {
        HingeJoint2D& j = *s.joint;
        Rigidbody2D* own = j.GetComponent<Rigidbody2D>();
        BodySlot* ownSlot = own ? own->slot_ : nullptr;
        Rigidbody2D* target = j.connectedBody.get();
        if (target) s.everConnected = true;
        BodySlot* targetSlot = target ? target->slot_ : nullptr;
        // An empty connectedBody means the world only if no body was ever seen there. After one
        // was, it means that the body is gone and the joint must not come back.
        bool broken = !target && s.everConnected;
        // Both ends need a body that exists in Box2D, and a body is not joined to itself.
        bool want = ownSlot && ownSlot->body && !broken && (!target || (targetSlot && targetSlot->body)) &&
                    target != own;
        if (!want) {
            if (s.b2joint) world.DestroyJoint(s.b2joint);
            s.b2joint = nullptr;
            return;
        }
        b2Body* bodyB = targetSlot ? targetSlot->body : ground;
        bool same = s.builtA == ownSlot->body && s.builtB == bodyB && s.builtAnchor.x == j.anchor.x &&
                    s.builtAnchor.y == j.anchor.y && s.builtConnectedAnchor.x == j.connectedAnchor.x &&
                    s.builtConnectedAnchor.y == j.connectedAnchor.y && s.builtCollide == j.enableCollision;
        // Equal values are not enough: the joint may have gone with a body, in which case
        // SayGoodbye cleared it and it has to be made again. A refused joint stays unmade until a
        // value changes.
        if (same && (s.b2joint || s.refused)) return;
        s.refused = false;
        if (s.b2joint) world.DestroyJoint(s.b2joint);
        s.b2joint = nullptr;
        Vector2 anchorA, anchorB;
        if (!jointAnchors(j, *own, target, anchorA, anchorB)) {
            report(j.outOfRangeReported_, j, "anchor out of range; the joint is not made");
            s.refused = true;
            // Remembered as built from these values, so that it is tried again only when they change.
            s.builtA = ownSlot->body;
            s.builtB = bodyB;
            s.builtAnchor = j.anchor;
            s.builtConnectedAnchor = j.connectedAnchor;
            s.builtCollide = j.enableCollision;
            return;
        }
        b2RevoluteJointDef def;
        def.bodyA = ownSlot->body;
        def.bodyB = bodyB;
        def.localAnchorA.Set(anchorA.x, anchorA.y);
        def.localAnchorB.Set(anchorB.x, anchorB.y);
        // The turn between the bodies at this moment counts as zero. With this body at 30 degrees
        // and the other at 90 the reference is 60, and jointAngle starts at 90 - 30 - 60 = 0.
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

    bool movedSinceSync() const { return !synced || Transform::poseGeneration() != seenGeneration; }

    // Brings Box2D up to date with the scene. Transforms are re-read only where one moved since the last
    // sync (the walk compares stamps), and only those colliders are compared with their fields; `checkFields`
    // compares every collider's own fields, which the engine asks for once per frame. Bodies and joints, few
    // and cheap, are always handed their fields, so a velocity written in a fixed step reaches the step that
    // follows.
    void sync(bool checkFields) {
        // Box2D does not allow bodies, fixtures or joints to be changed during a step.
        if (world.IsLocked()) return;
        bool moved = movedSinceSync();
        if (moved || structureDirty || checkFields) {
            uint64_t since = synced ? seenGeneration : 0;
            // Taken before the walk, so that a transform moved during it still counts as moved at
            // the next sync.
            uint64_t now = Transform::poseGeneration();
            long long reads = stats.poseReads;
            for (auto& b : bodies)
                syncBody(*b, moved && b->rb->transform().worldPoseChangedSince(since));
            for (auto& c : colliders) {
                bool colliderMoved = moved && c->collider->transform().worldPoseChangedSince(since);
                // Between the frame's field checks, a collider that did not move is left as it is.
                if (colliderMoved || checkFields || structureDirty || !c->keyValid || !c->frameValid)
                    syncCollider(*c, colliderMoved);
            }
            fresh.clear();
            // Cleared after the colliders were walked, since syncCollider reads it and createBody
            // may have set it in the loop above.
            structureDirty = false;
            seenGeneration = now;
            synced = true;
            if (stats.poseReads != reads) ++stats.syncs;
        } else {
            for (auto& b : bodies)
                syncBody(*b, false);
            // Colliders enabled since the last sync (a neighbour lookup switches its own off and on).
            for (ColliderSlot* c : fresh)
                syncCollider(*c, true);
            fresh.clear();
        }
        // After the colliders, whose fixtures give the mass its spread, and the freeze before the
        // mass, because rebuildFreeze can mark the mass dirty.
        for (auto& b : bodies) {
            if (b->freezeDirty) rebuildFreeze(*b);
            if (b->massDirty) applyMass(*b);
        }
        // Last, because a joint needs both bodies made and in place when its reference angle is
        // taken.
        for (auto& j : joints)
            syncJoint(*j);
    }

    // Before a query: only what moved or was enabled since the last sync.
    void syncForQuery() {
        ++stats.queries;
        sync(false);
    }

    // --- after the step
    void writeBack(float dt) {
        (void)dt;
        for (auto& sp : bodies) {
            BodySlot& s = *sp;
            if (!s.body) continue;
            Rigidbody2D& rb = *s.rb;
            if (!s.poseGood) continue; // left out: nothing was simulated
            if (s.body->GetType() == b2_staticBody) {
                s.moveTo = s.turnTo = false; // a static body only follows its transform
                continue;
            }
            if (s.moveTo || s.turnTo) {
                // Contacts or Box2D's limit on movement per step may have stopped the body short,
                // so it is set exactly on its target. The velocity from before the move is put
                // back, or the speed used to get there would carry on.
                b2Vec2 p = s.moveTo ? b2Vec2(s.moveTarget.x, s.moveTarget.y) : s.body->GetPosition();
                float a = s.turnTo ? s.turnTarget : s.body->GetAngle();
                s.body->SetTransform(p, a);
                s.body->SetLinearVelocity(b2Vec2(s.velocityWritten.x, s.velocityWritten.y));
                s.body->SetAngularVelocity(s.angularWritten * kDegToRad);
                s.moveTo = s.turnTo = false;
            }
            // After the move above, so that a frozen axis wins over a movePosition target.
            if (s.freezeJoint) holdFrozenAxes(s);
            b2Vec2 p = s.body->GetPosition();
            float a = s.body->GetAngle();
            // A body that did not move leaves its transform untouched, so physics gives the next
            // sync no reason to read it again.
            if (p.x != s.bodyPos.x || p.y != s.bodyPos.y || a != s.bodyAngle) {
                Transform& t = rb.transform();
                // Box2D knows x and y only; the depth stays as the transform has it.
                Vector3 old = t.position();
                t.setPosition({p.x, p.y, old.z});
                Quaternion q = t.rotation();
                // A flat rotation, or one that is not finite, is replaced by the body's angle. A
                // tilted one is turned about the world's z axis by the difference, which keeps the
                // tilt: a body at 50 degrees and a transform at 20 give a turn of 30.
                if ((q.x == 0 && q.y == 0) || !finite(q))
                    t.setRotation(Quaternion::Euler(0, 0, a * kRadToDeg));
                else
                    t.setRotation(Quaternion::AngleAxis((a - zAngle(q)) * kRadToDeg, Vector3::forward()) * q);
                // Read back instead of taken from p and a: rounding on the way through the
                // quaternion would otherwise look like a move by code at the next sync.
                s.transformPose = readPose(t);
                s.bodyPos = p;
                s.bodyAngle = a;
            }
            b2Vec2 v = s.body->GetLinearVelocity();
            rb.velocity = {v.x, v.y};
            rb.angularVelocity = s.body->GetAngularVelocity() * kRadToDeg;
            // Copied together with the fields, so that syncBody does not take the solver's result
            // for a change by code.
            s.velocityWritten = rb.velocity;
            s.angularWritten = rb.angularVelocity;
        }
    }

    // The freeze joint keeps the axis inside the solver, but a kinematic push can still shift it: put it
    // back.
    void holdFrozenAxes(BodySlot& s) {
        // Uses the constraints the joint was built for; the component's field may have been
        // changed since.
        bool fx = hasConstraint(s.constraintsApplied, RigidbodyConstraints2D::FreezePositionX);
        bool fy = hasConstraint(s.constraintsApplied, RigidbodyConstraints2D::FreezePositionY);
        b2Vec2 p = s.body->GetPosition(), v = s.body->GetLinearVelocity();
        bool moved = (fx && p.x != s.frozenAt.x) || (fy && p.y != s.frozenAt.y);
        if (!moved) return;
        // Only the frozen axis is put back and stopped; movement along the other goes on.
        if (fx) p.x = s.frozenAt.x, v.x = 0;
        if (fy) p.y = s.frozenAt.y, v.y = 0;
        s.body->SetTransform(p, s.body->GetAngle());
        s.body->SetLinearVelocity(v);
    }

    void deliverCollision(const CollisionEvent& e) {
        Collider2D* a = e.a.get();
        Collider2D* b = e.b.get();
        // If either collider is gone, neither side is told.
        if (!a || !b) return;
        // Builds the view of one side, with the velocity of the receiver minus that of the other.
        // A ball falling at (0, -5) onto a resting floor is told (0, -5), and the floor (0, 5).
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
        // Both views are complete before the first call, so a callback that changes a body does
        // not alter what the second side is told.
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
        // Tells one object about the other's collider. Enter and exit go to all its live
        // components, but stay only to those whose class declares that step.
        auto send = [this, call](SceneObject& o, Collider2D& other) {
            sendToObject(
                o,
                [&](Component& c) {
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
                },
                call == TriggerCall::Stay ? unsigned(kStepTriggerStay2D) : 0u);
        };
        send(a->gameObject(), *b);
        send(b->gameObject(), *a);
    }

    void flushImmediate() {
        if (immediateCollisions.empty()) return;
        // Moved out first, because a callback may remove another collider, which records into this
        // list and flushes it again.
        auto events = std::move(immediateCollisions);
        immediateCollisions.clear();
        for (auto& e : events)
            deliverCollision(e);
    }

    // A binary search, which relies on triggerPairs being sorted by key. The pointer holds only
    // until the list next changes.
    TriggerPair* pairWithKey(uint64_t key) {
        auto it = std::lower_bound(triggerPairs.begin(), triggerPairs.end(), key,
                                   [](const TriggerPair& p, uint64_t k) { return p.key < k; });
        return it != triggerPairs.end() && it->key == key ? &*it : nullptr;
    }

    // Marks the kept pairs that still overlap and gathers the new ones into enteredScratch, in key order.
    void findTriggerPairs() {
        for (TriggerPair& p : triggerPairs)
            p.seen = false;
        enteredScratch.clear();
        FixtureCollector cb;
        cb.out = &scratch;
        for (auto& sp : colliders) {
            ColliderSlot& s = *sp;
            // The search starts from triggers, so two solid colliders are not paired here. Two
            // triggers meet from both sides, and the tests below let the second meeting pass.
            if (!s.trigger || !queryable(s)) continue;
            for (b2Fixture* f : s.fixtures) {
                scratch.clear();
                // The boxes in Box2D's tree are enlarged, so this gives candidates that still need
                // an exact test.
                world.QueryAABB(&cb, f->GetAABB(0));
                const b2Transform& xf = f->GetBody()->GetTransform();
                b2AABB boxF;
                bool boxFMade = false;
                for (b2Fixture* g : scratch) {
                    ColliderSlot* t = slotOf(g);
                    // Shapes on one body keep their places relative to each other and form no
                    // pair; nor do two colliders of one object.
                    if (!t || t == &s || g->GetBody() == f->GetBody()) continue;
                    if (&t->collider->gameObject() == &s.collider->gameObject()) continue;
                    if (ignored(s.layer, t->layer)) continue;
                    uint64_t key = pairKey(s.collider->serial(), t->collider->serial());
                    TriggerPair* kept = pairWithKey(key);
                    // Already settled in this pass, through another piece or from the partner's
                    // side.
                    if (kept && kept->seen) continue;
                    if (!kept && std::any_of(enteredScratch.begin(), enteredScratch.end(),
                                             [key](const TriggerPair& p) { return p.key == key; }))
                        continue;
                    const b2Transform& xg = g->GetBody()->GetTransform();
                    if (kept && kept->f == f && kept->g == g && kept->buildF == s.build &&
                        kept->buildG == t->build && samePlace(kept->xf, xf) && samePlace(kept->xg, xg)) {
                        kept->seen = true;
                        continue;
                    }
                    if (!boxFMade) {
                        // Widened by the overlap test's own tolerance.
                        f->GetShape()->ComputeAABB(&boxF, xf, 0);
                        boxF.lowerBound -= b2Vec2(1e-5f, 1e-5f);
                        boxF.upperBound += b2Vec2(1e-5f, 1e-5f);
                        boxFMade = true;
                    }
                    b2AABB boxG;
                    g->GetShape()->ComputeAABB(&boxG, xg, 0);
                    // Cheaper than the distance test, and the widened box keeps it from rejecting
                    // a pair that test would accept.
                    if (!b2TestOverlap(boxF, boxG)) continue;
                    if (!shapesOverlap(f->GetShape(), xf, g->GetShape(), xg)) continue;
                    TriggerPair* p = kept;
                    if (!p) {
                        bool sFirst = s.collider->serial() < t->collider->serial();
                        Collider2D* lo = sFirst ? s.collider : t->collider;
                        Collider2D* hi = sFirst ? t->collider : s.collider;
                        // The pointer is used only until the next new pair is added, which may
                        // move the list.
                        p = &enteredScratch.emplace_back();
                        p->key = key;
                        p->a = Ref<Collider2D>(lo);
                        p->b = Ref<Collider2D>(hi);
                    }
                    // Also renews what a kept pair remembers, so that the next pass can take the
                    // short way as long as nothing moves.
                    p->seen = true;
                    p->f = f, p->g = g, p->buildF = s.build, p->buildG = t->build, p->xf = xf, p->xg = xg;
                }
            }
        }
        // The tree reports fixtures in an order of its own; sorting by serials makes the order of
        // the enter calls independent of it.
        std::sort(enteredScratch.begin(), enteredScratch.end(),
                  [](const TriggerPair& a, const TriggerPair& b) { return a.key < b.key; });
    }

    void dispatch() {
        // Solid contacts: an exit followed by an enter of the same pair in one batch is a shape being
        // rebuilt, not a parting.
        delivering.swap(pendingCollisions);
        droppedScratch.assign(delivering.size(), 0);
        for (size_t i = 0; i < delivering.size(); ++i) {
            if (!delivering[i].enter) continue;
            // Each enter takes the nearest earlier exit of its pair that is still free, and both
            // are dropped. Exit, enter, exit leaves the last exit to be told, while an enter
            // followed by an exit is told as both.
            for (size_t k = i; k-- > 0;)
                if (!delivering[k].enter && !droppedScratch[k] && delivering[k].key == delivering[i].key) {
                    droppedScratch[k] = droppedScratch[i] = 1;
                    break;
                }
        }
        for (size_t i = 0; i < delivering.size(); ++i)
            if (!droppedScratch[i]) deliverCollision(delivering[i]);
        delivering.clear();

        // Triggers, by our own overlap pass (Box2D reports none between static and kinematic bodies).
        sync(false);
        // The collision calls above may have moved, added or switched off objects; the sync just
        // before lets the overlap pass see them as they are now.
        findTriggerPairs();
        // The kept pairs are sorted out before the new ones are added, so a pair gets its first
        // stay in the pass after its enter.
        exitScratch.clear();
        stayScratch.clear();
        for (TriggerPair& p : triggerPairs)
            if (p.seen)
                stayScratch.push_back(p.key);
            else
                exitScratch.push_back(p);
        // The list reaches its new state, still sorted, before the first call is made. A callback
        // that removes a collider then finds exactly the pairs now in touch.
        triggerPairs.erase(std::remove_if(triggerPairs.begin(), triggerPairs.end(),
                                          [](const TriggerPair& p) { return !p.seen; }),
                           triggerPairs.end());
        for (const TriggerPair& p : enteredScratch)
            triggerPairs.insert(std::lower_bound(triggerPairs.begin(), triggerPairs.end(), p.key,
                                                 [](const TriggerPair& q, uint64_t k) { return q.key < k; }),
                                p);
        // The calls may switch colliders off, which takes their pairs out at once: each is looked up again.
        for (const TriggerPair& p : exitScratch)
            deliverTrigger(TriggerCall::Exit, p.a.get(), p.b.get());
        for (const TriggerPair& e : enteredScratch)
            if (TriggerPair* p = pairWithKey(e.key)) {
                // Copied, since a callback may remove a collider and with it the entry that p
                // points to.
                Ref<Collider2D> a = p->a, b = p->b;
                deliverTrigger(TriggerCall::Enter, a.get(), b.get());
            }
        // Without a listener in the world the stay loop has nothing to walk.
        if (engine.world().stayListeners() == 0) stayScratch.clear();
        for (uint64_t key : stayScratch)
            if (TriggerPair* p = pairWithKey(key)) {
                Ref<Collider2D> a = p->a, b = p->b;
                deliverTrigger(TriggerCall::Stay, a.get(), b.get());
            }
        volumes.step();
    }

    // A collider leaving the world tells its partners at once, while it can still be named.
    std::vector<TriggerPair> takeTriggerPairsOf(unsigned serial) {
        // Both serials are in the key, so the partners are found without following a Ref: high
        // half 3 and low half 7 belong to colliders 3 and 7. The pairs leave the list here, before
        // the caller makes its calls, so dispatch does not tell them again.
        std::vector<TriggerPair> out;
        for (const TriggerPair& p : triggerPairs) {
            unsigned lo = static_cast<unsigned>(p.key >> 32), hi = static_cast<unsigned>(p.key);
            if (lo == serial || hi == serial) out.push_back(p);
        }
        if (out.empty()) return out;
        triggerPairs.erase(std::remove_if(triggerPairs.begin(), triggerPairs.end(),
                                          [serial](const TriggerPair& p) {
                                              return static_cast<unsigned>(p.key >> 32) == serial ||
                                                     static_cast<unsigned>(p.key) == serial;
                                          }),
                           triggerPairs.end());
        return out;
    }
};

// ---------------------------------------------------------------------------------------------------------

Physics2D::Physics2D(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(engine, *this)) {}

// Clears the back pointers, so that a component outliving this object does not hold the address of
// a freed slot.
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
    if (!within(g, kMaxMagnitude)) {
        engine_.log().warn("Physics2D: gravity out of range; ignored");
        return;
    }
    impl_->world.SetGravity(b2Vec2(g.x, g.y));
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        engine_.log().warn("IgnoreLayerCollision: layer out of range");
        return;
    }
    // Written in both directions, so a lookup does not depend on the order of the layers. Ignoring
    // 2 and 5 sets bit 5 in row 2 and bit 2 in row 5.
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
    Impl& m = *impl_;
    long long frame = engine_.time().frameCount();
    // The first call in a frame also compares the fields of each collider. In further steps of the
    // same frame, a collider that has not moved keeps its shape until the next frame, unless a
    // body came or went.
    bool firstOfFrame = frame != m.fieldCheckFrame;
    m.fieldCheckFrame = frame;
    m.sync(firstOfFrame);
}

void Physics2D::simulate(float dt) {
    Impl& m = *impl_;
    // Written as a negation so that NaN is turned away with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    for (auto& sp : m.bodies) {
        BodySlot& s = *sp;
        if (!s.body) continue;
        if (s.moveTo) {
            b2Vec2 p = s.body->GetPosition();
            // The move is made as a speed that covers the distance in one step, so the body pushes
            // what stands in its way. From x = 1 to x = 2 in 0.02 seconds takes 50 units per
            // second.
            s.body->SetLinearVelocity(b2Vec2((s.moveTarget.x - p.x) / dt, (s.moveTarget.y - p.y) / dt));
        }
        // The difference is not wrapped: a body at 350 degrees with a target of 10 turns back by
        // 340.
        if (s.turnTo) s.body->SetAngularVelocity((s.turnTarget - s.body->GetAngle()) / dt);
    }
    // Contacts met during the step are only recorded; they wait in pendingCollisions for
    // dispatchContacts.
    m.world.Step(dt, kVelocityIterations, kPositionIterations);
    m.writeBack(dt);
}

void Physics2D::dispatchContacts() {
    impl_->dispatch();
}

TriggerVolumes3D& Physics2D::volumes3D() {
    return impl_->volumes;
}
// Counts the registered bodies that exist in Box2D. The ground and the static bodies of lone
// colliders are not among them, nor is a body waiting for its first sync.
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
const Physics2D::SyncStats& Physics2D::syncStats() const {
    return impl_->stats;
}

// --- registration

void Physics2D::addCollider(Collider2D& c) {
    if (c.slot_) return;
    // Given once and kept when the collider is switched off and on, so it returns to its old place
    // in the order.
    if (c.serial_ == 0) c.serial_ = nextSerial();
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &c;
    c.slot_ = slot.get();
    auto& list = impl_->colliders;
    auto at = std::lower_bound(
        list.begin(), list.end(), c.serial_,
        [](const std::unique_ptr<ColliderSlot>& s, unsigned v) { return s->collider->serial() < v; });
    // No fixture is built yet. The list of fresh colliders lets the next sync, also one made for a
    // query, build this one even if no transform moved.
    impl_->fresh.push_back(slot.get());
    list.insert(at, std::move(slot));
}

void Physics2D::removeCollider(Collider2D& c) {
    ColliderSlot* slot = c.slot_;
    if (!slot) return;
    Impl& m = *impl_;
    bool wasImmediate = m.immediate;
    // Destroying the fixtures ends their contacts at once. With this set, the exits are kept apart
    // from the step's own events and told before the call returns.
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
    // This list holds plain pointers, and one left behind would point to a freed slot at the next
    // sync.
    m.fresh.erase(std::remove(m.fresh.begin(), m.fresh.end(), slot), m.fresh.end());
    // The list stays in serial order (queries and contacts report in it): found by search, not scanned.
    auto& list = m.colliders;
    auto at = std::lower_bound(
        list.begin(), list.end(), c.serial_,
        [](const std::unique_ptr<ColliderSlot>& s, unsigned v) { return s->collider->serial() < v; });
    // Erasing frees the slot, so nothing below may use it.
    if (at != list.end() && at->get() == slot)
        list.erase(at);
    else
        list.erase(std::remove_if(list.begin(), list.end(), [slot](auto& s) { return s.get() == slot; }),
                   list.end());
    auto exits = m.takeTriggerPairsOf(c.serial());
    // Told only now that the lists are settled, since a callback may add or remove colliders
    // itself.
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
    // There is no Box2D body yet; the next sync makes it, or liveBody when a force or a move comes
    // first.
    impl_->structureDirty = true;
}

void Physics2D::removeBody(Rigidbody2D& rb) {
    BodySlot* slot = rb.slot_;
    if (!slot) return;
    Impl& m = *impl_;
    bool wasImmediate = m.immediate;
    m.immediate = true;
    if (slot->body) {
        // The colliders stay registered but lose their fixtures. At the next sync they move to a
        // body further up or get a static one.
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
    // The exits of the lost contacts are told after the body has left the list, so a callback sees
    // it already gone.
    if (!wasImmediate) m.flushImmediate();
}

void Physics2D::addJoint(HingeJoint2D& j) {
    if (j.slot_) return;
    auto slot = std::make_unique<JointSlot>();
    slot->joint = &j;
    j.slot_ = slot.get();
    // The Box2D joint is made by the next sync, once the bodies at its ends exist.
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
    // Only a dynamic body answers to forces; for the other types the call does nothing.
    if (!b || b->GetType() != b2_dynamicBody) return;
    if (!within(force, kMaxMagnitude) || (at && !within(*at, kMaxCoordinate))) {
        impl_->report(rb.outOfRangeReported_, rb, "force or its point out of range; ignored");
        return;
    }
    b2Vec2 f(force.x, force.y);
    // Without a point the push goes through the centre of mass and causes no turn.
    b2Vec2 p = at ? b2Vec2(at->x, at->y) : b->GetWorldCenter();
    if (impulse)
        b->ApplyLinearImpulse(f, p, true);
    else
        b->ApplyForce(f, p, true);
    if (impulse) {
        // The field shows the new velocity at once, as the body has it.
        b2Vec2 v = b->GetLinearVelocity();
        rb.velocity = {v.x, v.y};
        // Recorded as already exchanged, so that the next sync does not hand it back as a change
        // by code. A force needs none of this, since it changes the velocity only in the coming
        // step.
        rb.slot_->velocityWritten = rb.velocity;
        rb.angularVelocity = b->GetAngularVelocity() * kRadToDeg;
        rb.slot_->angularWritten = rb.angularVelocity;
    }
}

void Physics2D::applyTorque(Rigidbody2D& rb, float torque, bool impulse) {
    b2Body* b = impl_->liveBody(rb);
    if (!b || b->GetType() != b2_dynamicBody) return;
    if (!within(torque, kMaxMagnitude)) {
        impl_->report(rb.outOfRangeReported_, rb, "torque out of range; ignored");
        return;
    }
    if (impulse) {
        b->ApplyAngularImpulse(torque, true);
        // An angular impulse does not change the linear velocity, so just the spin is copied back.
        rb.angularVelocity = b->GetAngularVelocity() * kRadToDeg;
        rb.slot_->angularWritten = rb.angularVelocity;
    } else {
        b->ApplyTorque(torque, true);
    }
}

void Physics2D::movePosition(Rigidbody2D& rb, Vector2 target) {
    if (!impl_->liveBody(rb)) return;
    if (!within(target, kMaxCoordinate)) {
        impl_->report(rb.outOfRangeReported_, rb, "MovePosition target out of range; ignored");
        return;
    }
    // Only a request: the body moves in the next simulate, and a second call before that replaces
    // the target.
    rb.slot_->moveTo = true;
    rb.slot_->moveTarget = target;
}

void Physics2D::moveRotation(Rigidbody2D& rb, float degrees) {
    if (!impl_->liveBody(rb)) return;
    if (!within(degrees, kMaxCoordinate)) {
        impl_->report(rb.outOfRangeReported_, rb, "MoveRotation angle out of range; ignored");
        return;
    }
    rb.slot_->turnTo = true;
    rb.slot_->turnTarget = degrees * kDegToRad;
}

// Reads the body itself, not the transform, and leaves the outputs alone when there is no body
// yet.
bool Physics2D::bodyPose(const Rigidbody2D& rb, Vector2& position, float& degrees) const {
    if (!rb.slot_ || !rb.slot_->body) return false;
    b2Vec2 p = rb.slot_->body->GetPosition();
    position = {p.x, p.y};
    degrees = rb.slot_->body->GetAngle() * kRadToDeg;
    return true;
}

float Physics2D::jointAngle(const HingeJoint2D& j) const {
    if (!j.slot_ || !j.slot_->b2joint) return 0;
    // The cast holds because syncJoint, which alone fills b2joint, makes revolute joints.
    return static_cast<b2RevoluteJoint*>(j.slot_->b2joint)->GetJointAngle() * kRadToDeg;
}
bool Physics2D::jointBuilt(const HingeJoint2D& j) const {
    return j.slot_ && j.slot_->b2joint;
}

// --- queries

bool Physics2D::colliderHolds(const Collider2D& c, Vector2 point) {
    if (!c.slot_) return false;
    impl_->syncForQuery();
    // Looked at again after the sync, which may have built the first fixtures of a collider
    // enabled just before.
    if (!c.slot_ || !Impl::queryable(*c.slot_)) return false;
    for (b2Fixture* f : c.slot_->fixtures)
        if (f->TestPoint(b2Vec2(point.x, point.y))) return true;
    return false;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                int layerMask) {
    impl_->syncForQuery();
    std::vector<RaycastHit2D> hits;
    float len = direction.magnitude();
    // Colliders are taken as flat figures at their depth, and the ray is cut with the plane of
    // each. A ray without movement along z meets none of these planes.
    if (!(len > 0) || !std::isfinite(len) || std::fabs(direction.z) < 1e-12f) return hits;
    if (!within(origin.xy(), kMaxCoordinate) || !std::isfinite(origin.z)) return hits;
    for (auto& sp : impl_->colliders) {
        ColliderSlot& s = *sp;
        if (!Impl::queryable(s) || !inMask(s.layer, layerMask)) continue;
        // From z = -10 along (0, 0, 2) to a collider at z = 0, t is 5 and the distance 5 * 2 = 10.
        // A negative t lies behind the origin.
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
            // An endless ray has no share of its length to give, so 0 is reported.
            h.fraction = std::isfinite(maxDistance) && maxDistance > 0 ? dist / maxDistance : 0;
            hits.push_back(h);
            // One hit per collider, however many of its pieces hold the point.
            break;
        }
    }
    // Stable, so that colliders at the same distance stay in serial order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    auto hits = RaycastAll(origin, direction, maxDistance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

RaycastHit2D Physics2D::Raycast2D(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    impl_->syncForQuery();
    RaycastHit2D hit;
    if (!within(origin, kMaxCoordinate) || !within(direction, kMaxMagnitude) || std::isnan(distance))
        return hit;
    Vector2 dir = direction.normalized();
    // A ray that starts inside a collider hits it where it starts.
    if (Collider2D* inside = OverlapPoint(origin, layerMask)) {
        hit.collider = Ref<Collider2D>(inside);
        hit.point = origin;
        hit.normal = -dir;
        return hit;
    }
    // A zero direction can still find a collider at the origin, tested above, but leads nowhere
    // from there.
    if (dir.sqrMagnitude() == 0) return hit;
    // Box2D needs an end point, so an infinite ray is cut at a million units.
    float reach = std::isfinite(distance) ? std::max(distance, 0.0f) : 1e6f;
    if (reach <= 0) return hit;
    struct Nearest : b2RayCastCallback {
        int mask = kAllLayers;
        ColliderSlot* best = nullptr;
        // Above the range of 0 to 1 that Box2D reports, so the first hit is taken.
        float bestFraction = 2;
        b2Vec2 point{0, 0}, normal{0, 0};
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
            ColliderSlot* s = Physics2D::Impl::slotOf(f);
            // Returning -1 makes Box2D go on as if this fixture were not there.
            if (!s || !inMask(s->layer, mask)) return -1;
            // At equal fractions the lower serial wins, so the result does not depend on the order
            // in which fixtures are reported.
            bool better = fraction < bestFraction || (fraction == bestFraction && best &&
                                                      s->collider->serial() < best->collider->serial());
            if (better) {
                best = s;
                bestFraction = fraction;
                point = p;
                normal = n;
            }
            // Cuts the ray at this hit, so that fixtures further along it are no longer reported.
            // Triggers take part as well, since Box2D does not leave out sensors in a ray cast.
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
    // The fraction is a share of reach: 0.25 of a reach of 8 is a distance of 2.
    hit.distance = cb.bestFraction * reach;
    hit.fraction = std::isfinite(distance) ? cb.bestFraction : 0;
    return hit;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
    impl_->syncForQuery();
    std::vector<Collider2D*> out;
    // The negated test turns away a radius that is NaN; a negative one becomes 0 below, and the
    // circle a point.
    if (!within(center, kMaxCoordinate) || !(radius <= kMaxCoordinate)) return out;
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
    // The circle is given in world coordinates already, so it is tested without a transform of its
    // own.
    b2Transform identity;
    identity.SetIdentity();
    std::vector<ColliderSlot*> found;
    for (b2Fixture* f : scratch) {
        ColliderSlot* s = Impl::slotOf(f);
        if (!s || !inMask(s->layer, layerMask)) continue;
        // Another piece of this collider was found before; it is listed once.
        if (std::find(found.begin(), found.end(), s) != found.end()) continue;
        if (shapesOverlap(&circle, identity, f->GetShape(), f->GetBody()->GetTransform())) found.push_back(s);
    }
    // The tree's order is arbitrary, so the result is put in serial order.
    std::sort(found.begin(), found.end(),
              [](ColliderSlot* a, ColliderSlot* b) { return a->collider->serial() < b->collider->serial(); });
    for (ColliderSlot* s : found)
        out.push_back(s->collider);
    return out;
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
    auto all = OverlapCircleAll(center, radius, layerMask);
    // The lowest serial among those touched, which need not be the nearest.
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    impl_->syncForQuery();
    std::vector<Collider2D*> out;
    if (!within(point, kMaxCoordinate)) return out;
    b2Vec2 p(point.x, point.y);
    // The list is in serial order, so the result needs no sorting.
    for (auto& sp : impl_->colliders) {
        ColliderSlot& s = *sp;
        if (!Impl::queryable(s) || !inMask(s.layer, layerMask)) continue;
        for (b2Fixture* f : s.fixtures)
            if (f->TestPoint(p)) {
                out.push_back(s.collider);
                break;
            }
    }
    return out;
}

// Gives the lowest serial at the point; Raycast2D uses it for a ray that starts inside a collider.
Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

} // namespace engine
