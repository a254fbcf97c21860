#pragma once
// While switched on (by a cinematic), glides its object horizontally towards `path` with a damped x,
// stepping at the end of each frame; raises name + "LineDone" when switched off, if asked to.
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

class FollowLinePath_Cinematic : public engine::Component {
public:
    bool isEventKey_LineDone = false;
    engine::Ref<engine::SceneObject> path;
    float smoothTime = 5;
    float triggerStopTime = 0.05f;
    engine::Vector3 position{};
    engine::Vector3 goalPosition{};
    engine::Vector3 velocity{};
    bool isItMoving = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine endOfFrames(unsigned generation);
    unsigned generation_ = 0;
    std::string lineDone_;
};
