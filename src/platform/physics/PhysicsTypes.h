#pragma once
// Small value types of the 2D physics layer: body kinds, constraint bits, force modes, contact points and
// ray hits. Kept apart from the components so that queries can be used without them.
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"

#include <limits>

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// Dynamic bodies are moved by forces and contacts, kinematic ones by code (velocity, MovePosition or
// transform), static ones never move by physics.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Bits that lock a dynamic body's motion along an axis or about its centre.
enum class RigidbodyConstraints2D {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool hasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D bit) {
    return (static_cast<int>(set) & static_cast<int>(bit)) == static_cast<int>(bit);
}

enum class ForceMode2D { Force = 0, Impulse = 1 };

// Every layer bit: the default mask of the queries.
constexpr int kAllLayers = -1;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal; // from the receiving collider towards the other one
};

// The result of a ray query. It holds a weak reference, so a hit kept across frames reads as "nothing"
// once its collider is gone.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vector2 point;
    Vector2 normal;
    float distance = 0; // along the ray from its origin, in world units
    float fraction = 0; // distance / the ray's maximum length (0 for an unbounded ray)

    explicit operator bool() const;
    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
};

} // namespace engine
