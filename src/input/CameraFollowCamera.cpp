/*
 * Copies one axis and the depth of camToFollow to this object in each FixedUpdate, while the other
 * axis keeps the value OnEnable stored in position.
 */
#include "input/CameraFollowCamera.h"

#include "platform/data/Registry.h"

void CameraFollowCamera::OnEnable() {
    if (setCameraToThisPosition) transform().setPosition(setCameraToThisPosition->transform().position());
    position = transform().position();
}

// Works from the stored position, not from the transform, so a move made elsewhere is overwritten
// at the next step. From (1, 2, -10) with a target at (5, 7, -8), FollowXaxis gives (5, 2, -8).
void CameraFollowCamera::FixedUpdate() {
    engine::SceneObject* followed = camToFollow.get();
    if (!followed) return;
    const engine::Vector3 target = followed->transform().position();
    engine::Vector3 next = position;
    next.z = target.z;
    if (axisToFollow == WhatAxisFollow::FollowYaxis)
        next.y = target.y;
    else
        next.x = target.x;
    position = next;
    transform().setPosition(next);
}

using WhatAxisFollow = CameraFollowCamera::WhatAxisFollow;
// The numbers repeat the enumerators' values in the header; change both together.
VELUN_REGISTER_ENUM(WhatAxisFollow, {{"FollowXaxis", 0}, {"FollowYaxis", 1}});

VELUN_REGISTER_TYPE(CameraFollowCamera, engine::Component) {
    type.field("setCameraToThisPosition", &CameraFollowCamera::setCameraToThisPosition)
        .field("camToFollow", &CameraFollowCamera::camToFollow)
        .field("axisToFollow", &CameraFollowCamera::axisToFollow);
}
