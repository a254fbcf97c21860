/*
 * Moves the object up and then down by a fixed step per frame, so the duration depends on the
 * frame rate.
 */
#include "presentation/ABC_VerticalFail.h"

#include "platform/data/Registry.h"

void ABC_VerticalFail::Awake() {
    AnimationByCode::Awake();
    // The default 0.025 becomes 0.05 units a frame.
    speed *= 2;
}

void ABC_VerticalFail::DoAnimationByCode() {
    Restart(run());
}

void ABC_VerticalFail::StopAnimationByCode() {
    Halt();
}

engine::Routine ABC_VerticalFail::run() {
    hasPointABeenReached = false;
    auto move = [this](float dy) {
        engine::Vector3 p = transform().position();
        transform().setPosition({p.x, p.y + dy, p.z});
    };
    // The height is tested before the step, so the peak can pass the limit by up to one step.
    while (transform().position().y <= original_position.y + limit) {
        move(speed);
        co_await engine::WaitForEndOfFrame{};
    }
    while (transform().position().y >= original_position.y) {
        hasPointABeenReached = true;
        move(-speed);
        co_await engine::WaitForEndOfFrame{};
    }
}

VELUN_REGISTER_TYPE(ABC_VerticalFail, AnimationByCode) {
    type.field("limit", &ABC_VerticalFail::limit).field("speed", &ABC_VerticalFail::speed);
}
