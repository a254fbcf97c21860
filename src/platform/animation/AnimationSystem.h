#pragma once
// Steps every animator and cinematic director once per frame, after the timed routines, so that animation
// events, state callbacks and timeline signals fire in a fixed place of the frame. It also loads clips,
// controllers and timelines by resource path and keeps each parsed file for every user of it.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class AnimationClip;
class AnimatorController;
class Timeline;
class Animator;
class CinematicDirector;

class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Parsed once per path. Null when the file is missing or broken: its errors ("file: /json/path:
    // reason") are logged once and kept in errors(path).
    std::shared_ptr<const AnimationClip> clip(const std::string& path);
    std::shared_ptr<const AnimatorController> controller(const std::string& path);
    std::shared_ptr<const Timeline> timeline(const std::string& path);
    const std::vector<std::string>& errors(const std::string& path) const;

    // Checks a file without keeping it; appends its errors. For `velun --validate` and tests.
    bool validateClip(const std::string& path, std::vector<std::string>& errors);
    bool validateController(const std::string& path, std::vector<std::string>& errors);
    bool validateTimeline(const std::string& path, std::vector<std::string>& errors);
    // Forgets every parsed file (after an asset edit); live animators keep what they use.
    void clearCache();

    // Animators and directors join when their object is first created; they are stepped in that order,
    // directors first, so that a state a timeline plays starts in the same frame.
    void add(Animator* animator);
    void add(CinematicDirector* director);
    // One frame: scaled time for directors and most animators (nothing moves while it is 0), unscaled
    // time for animators whose update mode asks for it.
    void step(float deltaTime, float unscaledDeltaTime);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Engine& engine_;
};

} // namespace engine
