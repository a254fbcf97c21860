#pragma once
// Animation-event helpers of one object: its animator and the other scene objects its events address by
// index.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace engine {
class Animator;
class SceneObject;
} // namespace engine

class AnimationController : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    std::vector<engine::Ref<engine::SceneObject>> externalSceneObjects;

    void Start() override;
};
