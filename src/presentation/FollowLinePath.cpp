/*
 * Each trigger picks the next waypoint as the goal and, if the object is at rest, starts one glide
 * coroutine that waits, moves and reports the arrival. The goal, currentPath and isItMoving are
 * shared between the two, so a trigger during a glide redirects it instead of starting a second.
 * Awake must run first, since it collects the waypoints and builds the event names.
 */
#include "presentation/FollowLinePath.h"

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/math/Mathf.h"
#include "presentation/CurveSegment.h"

void FollowLinePath::Awake() {
    lineDone_ = name() + std::string(ToText(EventKey_FollowLine::LineDone));
    allLinesDone_ = name() + std::string(ToText(EventKey_FollowLine::AllLinesDone));
    if (!path) engine().log().warn("FollowLinePath " + name() + ": no path");
    CurveSegment::Children(path ? &path->transform() : nullptr, path_part);
    anim = GetComponent<engine::Animator>();
}

void FollowLinePath::Trigger_FollowPath(float time) {
    // Once the waypoints are used up, further triggers do nothing.
    if (currentPath >= static_cast<int>(path_part.size())) return;
    engine::SceneObject* waypoint = path_part[static_cast<size_t>(currentPath)].get();
    if (waypoint)
        goalPosition = waypoint->transform().position();
    else
        engine().log().warn("FollowLinePath " + name() + ": waypoint " + std::to_string(currentPath) +
                            " is gone");
    // While a glide is running, only its goal changes and `time` is ignored. A waypoint that is
    // gone starts no glide, but is still counted as used below.
    if (!isItMoving && waypoint) StartCoroutine(glide(time));
    ++currentPath;
}

engine::Routine FollowLinePath::glide(float delay) {
    // Set before the delay, so a trigger during the wait already counts as one during a glide.
    isItMoving = true;
    co_await engine::WaitForSeconds{delay};
    if (engine::Animator* a = anim.get()) a->SetBool("FollowPath", true);
    for (;;) {
        co_await engine::WaitForEndOfFrame{};
        // Read afresh each frame, so y, z and moves made by other code are kept.
        position = transform().position();
        // Damping only creeps up on the goal, so a window ends the glide: for a goal of 3 and
        // 0.05, any x from 2.95 to 3.05 counts as arrived.
        if (position.x >= goalPosition.x - triggerStopTime &&
            position.x <= goalPosition.x + triggerStopTime) {
            // Cleared before the events, so a trigger in response can start a new glide.
            isItMoving = false;
            if (engine::Animator* a = anim.get()) a->SetBool("FollowPath", false);
            // currentPath already points past the waypoint reached. With three waypoints and both
            // flags set, the first two arrivals find 1 and 2 and raise LineDone; the third finds 3
            // and raises AllLinesDone.
            if (currentPath < static_cast<int>(path_part.size()) && isEventKey_LineDone)
                EventManager::TriggerEvent(lineDone_);
            else if (isEventKey_AllLinesDone)
                EventManager::TriggerEvent(allLinesDone_);
            co_return;
        }
        // velocity.x carries the damping speed from one frame to the next, so it must outlive this
        // call.
        position.x = engine::Mathf::SmoothDamp(position.x, goalPosition.x, velocity.x, smoothTime,
                                               engine().time().deltaTime());
        transform().setPosition(position);
    }
}

VELUN_REGISTER_TYPE(FollowLinePath, engine::Component) {
    using C = FollowLinePath;
    type.field("isEventKey_LineDone", &C::isEventKey_LineDone)
        .field("isEventKey_AllLinesDone", &C::isEventKey_AllLinesDone)
        .field("path", &C::path)
        .field("smoothTime", &C::smoothTime)
        .field("triggerStopTime", &C::triggerStopTime)
        .op("Trigger_FollowPath", &C::Trigger_FollowPath);
}
