#pragma once
// The cutting blade: one object with a small circle collider that follows the finger while a cut is under
// way, armed only on steps where the finger moves fast enough. What an armed contact does is decided by the
// objects it touches. It draws a short trail behind the finger while cutting.
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace engine {
class CircleCollider2D;
class SceneObject;
class LineRenderer;
} // namespace engine

class BladeTrailController : public engine::Component {
public:
    static engine::Ref<BladeTrailController> Instance;

    float minCuttingVelocity = 0.001f;
    engine::Vector2 previousPosition{};
    engine::Vector2 newPosition{};
    float velocity = 0;
    engine::Ref<engine::CircleCollider2D> circleCollider;
    // Points of the drawn trail kept behind the finger.
    int trailLength = 8;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartCutting(engine::Vector3 pos);
    void UpdateCut(engine::Vector3 pos);
    void StopCutting();
    bool IsCutting() const { return isCutting; }
    // True the first time the edge meets `other` in this stroke, from StartCutting to StopCutting. The edge
    // disarms on slow steps and, armed again over the same thing, meets it anew: one stroke counts it once.
    bool FirstContactThisStroke(engine::SceneObject& other);

private:
    bool isCutting = false;
    engine::Ref<engine::LineRenderer> trail;
    std::vector<engine::Vector3> trailPoints;
    std::vector<engine::Ref<engine::SceneObject>> metThisStroke;

    engine::Vector2 toWorld(engine::Vector3 pos) const;
    void drawTrail();
};
