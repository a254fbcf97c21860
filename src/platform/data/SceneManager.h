#pragma once
// Scenes by exact name ("1. OpenScene" and "RotationPuzzle1.1" are names too). A switch happens at the end
// of a frame; only one load may be under way at a time.
#include "platform/data/AsyncOperation.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Loads a scene at the end of this frame. False (with a log line) when the name does not exist or
    // another load is under way.
    bool LoadScene(const std::string& name);
    // Loads in the background; the new scene becomes active at the end of a later frame, once
    // allowSceneActivation is true. Returns an operation marked failed on refusal.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Loads at once, outside a frame (the first scene of a run).
    bool LoadSceneNow(const std::string& name);
    bool loading() const { return pending_ != nullptr; }
    bool sceneExists(const std::string& name) const;
    const std::string& activeSceneName() const { return active_; }
    // How many loads named a scene that does not exist.
    int missingScenes() const { return missing_; }
    const std::string& lastMissingScene() const { return lastMissing_; }
    int dataErrors() const { return dataErrors_; }

    // Called when a scene has become active (after its creation steps).
    void onSceneActivated(std::function<void(const std::string&)> listener) {
        listeners_.push_back(std::move(listener));
    }
    // Engine frame step 9.
    void applyPendingSwitch();

private:
    struct Pending;
    bool accept(const std::string& name);
    bool activate(Pending& p);

    Engine& engine_;
    std::unique_ptr<Pending> pending_;
    std::string active_;
    int missing_ = 0;
    std::string lastMissing_;
    int dataErrors_ = 0;
    std::vector<std::function<void(const std::string&)>> listeners_;
};

} // namespace engine
