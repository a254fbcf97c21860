/*
 * Loads clips, controllers and timelines through one shared routine that remembers successes and
 * failures by path, and steps the registered directors and animators each frame. The loader is
 * given a callback into clip(), so parsing a controller fills the clip cache as well. While that
 * happens a depth counter keeps clip errors out of the log, because the controller collects and
 * reports them itself. The validate methods parse the named file afresh, past its cache entry, and
 * hand errors to the caller instead of logging them.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/AnimationAssetLoader.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/animation/Timeline.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Resources.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

// The three caches hold null for a path that failed. The failure lists are shared by all three
// kinds and keyed by path alone.
struct AnimationSystem::Impl {
    template <class T> struct Cache { std::unordered_map<std::string, std::shared_ptr<const T>> loaded; };
    Cache<AnimationClip> clips;
    Cache<AnimatorController> controllers;
    Cache<Timeline> timelines;
    std::unordered_map<std::string, std::vector<std::string>> failures;
    std::vector<Ref<Animator>> animators;
    std::vector<Ref<CinematicDirector>> directors;
    std::unique_ptr<AnimationAssetLoader> loader;
    int depth = 0; // nested clip loads of one controller
};

AnimationSystem::AnimationSystem(Engine& engine) : impl_(std::make_unique<Impl>()), engine_(engine) {
    impl_->loader = std::make_unique<AnimationAssetLoader>(
        engine.registry(), [this](const std::string& path, std::vector<std::string>& errors) {
            auto c = clip(path);
            // The stored errors are copied on a cache hit too, so a second controller naming the
            // same broken clip still reports why it failed.
            if (!c) errors.insert(errors.end(), impl_->failures[path].begin(), impl_->failures[path].end());
            return c;
        });
}

AnimationSystem::~AnimationSystem() = default;

namespace {

// Returns the cached asset or reads, parses and remembers it. Parse gets the path, the text and an
// error list, and returns null on failure.
template <class T, class Parse>
std::shared_ptr<const T> load(Engine& engine,
                              std::unordered_map<std::string, std::shared_ptr<const T>>& cache,
                              std::unordered_map<std::string, std::vector<std::string>>& failures,
                              const std::string& path, Parse parse, bool log) {
    // A hit may be a remembered failure: null is returned at once, with nothing parsed or logged
    // again.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::vector<std::string> errors;
    std::shared_ptr<const T> asset;
    if (auto text = engine.resources().readText(path))
        asset = parse(path, *text, errors);
    else
        errors.push_back(path + ": /: file not found");
    // Guarantees that a null asset has at least one error to show.
    if (!asset && errors.empty()) errors.push_back(path + ": /: could not be read");
    // A failure is kept too, so a broken file is reported once and not parsed again every frame.
    cache[path] = asset;
    if (!asset) {
        if (log)
            for (auto& e : errors)
                engine.log().error(e);
        failures[path] = std::move(errors);
    }
    return asset;
}

} // namespace

// Logs only at depth 0. A broken clip asked for directly is logged here; one reached through a
// controller is logged once, with the controller's errors.
std::shared_ptr<const AnimationClip> AnimationSystem::clip(const std::string& path) {
    auto* l = impl_->loader.get();
    return load<AnimationClip>(
        engine_, impl_->clips.loaded, impl_->failures, path,
        [l](const std::string& f, const std::string& t, std::vector<std::string>& e) {
            return l->parseClip(f, t, e);
        },
        impl_->depth == 0);
}

std::shared_ptr<const AnimatorController> AnimationSystem::controller(const std::string& path) {
    auto* l = impl_->loader.get();
    // The counter must be raised before parsing and lowered after it, or later direct clip loads
    // would fail without a log entry.
    ++impl_->depth; // the controller logs its clips' errors with its own
    auto c = load<AnimatorController>(
        engine_, impl_->controllers.loaded, impl_->failures, path,
        [l](const std::string& f, const std::string& t, std::vector<std::string>& e) {
            return l->parseController(f, t, e);
        },
        true);
    --impl_->depth;
    return c;
}

std::shared_ptr<const Timeline> AnimationSystem::timeline(const std::string& path) {
    auto* l = impl_->loader.get();
    return load<Timeline>(
        engine_, impl_->timelines.loaded, impl_->failures, path,
        [l](const std::string& f, const std::string& t, std::vector<std::string>& e) {
            return l->parseTimeline(f, t, e);
        },
        true);
}

const std::vector<std::string>& AnimationSystem::errors(const std::string& path) const {
    // Gives paths without a recorded failure something to refer to. A reference to a recorded list
    // is valid only until clearCache.
    static const std::vector<std::string> none;
    auto it = impl_->failures.find(path);
    return it == impl_->failures.end() ? none : it->second;
}

bool AnimationSystem::validateClip(const std::string& path, std::vector<std::string>& errors) {
    auto text = engine_.resources().readText(path);
    if (!text) {
        errors.push_back(path + ": /: file not found");
        return false;
    }
    return impl_->loader->parseClip(path, *text, errors) != nullptr;
}

bool AnimationSystem::validateController(const std::string& path, std::vector<std::string>& errors) {
    auto text = engine_.resources().readText(path);
    if (!text) {
        errors.push_back(path + ": /: file not found");
        return false;
    }
    // Broken clips then reach the caller through errors and are not logged as well.
    ++impl_->depth;
    bool ok = impl_->loader->parseController(path, *text, errors) != nullptr;
    --impl_->depth;
    return ok;
}

bool AnimationSystem::validateTimeline(const std::string& path, std::vector<std::string>& errors) {
    auto text = engine_.resources().readText(path);
    if (!text) {
        errors.push_back(path + ": /: file not found");
        return false;
    }
    return impl_->loader->parseTimeline(path, *text, errors) != nullptr;
}

// Failures are forgotten too, so a repaired file is read again on the next request. An animator
// that already tried its path does not ask again until its controller path changes or
// setController is called.
void AnimationSystem::clearCache() {
    impl_->clips.loaded.clear();
    impl_->controllers.loaded.clear();
    impl_->timelines.loaded.clear();
    impl_->failures.clear();
}

// Add each animator once: the list is not checked for duplicates, and a second entry would be
// stepped a second time in the frame.
void AnimationSystem::add(Animator* animator) {
    impl_->animators.emplace_back(animator);
}
void AnimationSystem::add(CinematicDirector* director) {
    impl_->directors.emplace_back(director);
}

// The list sizes are read again on every pass, so an animator created by a director or by another
// animator is still stepped in this frame. Each pass copies the raw pointer out first, because an
// addition may move the list's storage.
void AnimationSystem::step(float deltaTime, float unscaledDeltaTime) {
    // Index loops: a step may create animators and directors (they join at the end of the lists).
    auto& ds = impl_->directors;
    if (deltaTime > 0)
        for (size_t i = 0; i < ds.size(); ++i)
            if (CinematicDirector* d = ds[i].get(); d && d->isActiveAndEnabled()) d->advance(deltaTime);
    // Animators in unscaled time (pause panels, overlays) go on at a time scale of 0.
    auto& as = impl_->animators;
    for (size_t i = 0; i < as.size(); ++i) {
        Animator* a = as[i].get();
        if (!a || !a->isActiveAndEnabled()) continue;
        // With the game paused, deltaTime is 0 and unscaledDeltaTime may be 0.016: a Normal
        // animator is skipped below and an UnscaledTime one advances by 0.016.
        float dt = a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime;
        if (dt > 0) a->advance(dt);
    }
    // Destroyed ones leave the lists here, between frames of work.
    ds.erase(std::remove_if(ds.begin(), ds.end(), [](const Ref<CinematicDirector>& r) { return !r; }),
             ds.end());
    // Removal waits until both loops are done, since erasing during a loop would shift the entries
    // and make an index skip one.
    as.erase(std::remove_if(as.begin(), as.end(), [](const Ref<Animator>& r) { return !r; }), as.end());
}

} // namespace engine
