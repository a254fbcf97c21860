/*
 * A coroutine started on enabling closes a share of the remaining distance and scale difference
 * each frame, so the motion is fast at first and then slows. Each switch on or off raises the
 * generation, which ends the coroutine before it.
 */
#include "presentation/GoToPosition.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"

#include <algorithm>

void GoToPosition::OnEnable() {
    StartCoroutine(endOfFrames(++generation_));
}

void GoToPosition::OnDisable() {
    ++generation_;
}

engine::Routine GoToPosition::endOfFrames(unsigned generation) {
    for (;;) {
        co_await engine::WaitForEndOfFrame{};
        if (generation != generation_ || !isActiveAndEnabled()) co_return;
        const float dt = engine().time().deltaTime();
        engine::Transform& t = transform();
        // At dt 0.02 the share is 0.005, so a scale of 1 heading for 1.8 becomes 1.004. The cap at
        // 1 keeps a long frame from overshooting. Scaling goes on even without a target.
        t.setLocalScale(t.localScale() + (goalScale - t.localScale()) * std::min(1.0f, dt * 0.25f));
        if (engine::SceneObject* target = goalPosition.get())
            t.setPosition(t.position() +
                          (target->transform().position() - t.position()) * std::min(1.0f, dt * 0.7f));
    }
}

VELUN_REGISTER_TYPE(GoToPosition, engine::Component) {
    type.field("goalPosition", &GoToPosition::goalPosition).field("goalScale", &GoToPosition::goalScale);
}
