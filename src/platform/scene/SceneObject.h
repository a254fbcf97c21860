#pragma once
// A named object in a scene: a transform, a tag, a layer, an active flag and a list of components.
#include "platform/scene/CastCache.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class World;
class Engine;

class SceneObject final : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    Engine& engine() const;

    // Kept across scene loads (only meaningful on a root object).
    bool persistent() const { return persistent_; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finds the first component that is a T (by base class too); null if none.
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = CastCache::cast<T>(c.get()); t && !isRemoved(c.get())) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = CastCache::cast<T>(c.get()); t && !isRemoved(c.get())) out.push_back(t);
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* c : transform_.children())
            c->gameObject().GetComponentsInChildren(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    // Adds a component built in code; its creation step runs now if the object is active.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* attach(std::unique_ptr<Component> c);

    // The data this object was built from (kept so that a live object can be cloned); null if built in code.
    const std::shared_ptr<const void>& source() const { return source_; }
    void setSource(std::shared_ptr<const void> s) { source_ = std::move(s); }

private:
    friend class World;
    friend class Transform;
    bool isRemoved(const Component* c) const;
    void hierarchyChanged(bool wasActive);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
    bool everActivated_ = false;
    bool destroyStepsDone_ = false;
    bool sweepPending_ = false; // listed for one sweep of its children or components
    size_t slot_ = 0;           // index in the world's object list
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const void> source_;
};

} // namespace engine
