#include "input/CameraFollowCamera.h"

#include "platform/data/Registry.h"

void CameraFollowCamera::OnEnable() {
    if (setCameraToThisPosition) transform().setPosition(setCameraToThisPosition->transform().position());
    position = transform().position();
}

void CameraFollowCamera::FixedUpdate() {
    engine::SceneObject* followedObject = camToFollow.get();
    if (!followedObject) return;
    const engine::Vector3 followed = followedObject->transform().position();
    position.z = followed.z;
    if (axisToFollow == WhatAxisFollow::FollowYaxis)
        position.y = followed.y;
    else
        position.x = followed.x;
    transform().setPosition(position);
}

using WhatAxisFollow = CameraFollowCamera::WhatAxisFollow;
VELUN_REGISTER_ENUM(WhatAxisFollow, {{"FollowXaxis", 0}, {"FollowYaxis", 1}});

VELUN_REGISTER_TYPE(CameraFollowCamera, engine::Component) {
    type.field("setCameraToThisPosition", &CameraFollowCamera::setCameraToThisPosition)
        .field("camToFollow", &CameraFollowCamera::camToFollow)
        .field("axisToFollow", &CameraFollowCamera::axisToFollow);
}
