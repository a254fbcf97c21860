#pragma once
// Base of every behaviour attached to a scene object. The engine calls its steps (creation, start,
// per-frame, late, fixed, contacts, destroy) in the frame order written down in Engine.cpp.
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>
#include <string_view>

namespace engine {

class Collider2D;
class Collision2D;
class Collider3D;
class Engine;
struct TypeInfo;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    const std::string& name() const { return owner_->name(); }
    Engine& engine() const { return owner_->engine(); }
    World& world() const { return owner_->world(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

    template <class T> T* GetComponent() const { return owner_->GetComponent<T>(); }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        return owner_->GetComponentInChildren<T>(includeInactive);
    }

    // The registered type of this component (null for a type that was never registered).
    const TypeInfo* typeInfo() const;

    // Timed routines owned by this component; they stop when the object is destroyed or deactivated.
    Routine StartCoroutine(Routine routine);
    void StopCoroutine(const Routine& routine);
    void StopAllCoroutines();
    // Delayed calls of a registered operation by name, in scaled seconds.
    void Invoke(std::string_view operation, float seconds);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;

    // Steps, in the order the frame calls them. Within one pass, components run by their type's
    // registered execution order (lower first), then in creation order. Every pass survives a step that
    // creates, destroys, enables or disables anything: what changes during a pass takes effect as noted.
    //
    // Creation step, once, when the object is first active (inside AddComponent, CreateObject, SetActive
    // or Instantiate). May create, destroy and (de)activate anything, its own object included.
    virtual void Awake() {}
    // Each time the component becomes active and enabled. May do what Awake may.
    virtual void OnEnable() {}
    // Before the first per-frame step. May create (new components start next frame), destroy, enable.
    virtual void Start() {}
    // Each fixed step, before physics. May create, destroy, enable; a component created here first
    // steps after its Start.
    virtual void FixedUpdate() {}
    // Each frame. May create (their Start comes next frame), destroy (deferred to the end of the frame:
    // the target still steps this frame) and enable or disable (takes effect at once for later steps).
    virtual void Update() {}
    // Each frame after animation. May do what Update may.
    virtual void LateUpdate() {}
    // When the component stops being active and enabled, and before OnDestroy. May create, destroy,
    // enable; a component added to a dying object never wakes and goes with it.
    virtual void OnDisable() {}
    // At the end of the frame its object or itself was destroyed, children before parents. May destroy
    // more (they go in the same flush), create objects, add components and re-parent; a child created
    // under or moved below a dying object dies with it.
    virtual void OnDestroy() {}
    // Once, when the engine quits, in execution order. May create and destroy: objects created here get
    // no quit step of their own.
    virtual void OnApplicationQuit() {}
    // Contact steps, after each physics step. May create, destroy and enable colliders and bodies: the
    // physics world changes after the step, never inside it.
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    // The StepBits its class declares (all of them for a class the registry does not know).
    unsigned declaredSteps() const { return steps_; }
    virtual void OnCollisionEnter2D(Collision2D&) {}
    virtual void OnCollisionExit2D(Collision2D&) {}
    virtual void OnTriggerEnter(Collider3D&) {}

private:
    friend class World;
    friend class SceneObject;
    friend class Scheduler;
    SceneObject* owner_ = nullptr;
    mutable const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not yet
    bool destroyStepsDone_ = false;
    bool mayHaveRoutines_ = false; // cleared when its routines are stopped
    bool usedScheduler_ = false;   // it ran a routine or asked for a delayed call once
    int executionOrder_ = 0;
    unsigned steps_ = ~0u; // the frame steps its class declares (StepBits)
    uint64_t creationIndex_ = 0;
};

} // namespace engine
