#include "platform/scene/World.h"

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scheduler.h"

#include <algorithm>

namespace engine {

World::World(Engine& engine, HandleTable& handles, Scheduler& scheduler)
    : engine_(engine), handles_(handles), scheduler_(scheduler) {
    components_.reserve(1024);
}

World::~World() {
    clear();
}

SceneObject* World::CreateObject(std::string name, Transform* parent, bool active) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = obj.get();
    raw->bindHandle(handles_);
    raw->activeSelf_ = active;
    objects_.push_back(std::move(obj));
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
    } else {
        roots_.push_back(raw);
    }
    bool parentActive = !parent || parent->gameObject().activeInHierarchy();
    if (suspended_ == 0 && active && parentActive) activateTree(*raw);
    return raw;
}

void World::attachComponent(SceneObject& owner, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = &owner;
    raw->bindHandle(handles_);
    owner.components_.push_back(std::move(c));
    components_.push_back(raw);
    if (suspended_ == 0 && owner.activeInHierarchy_) {
        raw->awoken_ = true;
        raw->Awake();
        if (raw->enabled_ && owner.activeInHierarchy_ && !raw->destroyPending()) {
            raw->enabledCalled_ = true;
            raw->OnEnable();
        }
    }
}

void World::resumeLifecycle(const std::vector<SceneObject*>& roots) {
    if (suspended_ > 0) --suspended_;
    if (suspended_ > 0) return;
    // The whole batch becomes active first, so that a creation step finds every object of the scene; then
    // every creation step runs, object by object in file order, before any start step.
    std::vector<SceneObject*> changed;
    for (SceneObject* r : roots)
        if (r && !r->destroyPending())
            collectActivity(*r,
                            !r->transform_.parent_ || r->transform_.parent_->gameObject().activeInHierarchy_,
                            changed);
    runActivitySteps(changed);
}

void World::activateTree(SceneObject& o) {
    bool parentActive = !o.transform_.parent_ || o.transform_.parent_->gameObject().activeInHierarchy_;
    refreshActivity(o, parentActive);
}

void World::refreshActivity(SceneObject& o, bool parentActive) {
    std::vector<SceneObject*> changed;
    collectActivity(o, parentActive, changed);
    runActivitySteps(changed);
}

// Brings activeInHierarchy up to date for a subtree (parents before children) and lists what changed.
void World::collectActivity(SceneObject& o, bool parentActive, std::vector<SceneObject*>& changed) {
    bool now = parentActive && o.activeSelf_ && !o.destroyPending();
    if (now != o.activeInHierarchy_) {
        o.activeInHierarchy_ = now;
        changed.push_back(&o);
    }
    for (Transform* t : o.transform_.children_)
        collectActivity(t->gameObject(), now, changed);
}

// Runs creation / becomes-active / becomes-inactive steps for objects whose activity changed. Each object is
// checked again as its turn comes, since an earlier step may have changed it.
void World::runActivitySteps(const std::vector<SceneObject*>& changed) {
    std::vector<Handle> handles;
    handles.reserve(changed.size());
    for (SceneObject* o : changed)
        handles.push_back(o->handle());
    for (Handle h : handles) {
        auto* o = static_cast<SceneObject*>(handles_.get(h));
        if (!o) continue;
        if (o->activeInHierarchy_) {
            o->everActivated_ = true;
            // Index loop: a creation step may add components to its own object.
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->destroyPending()) continue;
                if (!c->awoken_) {
                    c->awoken_ = true;
                    c->Awake();
                }
                if (!o->activeInHierarchy_) break; // a creation step deactivated the object
                if (c->enabled_ && !c->enabledCalled_) {
                    c->enabledCalled_ = true;
                    c->OnEnable();
                }
            }
        } else {
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
                scheduler_.stopRoutines(*c);
            }
        }
    }
}

void World::setActive(SceneObject& o, bool active) {
    if (o.activeSelf_ == active) return;
    o.activeSelf_ = active;
    if (suspended_ > 0) return;
    activateTree(o);
}

void World::setEnabled(Component& c, bool on) {
    if (c.enabled_ == on) return;
    c.enabled_ = on;
    if (suspended_ > 0 || !c.owner_ || !c.owner_->activeInHierarchy_ || !c.awoken_) return;
    if (on && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    } else if (!on && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

void World::onHierarchyChanged(SceneObject& o, bool wasActive) {
    auto it = std::find(roots_.begin(), roots_.end(), &o);
    if (o.transform_.parent_) {
        if (it != roots_.end()) roots_.erase(it);
    } else if (it == roots_.end()) {
        roots_.push_back(&o);
    }
    (void)wasActive;
    if (suspended_ == 0) activateTree(o);
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // Only a root survives on its own: the mark goes to the object's root, as it would be moved there.
    SceneObject* root = &object->transform_.root()->gameObject();
    root->persistent_ = true;
}

bool World::isLiveFor(const Component* c, bool includeInactive) const {
    if (c->destroyPending() || c->owner_->destroyPending()) return false;
    return includeInactive || c->isActiveAndEnabled();
}

void World::Destroy(SceneObject* object) {
    if (!object || object->destroyPending()) return;
    markDestroy(*object);
    pendingObjects_.push_back(object->handle());
}

void World::markDestroy(SceneObject& o) {
    o.destroyPending_ = true;
    for (Transform* t : o.transform_.children_)
        markDestroy(t->gameObject());
}

void World::DestroyImmediate(SceneObject* object) {
    if (!object) return;
    markDestroy(*object);
    destroyNow(object);
    compactComponents();
}

void World::Destroy(Component* component) {
    if (!component || component->destroyPending()) return;
    component->destroyPending_ = true;
    pendingComponents_.push_back(component->handle());
}

void World::flushDestroys() {
    // Destroy steps may destroy more; loop until nothing is left.
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (Handle h : comps)
            if (auto* c = static_cast<Component*>(handles_.get(h))) destroyComponentNow(c);
        auto objs = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (Handle h : objs)
            if (auto* o = static_cast<SceneObject*>(handles_.get(h))) destroyNow(o);
    }
    compactComponents();
}

void World::destroyComponentNow(Component* c) {
    SceneObject* owner = c->owner_;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    for (auto& h : destroyHooks_)
        h(*c);
    scheduler_.forget(*c);
    std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
    componentsDirty_ = true;
    auto& list = owner->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
}

void World::destroyNow(SceneObject* o) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [o](auto& p) { return p.get() == o; });
    if (it == objects_.end()) return;
    // Children first, so that every object below goes with it.
    std::vector<Transform*> kids = o->transform_.children_;
    for (Transform* t : kids)
        destroyNow(&t->gameObject());
    for (auto& c : o->components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    for (auto& c : o->components_) {
        if (c->awoken_) c->OnDestroy();
        for (auto& h : destroyHooks_)
            h(*c);
        scheduler_.forget(*c);
        std::replace(components_.begin(), components_.end(), c.get(), static_cast<Component*>(nullptr));
    }
    componentsDirty_ = true;
    o->transform_.detachFromParent();
    roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
    it = std::find_if(objects_.begin(), objects_.end(), [o](auto& p) { return p.get() == o; });
    objects_.erase(it);
}

void World::compactComponents() {
    if (!componentsDirty_) return;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    componentsDirty_ = false;
}

void World::unloadScene() {
    std::vector<SceneObject*> doomed;
    for (SceneObject* r : roots_)
        if (!r->persistent_) doomed.push_back(r);
    for (SceneObject* r : doomed)
        Destroy(r);
    flushDestroys();
}

void World::clear() {
    std::vector<SceneObject*> all = roots_;
    for (SceneObject* r : all)
        Destroy(r);
    flushDestroys();
}

SceneObject* World::Find(std::string_view path) const {
    SceneObject* o = FindIncludingInactive(path);
    return o && o->activeInHierarchy() ? o : nullptr;
}

SceneObject* World::FindIncludingInactive(std::string_view path) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (SceneObject* r : roots_) {
        if (r->destroyPending() || r->name() != first) continue;
        if (rest.empty()) return r;
        if (Transform* t = r->transform().Find(rest)) return &t->gameObject();
    }
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyPending() && o->activeInHierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

// Start steps run for every component that is active and enabled but has not started, in creation order.
void World::runStarts() {
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || c->started_ || !c->awoken_ || c->destroyPending() || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
}

#define VELUN_PASS(method)                                                                                   \
    size_t n = components_.size();                                                                           \
    for (size_t i = 0; i < n && i < components_.size(); ++i) {                                               \
        Component* c = components_[i];                                                                       \
        if (!c || !c->started_ || c->destroyPending() || !c->isActiveAndEnabled()) continue;                 \
        c->method();                                                                                         \
    }

void World::runFixedUpdate() {
    VELUN_PASS(FixedUpdate)
}
void World::runUpdate() {
    VELUN_PASS(Update)
}
void World::runLateUpdate() {
    VELUN_PASS(LateUpdate)
}
#undef VELUN_PASS

void World::runApplicationQuit() {
    for (Component* c : components_)
        if (c && c->awoken_) c->OnApplicationQuit();
}

} // namespace engine
