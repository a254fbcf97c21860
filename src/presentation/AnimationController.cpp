#include "presentation/AnimationController.h"

#include "platform/animation/Animator.h"
#include "platform/data/Registry.h"
#include "platform/scene/SceneObject.h"

void AnimationController::Start() {
    anim = GetComponent<engine::Animator>();
}

VELUN_REGISTER_TYPE(AnimationController, engine::Component) {
    type.field("externalSceneObjects", &AnimationController::externalSceneObjects);
}
