/*
 * Moves the object toward its saved position a little each frame, until it is within 0.005 units,
 * then sets it exactly there.
 */
#include "presentation/ABC_GlideBack.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/math/Mathf.h"

namespace {
// Close enough to be put on the spot.
constexpr float kArrived = 0.005f;
} // namespace

void ABC_GlideBack::DoAnimationByCode() {
    Restart(run());
}

void ABC_GlideBack::StopAnimationByCode() {
    Halt();
}

engine::Routine ABC_GlideBack::run() {
    engine::Vector3 velocity{};
    for (;;) {
        engine::Vector3 p = transform().position();
        if ((p - original_position).magnitude() <= kArrived) break;
        const float dt = engine().time().deltaTime();
        // SmoothDamp updates velocity through the reference, so it must outlive the loop pass to
        // keep the motion smooth.
        p.x = engine::Mathf::SmoothDamp(p.x, original_position.x, velocity.x, smoothTime, dt);
        p.y = engine::Mathf::SmoothDamp(p.y, original_position.y, velocity.y, smoothTime, dt);
        // The first step already restores z, so later distance tests depend on x and y alone.
        transform().setPosition({p.x, p.y, original_position.z});
        co_await engine::NextFrame{};
    }
    transform().setPosition(original_position);
}

VELUN_REGISTER_TYPE(ABC_GlideBack, AnimationByCode) {
    type.field("smoothTime", &ABC_GlideBack::smoothTime);
}
