#pragma once
// Base of every behaviour attached to a scene object. The engine calls its steps (creation, start,
// per-frame, late, fixed, contacts, destroy) in the frame order written down in Engine.cpp.
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"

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

    // Steps, in the order the frame calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnCollisionEnter2D(Collision2D&) {}
    virtual void OnCollisionExit2D(Collision2D&) {}
    virtual void OnTriggerEnter(Collider3D&) {}

private:
    friend class World;
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
    mutable const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not yet
};

} // namespace engine
