#pragma once
// Owns every scene object and runs their lifecycle: creation, activation, the per-frame passes (by each
// type's execution order, then creation order), deferred destroys and scene unloads. The frame order itself
// is written in Engine::step().
#include "platform/scene/CastCache.h"
#include "platform/scene/HandleTable.h"
#include "platform/scene/PassOrder.h"

#include <cstdint>
#include <deque>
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
    // Destroys at once (a half-built load that failed, or engine shutdown); safe inside any step. Called
    // from a destroy step, the object joins the flush under way. Costs a sweep of its parent's children
    // (or of the roots): prefer Destroy for many objects.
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
        for (size_t i = 0; i < components_.size(); ++i)
            if (Component* c = componentAt(i))
                if (auto* t = CastCache::cast<T>(c); t && isLiveFor(c, includeInactive)) return t;
        return nullptr;
    }
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (size_t i = 0; i < components_.size(); ++i)
            if (Component* c = componentAt(i))
                if (auto* t = CastCache::cast<T>(c); t && isLiveFor(c, includeInactive)) out.push_back(t);
    }
    size_t objectCount() const { return liveObjects_; }
    // Live components whose class declares OnTriggerStay2D (or may: unregistered classes count).
    size_t stayListeners() const { return stayListeners_; }

    // Per-frame passes over components: by execution order, then creation order. A component added
    // during a pass joins from the next pass on.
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

    // Sees every step a pass calls, in order (traces and tests).
    enum class Pass { Start, FixedUpdate, Update, LateUpdate, ApplicationQuit };
    using PassObserver = std::function<void(Pass, const Component&)>;
    void setPassObserver(PassObserver observer) { observer_ = std::move(observer); }

    // Called by objects and components as their state changes.
    void attachComponent(SceneObject& owner, std::unique_ptr<Component> c);
    void setActive(SceneObject& o, bool active);
    void setEnabled(Component& c, bool on);
    void onHierarchyChanged(SceneObject& o, bool wasActive);
    // Hooks for subsystems that keep per-component state (colliders, renderers).
    using ComponentHook = std::function<void(Component&)>;
    void addDestroyHook(ComponentHook h) { destroyHooks_.push_back(std::move(h)); }

private:
    struct PassScope;
    Component* componentAt(size_t i) const;
    Component* component(Handle h) const;
    SceneObject* object(Handle h) const;
    bool isLiveFor(const Component* c, bool includeInactive) const;
    void activateTree(SceneObject& o);
    void refreshActivity(SceneObject& o, bool parentActive);
    void collectActivity(SceneObject& o, bool parentActive, std::vector<SceneObject*>& changed);
    void runActivitySteps(const std::vector<SceneObject*>& changed);
    void markDestroy(SceneObject& o);
    void joinDoomedParent(SceneObject& o);
    void destroyBatch(std::vector<Handle>& objects, std::vector<Handle>& components);
    void runDestroySteps(SceneObject& o, std::vector<SceneObject*>& doomed);
    void runDestroySteps(Component& c);
    void bury(const std::vector<SceneObject*>& objects, const std::vector<Component*>& components);
    void releaseComponent(Component& c);
    void prepareOrder();
    template <class Step> void runPass(Pass pass, PassOrder& list, Step step);

    Engine& engine_;
    HandleTable& handles_;
    Scheduler& scheduler_;
    std::vector<std::unique_ptr<SceneObject>> objects_; // creation order; null where destroyed
    std::vector<SceneObject*> roots_;
    // Kept between calls so that switching an object on or off allocates nothing once grown: the objects
    // whose activity changed, then one list of their handles per nesting level (a step may switch others).
    std::vector<SceneObject*> activityChanged_;
    std::deque<std::vector<Handle>> activityLists_;
    size_t activityDepth_ = 0;
    size_t stayListeners_ = 0;
    std::vector<Handle> components_; // creation order
    // Every component by (execution order, creation); the ones not started yet; and for each per-frame
    // pass, the components whose class declares its step, so a pass visits only what it calls.
    PassOrder order_;
    PassOrder unstarted_;
    PassOrder fixedUpdates_;
    PassOrder updates_;
    PassOrder lateUpdates_;
    bool orderHasDead_ = false;
    bool startsRan_ = false;             // unstarted_ may hold started components
    int passDepth_ = 0;                  // order_ keeps its indexes while a pass runs
    std::vector<Handle> pendingObjects_; // handles: a pending entry may go with its parent first
    std::vector<Handle> pendingComponents_;
    std::vector<ComponentHook> destroyHooks_;
    PassObserver observer_;
    size_t liveObjects_ = 0;
    size_t deadObjects_ = 0;    // holes in objects_
    size_t deadComponents_ = 0; // holes in components_
    uint64_t creations_ = 0;
    int suspended_ = 0;
    bool flushing_ = false;
    std::vector<Handle>* batchObjects_ = nullptr; // the flush under way
    // A flush's scratch lists, kept so that a steady frame's destroys allocate nothing once grown.
    std::vector<Handle> batch_;
    std::vector<SceneObject*> doomed_;
    std::vector<Component*> doomedComponents_;
    std::vector<SceneObject*> sweepOwners_;
    std::vector<SceneObject*> sweepParents_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    bool hierarchyChangedWhileFlushing_ = false;
};

} // namespace engine
