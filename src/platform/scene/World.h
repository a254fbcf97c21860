#pragma once
// Owns every scene object and runs their lifecycle: creation, activation, the per-frame passes in creation
// order, deferred destroys and scene unloads. The frame order itself is written in Engine::step().
#include "platform/scene/HandleTable.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class SceneObject;
class Transform;
class Engine;
class Scheduler;

class World {
public:
    World(Engine& engine, HandleTable& handles, Scheduler& scheduler);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }
    HandleTable& handles() const { return handles_; }

    // Creates an empty object (active unless said otherwise) under a parent or at the root.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr, bool active = true);
    // Marks an object (and its children) or a component for destruction at the end of the frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // Destroys at once (a half-built load that failed, or engine shutdown).
    void DestroyImmediate(SceneObject* object);
    void DontDestroyOnLoad(SceneObject* object);

    // While suspended, new objects get no creation steps until resume (used to load a whole scene first).
    void suspendLifecycle() { ++suspended_; }
    void resumeLifecycle(const std::vector<SceneObject*>& roots);

    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Finds an active object by path from a root ("Canvas/Panel/Text"); inactive ones are skipped.
    SceneObject* Find(std::string_view path) const;
    // Finds by path including inactive objects.
    SceneObject* FindIncludingInactive(std::string_view path) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c)
                if (auto* t = dynamic_cast<T*>(c); t && isLiveFor(c, includeInactive)) return t;
        return nullptr;
    }
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : components_)
            if (c)
                if (auto* t = dynamic_cast<T*>(c); t && isLiveFor(c, includeInactive)) out.push_back(t);
    }
    size_t objectCount() const { return objects_.size(); }

    // Per-frame passes over components in creation order.
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void runApplicationQuit();
    // Destroys what was marked this frame.
    void flushDestroys();
    // Destroys every object that is not persistent (a scene switch), at once.
    void unloadScene();
    // Destroys everything (engine shutdown).
    void clear();

    // Called by objects and components as their state changes.
    void attachComponent(SceneObject& owner, std::unique_ptr<Component> c);
    void setActive(SceneObject& o, bool active);
    void setEnabled(Component& c, bool on);
    void onHierarchyChanged(SceneObject& o, bool wasActive);
    // Hooks for subsystems that keep per-component state (colliders, renderers).
    using ComponentHook = std::function<void(Component&)>;
    void addDestroyHook(ComponentHook h) { destroyHooks_.push_back(std::move(h)); }

private:
    bool isLiveFor(const Component* c, bool includeInactive) const;
    void activateTree(SceneObject& o);
    void refreshActivity(SceneObject& o, bool parentActive);
    void collectActivity(SceneObject& o, bool parentActive, std::vector<SceneObject*>& changed);
    void runActivitySteps(const std::vector<SceneObject*>& changed);
    void markDestroy(SceneObject& o);
    void destroyNow(SceneObject* o);
    void destroyComponentNow(Component* c);
    void compactComponents();

    Engine& engine_;
    HandleTable& handles_;
    Scheduler& scheduler_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_; // creation order; null where destroyed
    std::vector<Handle> pendingObjects_; // handles: a pending entry may go with its parent first
    std::vector<Handle> pendingComponents_;
    std::vector<ComponentHook> destroyHooks_;
    int suspended_ = 0;
    bool componentsDirty_ = false;
};

} // namespace engine
