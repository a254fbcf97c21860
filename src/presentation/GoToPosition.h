#pragma once
// While switched on, eases its object towards a target's position and towards `goalScale`, frame by
// frame; it never stops on its own.
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class GoToPosition : public engine::Component {
public:
    engine::Ref<engine::SceneObject> goalPosition;
    engine::Vector3 goalScale{1.8f, 1.8f, 1};

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine endOfFrames(unsigned generation);
    unsigned generation_ = 0;
};
