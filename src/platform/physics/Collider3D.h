#pragma once
// Base of the 3D trigger volumes: an object with one is told (OnTriggerEnter) when a 3D collider first
// overlaps a trigger volume, once until they part. There is no 3D simulation.
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace engine {

// World-space bounds of a 3D collider: a sphere or an axis-aligned box.
struct Bounds3D {
    bool sphere = false;
    Vector3 center;
    Vector3 halfSize; // box
    float radius = 0; // sphere
};

class Collider3D : public Component {
public:
    bool isTrigger = false;
    Vector3 center;

    virtual Bounds3D worldBounds() const = 0;
    static bool overlaps(const Bounds3D& a, const Bounds3D& b);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
