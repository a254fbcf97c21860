/*
 * Enabling takes the goal from `path` and starts a coroutine that damps x towards it at each
 * frame's end; disabling ends that coroutine and reports. Arrival raises nothing and doesn't end
 * the loop. The generation counter links the two, as each coroutine runs only while its number is
 * current.
 */
#include "presentation/FollowLinePath_Cinematic.h"

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/math/Mathf.h"

void FollowLinePath_Cinematic::Awake() {
    lineDone_ = name() + std::string(ToText(EventKey_FollowLine::LineDone));
}

void FollowLinePath_Cinematic::OnEnable() {
    // The goal is read once per enabling, so a target that moves later is not followed.
    if (engine::SceneObject* target = path.get())
        goalPosition = target->transform().position();
    else
        engine().log().warn("FollowLinePath_Cinematic " + name() + ": no path");
    StartCoroutine(endOfFrames(++generation_));
}

void FollowLinePath_Cinematic::OnDisable() {
    // Makes the waiting coroutine stale, so a quick switch off and on can't leave two of them
    // moving the object.
    ++generation_;
    isItMoving = false;
    if (isEventKey_LineDone) EventManager::TriggerEvent(lineDone_);
}

engine::Routine FollowLinePath_Cinematic::endOfFrames(unsigned generation) {
    for (;;) {
        co_await engine::WaitForEndOfFrame{};
        // Checked after the wait, because the component may have been switched off or restarted
        // meanwhile.
        if (generation != generation_ || !isActiveAndEnabled()) co_return;
        position = transform().position();
        // With a goal of 10 and 0.05, the object moves while x is below 9.95 or above 10.05. A
        // missing path counts as at rest.
        isItMoving = path && (position.x < goalPosition.x - triggerStopTime ||
                              position.x > goalPosition.x + triggerStopTime);
        // Keeps waiting instead of ending, so an object pushed out of the window glides back.
        if (!isItMoving) continue;
        position.x = engine::Mathf::SmoothDamp(position.x, goalPosition.x, velocity.x, smoothTime,
                                               engine().time().deltaTime());
        transform().setPosition(position);
    }
}

VELUN_REGISTER_TYPE(FollowLinePath_Cinematic, engine::Component) {
    using C = FollowLinePath_Cinematic;
    type.field("isEventKey_LineDone", &C::isEventKey_LineDone)
        .field("path", &C::path)
        .field("smoothTime", &C::smoothTime)
        .field("triggerStopTime", &C::triggerStopTime);
}
