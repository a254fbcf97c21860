#include "platform/scene/World.h"

#include "platform/data/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scheduler.h"

#include <algorithm>

namespace engine {

World::World(Engine& engine, HandleTable& handles, Scheduler& scheduler)
    : engine_(engine), handles_(handles), scheduler_(scheduler) {
    components_.reserve(1024);
    order_.reserve(1024);
    unstarted_.reserve(1024);
    for (PassOrder* list : {&fixedUpdates_, &updates_, &lateUpdates_})
        list->reserve(256);
}

World::~World() {
    clear();
}

Component* World::componentAt(size_t i) const {
    return static_cast<Component*>(handles_.get(components_[i]));
}
Component* World::component(Handle h) const {
    return static_cast<Component*>(handles_.get(h));
}
SceneObject* World::object(Handle h) const {
    return static_cast<SceneObject*>(handles_.get(h));
}

SceneObject* World::CreateObject(std::string name, Transform* parent, bool active) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = obj.get();
    raw->bindHandle(handles_);
    raw->activeSelf_ = active;
    raw->slot_ = objects_.size();
    objects_.push_back(std::move(obj));
    ++liveObjects_;
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        if (parent->gameObject().destroyPending()) joinDoomedParent(*raw);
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
    if (const TypeInfo* t = raw->typeInfo()) {
        raw->executionOrder_ = t->executionOrder;
        // An unregistered subclass may declare steps its registered base lacks.
        raw->steps_ = t->type == std::type_index(typeid(*raw)) ? t->steps : kAllSteps;
    }
    if (raw->steps_ & kStepTriggerStay2D) ++stayListeners_;
    raw->creationIndex_ = creations_++;
    owner.components_.push_back(std::move(c));
    components_.push_back(raw->handle());
    const PassOrder::Slot slot{raw->handle(), raw->executionOrder_, raw->creationIndex_};
    order_.add(slot);
    unstarted_.add(slot);
    if (raw->steps_ & kStepFixedUpdate) fixedUpdates_.add(slot);
    if (raw->steps_ & kStepUpdate) updates_.add(slot);
    if (raw->steps_ & kStepLateUpdate) lateUpdates_.add(slot);
    // A component added to a dying object never wakes; it goes with the object.
    if (owner.destroyPending()) {
        raw->destroyPending_ = true;
        return;
    }
    if (suspended_ == 0 && owner.activeInHierarchy_) {
        Handle self = raw->handle();
        raw->awoken_ = true;
        raw->Awake();
        // Awake may have destroyed the component or its object at once.
        if (component(self) && raw->enabled_ && raw->owner_->activeInHierarchy_ && !raw->destroyPending()) {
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
    // Taken in full as handles before any step runs, so that a nested call may reuse it.
    activityChanged_.clear();
    collectActivity(o, parentActive, activityChanged_);
    runActivitySteps(activityChanged_);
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
// checked again as its turn comes, and again after every step, since a step may have changed or destroyed
// it.
void World::runActivitySteps(const std::vector<SceneObject*>& changed) {
    if (changed.empty()) return;
    if (activityDepth_ == activityLists_.size()) activityLists_.emplace_back();
    std::vector<Handle>& handles = activityLists_[activityDepth_];
    handles.clear();
    for (SceneObject* o : changed)
        handles.push_back(o->handle());
    struct Level {
        size_t& depth;
        explicit Level(size_t& d) : depth(d) { ++depth; }
        ~Level() { --depth; }
    } level(activityDepth_);
    for (Handle h : handles) {
        SceneObject* o = object(h);
        if (!o) continue;
        if (o->activeInHierarchy_) {
            o->everActivated_ = true;
            // Index loop: a creation step may add components to its own object.
            for (size_t i = 0; (o = object(h)) && i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->destroyPending()) continue;
                if (!c->awoken_) {
                    c->awoken_ = true;
                    c->Awake();
                    if (!(o = object(h))) break;
                }
                if (!o->activeInHierarchy_) break; // a creation step deactivated the object
                if (c->enabled_ && !c->enabledCalled_ && !c->destroyPending()) {
                    c->enabledCalled_ = true;
                    c->OnEnable();
                }
            }
        } else {
            for (size_t i = 0; (o = object(h)) && i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                Handle ch = c->handle();
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
                if (component(ch)) scheduler_.stopRoutines(*c);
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
    Transform* parent = o.transform_.parent_;
    if (parent) {
        if (it != roots_.end()) roots_.erase(it);
    } else if (it == roots_.end()) {
        roots_.push_back(&o);
    }
    (void)wasActive;
    if (flushing_) hierarchyChangedWhileFlushing_ = true;
    if (parent && parent->gameObject().destroyPending())
        joinDoomedParent(o);
    else if (o.destroyPending() && !o.destroyStepsDone_)
        pendingObjects_.push_back(o.handle()); // left a dying parent: it still goes, on its own
    if (suspended_ == 0) activateTree(o);
}

// An object created under, or moved below, an object that is being destroyed goes with it.
void World::joinDoomedParent(SceneObject& o) {
    if (!o.destroyPending()) markDestroy(o);
    if (flushing_) hierarchyChangedWhileFlushing_ = true;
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

void World::Destroy(Component* component) {
    if (!component || component->destroyPending()) return;
    component->destroyPending_ = true;
    pendingComponents_.push_back(component->handle());
}

void World::DestroyImmediate(SceneObject* object) {
    if (!object) return;
    // Inside a flush the object joins it: it is destroyed before the flush returns.
    if (flushing_) {
        markDestroy(*object);
        batchObjects_->push_back(object->handle());
        return;
    }
    markDestroy(*object);
    std::vector<Handle> objects{object->handle()};
    std::vector<Handle> components;
    destroyBatch(objects, components);
}

void World::flushDestroys() {
    // A flush called from a destroy step: what it would destroy joins the flush under way.
    if (flushing_) return;
    destroyBatch(pendingObjects_, pendingComponents_);
}

// Destroys in two phases. First every destroy step runs (OnDisable, OnDestroy; children before parents);
// those steps may destroy more, create objects and re-parent, so the phase loops until nothing new is
// doomed. Then, with no game code running, the doomed objects leave every list in one sweep each and are
// freed: the cost is linear in what goes, plus one pass over the lists it leaves.
void World::destroyBatch(std::vector<Handle>& objects, std::vector<Handle>& components) {
    if (objects.empty() && components.empty()) return;
    flushing_ = true;
    batchObjects_ = &objects;
    // Scratch lists kept between flushes (a flush never nests), so that a steady flush allocates nothing.
    std::vector<SceneObject*>& doomed = doomed_;
    std::vector<Component*>& doomedComponents = doomedComponents_;
    doomed.clear();
    doomedComponents.clear();
    for (;;) {
        if (!components.empty()) {
            // Copied out: each list keeps its own buffer for what the steps destroy next.
            std::vector<Handle>& batch = batch_;
            batch.assign(components.begin(), components.end());
            components.clear();
            for (Handle h : batch)
                if (Component* c = component(h); c && !c->destroyStepsDone_) {
                    runDestroySteps(*c);
                    doomedComponents.push_back(c);
                }
            continue;
        }
        if (!objects.empty()) {
            std::vector<Handle>& batch = batch_;
            batch.assign(objects.begin(), objects.end());
            objects.clear();
            for (Handle h : batch)
                if (SceneObject* o = object(h)) runDestroySteps(*o, doomed);
            continue;
        }
        if (!hierarchyChangedWhileFlushing_) break;
        // A step created a child under, or moved one below, an object whose steps already ran.
        hierarchyChangedWhileFlushing_ = false;
        for (size_t i = 0; i < doomed.size(); ++i)
            for (Transform* t : doomed[i]->transform_.children_)
                if (!t->gameObject().destroyStepsDone_) objects.push_back(t->gameObject().handle());
    }
    bury(doomed, doomedComponents);
    flushing_ = false;
    batchObjects_ = nullptr;
}

void World::runDestroySteps(SceneObject& o, std::vector<SceneObject*>& doomed) {
    if (o.destroyStepsDone_) return;
    o.destroyStepsDone_ = true;
    o.destroyPending_ = true;
    // Index loops: a step may add children and components (they are doomed with the object).
    for (size_t i = 0; i < o.transform_.children_.size(); ++i)
        runDestroySteps(o.transform_.children_[i]->gameObject(), doomed);
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->destroyStepsDone_) continue;
        c->destroyStepsDone_ = true;
        c->destroyPending_ = true;
        if (c->awoken_) c->OnDestroy();
    }
    doomed.push_back(&o);
}

void World::runDestroySteps(Component& c) {
    c.destroyStepsDone_ = true;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
}

// Subsystems forget the component, then every weak reference to it reads null.
void World::releaseComponent(Component& c) {
    for (auto& h : destroyHooks_)
        h(c);
    if ((c.steps_ & kStepTriggerStay2D) && component(c.handle()) == &c) --stayListeners_;
    c.releaseHandle();
    c.destroyPending_ = true;
    orderHasDead_ = true;
}

void World::bury(const std::vector<SceneObject*>& doomed, const std::vector<Component*>& doomedComponents) {
    // Components destroyed on their own leave their object's list; one sweep per object.
    std::vector<SceneObject*>& owners = sweepOwners_;
    owners.clear();
    size_t buriedComponents = 0;
    bool scheduled = false;
    for (Component* c : doomedComponents) {
        SceneObject* owner = c->owner_;
        if (owner->destroyStepsDone_) continue; // goes with its object below
        scheduled |= c->usedScheduler_;
        releaseComponent(*c);
        ++buriedComponents;
        if (!owner->sweepPending_) owners.push_back(owner);
        owner->sweepPending_ = true;
    }
    for (SceneObject* owner : owners) {
        owner->sweepPending_ = false;
        auto& list = owner->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [](auto& p) { return !p->handleTable(); }),
                   list.end());
    }
    std::vector<std::unique_ptr<SceneObject>>& graveyard = graveyard_;
    graveyard.clear();
    std::vector<SceneObject*>& parents = sweepParents_;
    parents.clear();
    bool rootsChanged = false;
    for (SceneObject* o : doomed) {
        for (auto& c : o->components_) {
            scheduled |= c->usedScheduler_;
            releaseComponent(*c);
        }
        buriedComponents += o->components_.size();
        o->releaseHandle();
        if (Transform* p = o->transform_.parent_) {
            SceneObject& parent = p->gameObject();
            if (!parent.destroyStepsDone_ && !parent.sweepPending_) {
                parents.push_back(&parent);
                parent.sweepPending_ = true;
            }
        } else {
            rootsChanged = true;
        }
        graveyard.push_back(std::move(objects_[o->slot_]));
        --liveObjects_;
    }
    // Surviving parents lose their dead children, in one sweep each.
    for (SceneObject* parent : parents) {
        parent->sweepPending_ = false;
        auto& kids = parent->transform_.children_;
        kids.erase(std::remove_if(kids.begin(), kids.end(),
                                  [](Transform* t) { return t->gameObject().destroyStepsDone_; }),
                   kids.end());
    }
    if (rootsChanged)
        roots_.erase(
            std::remove_if(roots_.begin(), roots_.end(), [](SceneObject* r) { return r->destroyStepsDone_; }),
            roots_.end());
    // The world's own lists keep holes until half of them are holes, so that destroying objects one
    // flush at a time stays linear too.
    deadObjects_ += graveyard.size();
    if (deadObjects_ > 64 && deadObjects_ * 2 > objects_.size()) {
        objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
        for (size_t i = 0; i < objects_.size(); ++i)
            objects_[i]->slot_ = i;
        deadObjects_ = 0;
    }
    deadComponents_ += buriedComponents;
    if (deadComponents_ > 64 && deadComponents_ * 2 > components_.size()) {
        components_.erase(std::remove_if(components_.begin(), components_.end(),
                                         [this](Handle h) { return !handles_.get(h); }),
                          components_.end());
        deadComponents_ = 0;
    }
    if (scheduled) scheduler_.dropOwnerless();
    prepareOrder();
    // The doomed only link to each other now; cut the links so freeing them costs nothing more.
    for (auto& o : graveyard) {
        o->transform_.parent_ = nullptr;
        o->transform_.children_.clear();
    }
    graveyard.clear();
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
    // A destroy step may create objects; they go too (a few rounds at most in practice).
    for (int round = 0; round < 16 && !roots_.empty(); ++round) {
        std::vector<SceneObject*> all = roots_;
        for (SceneObject* r : all)
            Destroy(r);
        flushDestroys();
    }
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
        if (o && !o->destroyPending() && o->activeInHierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

// Brings the execution order up to date: drops destroyed components (and started ones from the start
// list) and merges the ones added since the last pass into place. Never while a pass runs, so that a
// pass's indexes stay valid.
void World::prepareOrder() {
    if (passDepth_ > 0) return;
    auto alive = [this](Handle h) { return handles_.get(h) != nullptr; };
    const bool dead = orderHasDead_;
    if (dead) {
        for (PassOrder* list : {&order_, &fixedUpdates_, &updates_, &lateUpdates_})
            list->retain(alive);
        orderHasDead_ = false;
    }
    if (startsRan_ || dead) {
        unstarted_.retain([this](Handle h) {
            const Component* c = component(h);
            return c && !c->started_;
        });
        startsRan_ = false;
    }
    for (PassOrder* list : {&order_, &unstarted_, &fixedUpdates_, &updates_, &lateUpdates_})
        list->merge();
}

struct World::PassScope {
    explicit PassScope(World& w) : world(w) {
        world.prepareOrder();
        ++world.passDepth_;
    }
    ~PassScope() { --world.passDepth_; }
    World& world;
};

// One pass over the components in execution order. Only those present when it begins take part; each is
// looked up again by handle as its turn comes, so a step may destroy or add anything.
template <class Step> void World::runPass(Pass pass, PassOrder& list, Step step) {
    PassScope scope(*this);
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = component(list[i]);
        if (!c) continue;
        if (!c->started_ || c->destroyPending() || !c->isActiveAndEnabled()) continue;
        if (observer_) observer_(pass, *c);
        step(*c);
    }
}

// Start steps run for every component that is active and enabled but has not started.
void World::runStarts() {
    PassScope scope(*this);
    size_t n = unstarted_.size();
    startsRan_ = true;
    for (size_t i = 0; i < n; ++i) {
        Component* c = component(unstarted_[i]);
        if (!c || c->started_ || !c->awoken_ || c->destroyPending() || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        if (!(c->steps_ & kStepStart)) continue;
        if (observer_) observer_(Pass::Start, *c);
        c->Start();
    }
}

void World::runFixedUpdate() {
    runPass(Pass::FixedUpdate, fixedUpdates_, [](Component& c) { c.FixedUpdate(); });
}
void World::runUpdate() {
    runPass(Pass::Update, updates_, [](Component& c) { c.Update(); });
}
void World::runLateUpdate() {
    runPass(Pass::LateUpdate, lateUpdates_, [](Component& c) { c.LateUpdate(); });
}

void World::runApplicationQuit() {
    PassScope scope(*this);
    size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = component(order_[i]);
        if (!c || !c->awoken_) continue;
        if (observer_) observer_(Pass::ApplicationQuit, *c);
        c->OnApplicationQuit();
    }
}

} // namespace engine
