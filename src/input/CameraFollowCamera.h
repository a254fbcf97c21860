#pragma once
// Keeps its object level with another camera along one axis (and at its depth), in the physics step.
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class CameraFollowCamera : public engine::Component {
public:
    enum class WhatAxisFollow { FollowXaxis = 0, FollowYaxis = 1 };

    engine::Ref<engine::SceneObject> setCameraToThisPosition;
    engine::Ref<engine::SceneObject> camToFollow;
    WhatAxisFollow axisToFollow = WhatAxisFollow::FollowXaxis;
    engine::Vector3 position{};

    void OnEnable() override;
    void FixedUpdate() override;
};
