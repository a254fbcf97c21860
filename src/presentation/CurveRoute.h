#pragma once
// Authoring aid: with the debug overlay (F1) on, draws the cubic segment of its four control points as
// dots every `tParamIncreaser` and the two handles P0-P1 and P2-P3. No effect on the running game.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

class CurveRoute : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> controlPoints;
    float tParamIncreaser = 0.05f;
    float sphereSize = 0.05f;
    engine::Vector2 gizmosPosition{};

    void OnEnable() override;
    void OnDisable() override;

    // The dots' world positions (z = 0), from t = 0 while t <= 1; empty without four control points.
    void DotPositions(std::vector<engine::Vector2>& out) const;

private:
    int drawId_ = 0;
};
