#pragma once
// Steps every animator and cinematic director once per frame, after the timed routines, so that animation
// events, state callbacks and timeline signals fire in a fixed place of the frame.
namespace engine {

class Engine;

class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

private:
    Engine& engine_;
};

} // namespace engine
