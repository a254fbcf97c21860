/*
 * Steps through a list of task animators, triggering one per `DoTask` and announcing it to the
 * subscribed callbacks first. A press does not run a task: it sets the interaction flag on this
 * object's animator, or plays a refusal when `canMove` is off. `canMove` and `canDoTask` are the
 * two gates; finishing the list closes both, and `Return` opens both once the previous condition
 * no longer stands. The callbacks live in one table shared by all instances, and each is removed
 * through its subscription handle.
 */
#include "input/IC_Click_Tasker.h"

#include "audio/FMODSoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "presentation/AnimationController.h"

#include <map>

namespace {
// Ids only grow and the map is sorted by id, so callbacks run in the order they subscribed.
struct Listeners {
    int nextId = 0;
    std::map<int, std::function<void()>> byId;
};
// Built on first use, so a subscription made during static initialisation already finds the table
// ready.
Listeners& listeners() {
    static Listeners l;
    return l;
}
} // namespace

IC_Click_Tasker::TaskStarted IC_Click_Tasker::onTaskStarted;

IC_Click_Tasker::TaskStarted::Subscription IC_Click_Tasker::TaskStarted::Subscribe(std::function<void()> cb) {
    Listeners& l = listeners();
    // Incremented before use, so the first id is 1 and 0 stays free to mean "no subscription".
    int id = ++l.nextId;
    l.byId.emplace(id, std::move(cb));
    return Subscription(id);
}

IC_Click_Tasker::TaskStarted::Subscription&
IC_Click_Tasker::TaskStarted::Subscription::operator=(Subscription&& o) noexcept {
    if (this != &o) {
        // The callback held so far is removed first; once its id is overwritten nothing could
        // unsubscribe it.
        reset();
        id_ = o.id_;
        // Zeroed so that the moved-from handle does not remove the callback this one now owns.
        o.id_ = 0;
    }
    return *this;
}

void IC_Click_Tasker::TaskStarted::Subscription::reset() {
    if (id_) listeners().byId.erase(id_);
    id_ = 0;
}

void IC_Click_Tasker::TaskStarted::operator()() const {
    // By id, looked up again before each call: a callback may unsubscribe itself or another listener.
    std::vector<int> ids;
    // The ids are copied before the first call, so a callback added during this round waits for
    // the next announcement.
    for (const auto& [id, cb] : listeners().byId)
        ids.push_back(id);
    for (int id : ids) {
        auto it = listeners().byId.find(id);
        if (it == listeners().byId.end()) continue;
        // A copy keeps the function alive while it runs, even if it unsubscribes itself and its
        // table entry is erased.
        std::function<void()> cb = it->second;
        if (cb) cb();
    }
}

int IC_Click_Tasker::TaskStarted::listenerCount() const {
    return static_cast<int>(listeners().byId.size());
}

void IC_Click_Tasker::Awake() {
    InteractableController::Awake();
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

engine::SceneObject* IC_Click_Tasker::getPreviousCondition() const {
    return previousCondition.get();
}

void IC_Click_Tasker::Input_Down(engine::Vector3) {
    // No base press: the click is not relayed and `interacting` stays as it is.
    engine::Animator* a = anim.get();
    if (!canMove) {
        if (a) a->SetTrigger("Refuse");
        if (FMODSoundManager* sound = FMODSoundManager::Instance.get(); sound && !sfx_negate.empty())
            sound->PlayOneShot(sfx_negate, {0, 0, 0});
        return;
    }
    // The flag is raised only if it is not already set and a task is left, so a press after the
    // last task changes nothing.
    if (a && !a->GetBool(interactionParameter) && taskID < static_cast<int>(tasks.size()))
        a->SetBool(interactionParameter, true);
}

// With two tasks, the first call triggers task 0 and returns early with `taskID` at 1; the second
// triggers task 1, reaches 2 and falls through to close both gates. An empty or finished list goes
// straight to closing them.
void IC_Click_Tasker::DoTask() {
    if (taskID < static_cast<int>(tasks.size())) {
        if (!canDoTask) return;
        onTaskStarted();
        if (engine::Animator* task = tasks[static_cast<size_t>(taskID)].get())
            task->SetTrigger("Action");
        else
            engine().log().warn("IC_Click_Tasker " + name() + ": task " + std::to_string(taskID) +
                                " has no animator; skipped");
        // Counted even when the task had no animator, so a missing reference does not hold up the
        // rest of the list.
        ++taskID;
        if (taskID < static_cast<int>(tasks.size())) return;
    }
    canMove = false;
    canDoTask = false;
}

void IC_Click_Tasker::Return() {
    engine::SceneObject* condition = previousCondition.get();
    bool conditionStands = !condition;
    if (condition) {
        engine::Collider2D* coll = condition->GetComponent<engine::Collider2D>();
        if (!coll) {
            engine().log().warn("IC_Click_Tasker " + name() + ": previous condition " + condition->name() +
                                " has no collider; Return skipped");
            return;
        }
        // The condition stands while its object is active in the hierarchy and its collider is
        // enabled; losing either one releases it. Having no condition at all also counts as
        // standing.
        conditionStands = condition->activeInHierarchy() && coll->enabled();
    }
    if (conditionStands) {
        // With tasks still allowed there is nothing to play back, so the call has no effect.
        if (!canDoTask)
            if (engine::Animator* a = anim.get()) a->Play("Return");
        return;
    }
    // Dropped once met, so a later `Return` takes the branch above and no longer looks at that
    // object.
    previousCondition.reset();
    canMove = true;
    canDoTask = true;
}

// Plays "Return" on this object unless the chosen external object's animator is in one of the
// listed states. Any lookup that fails logs a warning and leaves the animation alone.
void IC_Click_Tasker::ReturnAcordingToExternalGO(int id) {
    AnimationController* ac = GetComponent<AnimationController>();
    if (!ac) {
        engine().log().warn("IC_Click_Tasker " + name() + ": no AnimationController for external objects");
        return;
    }
    if (id < 0 || id >= static_cast<int>(ac->externalSceneObjects.size())) {
        engine().log().warn("IC_Click_Tasker " + name() + ": external object " + std::to_string(id) +
                            " out of range");
        return;
    }
    engine::SceneObject* other = ac->externalSceneObjects[static_cast<size_t>(id)].get();
    engine::Animator* otherAnim = other ? other->GetComponent<engine::Animator>() : nullptr;
    if (!otherAnim) {
        engine().log().warn("IC_Click_Tasker " + name() + ": external object " + std::to_string(id) +
                            " has no animator");
        return;
    }
    static const char* const resting[] = {"Idle1", "Idle2", "Rise", "StandUpIdle", "Turn"};
    for (const char* s : resting)
        if (otherAnim->IsInState(s)) return;
    if (engine::Animator* a = anim.get()) a->Play("Return");
}

// The header names this struct a friend, which lets it take the addresses of the protected fields.
struct TaskerFields {
    static void add(engine::TypeBuilder<IC_Click_Tasker>& type) {
        type.field("canMove", &IC_Click_Tasker::canMove)
            .field("canDoTask", &IC_Click_Tasker::canDoTask)
            .field("tasks", &IC_Click_Tasker::tasks)
            .field("previousCondition", &IC_Click_Tasker::previousCondition)
            .field("sfx_negate", &IC_Click_Tasker::sfx_negate)
            .op("DoTask", &IC_Click_Tasker::DoTask)
            .op("Return", &IC_Click_Tasker::Return)
            .op("ReturnAcordingToExternalGO", &IC_Click_Tasker::ReturnAcordingToExternalGO);
    }
};

VELUN_REGISTER_TYPE(IC_Click_Tasker, InteractableController) {
    TaskerFields::add(type);
}
