#pragma once
// An object that works through a list of task animations, one per `DoTask`, started by a press and gated
// by a previous condition. Every started task is announced to whoever listens on the shared
// `onTaskStarted` notification.
#include "input/InteractableController.h"
#include "platform/scene/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class SceneObject;
class SpriteRenderer;
} // namespace engine

class IC_Click_Tasker : public InteractableController {
public:
    // The shared task-started notification. A listener holds the Subscription it was given; destroying it
    // (with the listener that owns it) removes the callback, so no callback outlives its listener.
    class TaskStarted {
    public:
        class Subscription {
        public:
            Subscription() = default;
            explicit Subscription(int id) : id_(id) {}
            Subscription(Subscription&& o) noexcept : id_(o.id_) { o.id_ = 0; }
            Subscription& operator=(Subscription&& o) noexcept;
            Subscription(const Subscription&) = delete;
            Subscription& operator=(const Subscription&) = delete;
            ~Subscription() { reset(); }
            void reset();
            bool active() const { return id_ != 0; }

        private:
            int id_ = 0;
        };
        [[nodiscard]] Subscription Subscribe(std::function<void()> callback);
        void operator()() const;
        int listenerCount() const;
    };
    static TaskStarted onTaskStarted;

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    int taskID = 0;
    std::vector<engine::Ref<engine::Animator>> tasks;
    std::string sfx_negate;

    void Awake() override;
    void Input_Down(engine::Vector3 initialPosition) override;
    using InteractableController::Input_Down;

    virtual void DoTask();
    void Return();
    void ReturnAcordingToExternalGO(int externalObjectID);

    bool CanMove() const { return canMove; }
    void CanMove(bool v) { canMove = v; }
    bool CanDoTask() const { return canDoTask; }
    void CanDoTask(bool v) { canDoTask = v; }
    engine::SceneObject* getPreviousCondition() const;

protected:
    friend struct TaskerFields;
    bool canMove = true;
    bool canDoTask = false;
    engine::Ref<engine::SceneObject> previousCondition;
};
