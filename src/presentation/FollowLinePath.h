#pragma once
// Glides its object horizontally to the waypoints under `path`, one per Trigger_FollowPath, with a
// critically damped x; raises name + "LineDone" on arrivals with waypoints left and name + "AllLinesDone"
// on the others. The animator bool "FollowPath" is true while it glides.
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
}

class FollowLinePath : public engine::Component {
public:
    bool isEventKey_LineDone = false;
    bool isEventKey_AllLinesDone = false;
    engine::Ref<engine::SceneObject> path;
    float smoothTime = 5;
    float triggerStopTime = 0.05f;
    engine::Ref<engine::Animator> anim;
    std::vector<engine::Ref<engine::SceneObject>> path_part;
    int currentPath = 0;
    engine::Vector3 position{};
    engine::Vector3 goalPosition{};
    engine::Vector3 velocity{};
    bool isItMoving = false;

    void Awake() override;
    void Trigger_FollowPath(float time);

private:
    engine::Routine glide(float delay);
    std::string lineDone_, allLinesDone_;
};
