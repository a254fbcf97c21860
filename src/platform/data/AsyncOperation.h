#pragma once
// The progress of an asynchronous scene load: progress stops at 0.9 while activation is held back, and
// isDone turns true once the new scene is active.
namespace engine {

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    bool allowSceneActivation = true;
    // The scene could not be loaded (missing or broken); the current scene keeps running.
    bool failed = false;
};

} // namespace engine
