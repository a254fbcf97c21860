#pragma once
// Feedback of a failed drag: the sprite fades out, the object goes back to where it was created, and the
// sprite fades in again; its collider is off meanwhile.
#include "platform/scene/Ref.h"
#include "presentation/AnimationByCode.h"

namespace engine {
class SpriteRenderer;
class Collider2D;
} // namespace engine
class AppearOpacity;

class ABC_DisappearAndResetPosition : public AnimationByCode {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<AppearOpacity> appearOpacity;
    engine::Ref<engine::Collider2D> coll;

    void Awake() override;
    void DoAnimationByCode() override;

private:
    engine::Routine run();
};
