#pragma once
// The 3D trigger check run each fixed step: remembers which 3D colliders overlap a trigger volume and calls
// OnTriggerEnter on both objects the first time they meet.
#include "platform/physics/Collider3D.h"

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace engine {

class Collider3D;
class Engine;

class TriggerVolumes3D {
public:
    void add(Collider3D& c);
    void remove(Collider3D& c);
    void step();
    size_t overlapCount() const { return inside_.size(); }

private:
    std::vector<Collider3D*> colliders_; // enabled ones, in the order they were enabled
    std::map<std::pair<const Collider3D*, const Collider3D*>, bool> inside_;
    std::vector<Bounds3D> bounds_;
};

} // namespace engine
