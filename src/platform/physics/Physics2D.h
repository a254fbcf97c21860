#pragma once
// The 2D physics world over Box2D: colliders, bodies, joints, queries and contact callbacks. The engine owns
// one and steps it in the fixed step (0.02 s, 8 velocity and 3 position iterations): colliders follow their
// objects, the world steps, dynamic bodies write their pose back, then contact callbacks run. Colliders are
// re-read only when their transforms moved, so a query in a still scene costs no sync at all.
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class Collider2D;
class Rigidbody2D;
class HingeJoint2D;
class TriggerVolumes3D;

class Physics2D {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit Physics2D(Engine& engine);
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    Vector2 gravity() const;
    void setGravity(Vector2 g);
    // Colliders on layers a and b stop touching each other (solid contacts and triggers alike).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // The picking ray: every collider is cut by the plane z = its object's world z; a collider whose shape
    // holds that point, in front of the origin and within maxDistance (along the ray), is hit; the nearest
    // wins (the earlier created on a tie). Triggers count.
    RaycastHit2D Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                         int layerMask = kAllLayers);
    // Every hit of the picking ray, nearest first.
    std::vector<RaycastHit2D> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                         int layerMask = kAllLayers);
    // A ray in the plane: the first collider along it; one holding the origin is hit at distance 0. A zero
    // direction is a point query.
    RaycastHit2D Raycast2D(Vector2 origin, Vector2 direction, float distance = kInfinity,
                           int layerMask = kAllLayers);
    // Colliders overlapping a circle, in creation order. Pointers are good until the end of the frame.
    std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = kAllLayers);
    Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = kAllLayers);
    // The first collider (in creation order) holding the point, or all of them.
    Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers);
    std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = kAllLayers);

    // The fixed step, as the engine runs it. syncTransforms hands
    // the bodies' fields to Box2D and re-reads moved colliders; the first call of a frame also compares
    // every collider's own fields (size, radius, points, offset, trigger, layer).
    void syncTransforms();
    void simulate(float dt);
    void dispatchContacts();

    TriggerVolumes3D& volumes3D();
    // Live counts, for tests and the debug overlay.
    int bodyCount() const;
    int jointCount() const;
    int triggerPairCount() const;
    // What keeping up with the scene has cost, for tests and benchmarks: syncs are the times moved objects
    // were re-read (a query after nothing moved costs none), poseReads the colliders and bodies read.
    struct SyncStats {
        long long syncs = 0;
        long long poseReads = 0;
        long long queries = 0;
    };
    const SyncStats& syncStats() const;

    // Called by the components as they are enabled and disabled.
    unsigned nextSerial() { return ++serials_; }
    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c);
    void addBody(Rigidbody2D& rb);
    void removeBody(Rigidbody2D& rb);
    void addJoint(HingeJoint2D& j);
    void removeJoint(HingeJoint2D& j);

    // Used by Rigidbody2D and HingeJoint2D.
    void applyForce(Rigidbody2D& rb, Vector2 force, const Vector2* at, bool impulse);
    void applyTorque(Rigidbody2D& rb, float torque, bool impulse);
    void movePosition(Rigidbody2D& rb, Vector2 target);
    void moveRotation(Rigidbody2D& rb, float degrees);
    bool bodyPose(const Rigidbody2D& rb, Vector2& position, float& degrees) const;
    bool colliderHolds(const Collider2D& c, Vector2 point);
    float jointAngle(const HingeJoint2D& j) const;
    bool jointBuilt(const HingeJoint2D& j) const;

private:
    struct Impl;
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    unsigned serials_ = 0;
};

} // namespace engine
