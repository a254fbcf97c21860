/*
 * Switches the running game from one scene to another. A request is first checked for a clash or
 * an unknown name, then either held in the single pending slot until applyPendingSwitch runs, or
 * carried out at once by LoadSceneNow. Both routes end in activate, which builds the new scene
 * before it removes the old one, so a scene with bad data leaves the current one in place.
 */
#include "platform/data/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <unordered_set>

namespace engine {

struct SceneManager::Pending {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    long long requestFrame = 0;
    bool async = false;
};

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

bool SceneManager::sceneExists(const std::string& name) const {
    return engine_.loader().sceneExists(name);
}

// While a request is pending, each further one is refused, even for the same scene; the first is
// never replaced. Only an unknown name counts as missing.
bool SceneManager::accept(const std::string& name) {
    if (pending_) {
        engine_.log().warn("scene load refused: " + name + " (loading " + pending_->name + ")");
        return false;
    }
    if (!sceneExists(name)) {
        ++missing_;
        lastMissing_ = name;
        engine_.log().error("scene missing: " + name);
        return false;
    }
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!accept(name)) return false;
    pending_ = std::make_unique<Pending>();
    pending_->name = name;
    pending_->op = std::make_shared<AsyncOperation>();
    pending_->requestFrame = engine_.time().frameCount();
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!accept(name)) {
        // The caller gets an operation already marked failed, never null.
        auto failed = std::make_shared<AsyncOperation>();
        failed->failed = true;
        return failed;
    }
    pending_ = std::make_unique<Pending>();
    pending_->name = name;
    pending_->op = std::make_shared<AsyncOperation>();
    pending_->requestFrame = engine_.time().frameCount();
    pending_->async = true;
    return pending_->op;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    if (!accept(name)) return false;
    Pending p;
    p.name = name;
    p.op = std::make_shared<AsyncOperation>();
    return activate(p);
}

void SceneManager::applyPendingSwitch() {
    if (!pending_) return;
    Pending& p = *pending_;
    if (p.async) {
        // Background loading takes a frame; then it waits for activation to be allowed.
        if (engine_.time().frameCount() <= p.requestFrame) return;
        p.op->progress = 0.9f;
        if (!p.op->allowSceneActivation) return;
    }
    // Emptying the slot first lets waking objects and listeners request the next scene; keep holds
    // the object p refers to.
    auto keep = std::move(pending_);
    activate(*keep);
}

bool SceneManager::activate(Pending& p) {
    LoadResult built = engine_.loader().buildScene(p.name);
    if (!built.ok) {
        ++dataErrors_;
        for (auto& e : built.errors)
            engine_.log().error(e);
        engine_.log().error("scene not loaded: " + p.name);
        p.op->failed = true;
        return false;
    }
    // The old scene goes (all but what survives loads), then the new one wakes up.
    World& world = engine_.world();
    // A set, not a scan per root: a big scene must unload in time linear in its size.
    std::unordered_set<const SceneObject*> fresh(built.roots.begin(), built.roots.end());
    // Gathered first, so that Destroy is not called while the world's roots are being walked.
    std::vector<SceneObject*> doomed;
    for (SceneObject* r : world.roots())
        if (!r->persistent() && !fresh.count(r)) doomed.push_back(r);
    for (SceneObject* r : doomed)
        world.Destroy(r);
    world.flushDestroys();
    engine_.time().markSceneLoaded();
    // Set before the new objects wake, so they already see the new scene's name.
    active_ = p.name;
    engine_.loader().activate(built);
    p.op->progress = 1.0f;
    p.op->isDone = true;
    for (auto& l : listeners_)
        l(active_);
    return true;
}

} // namespace engine
