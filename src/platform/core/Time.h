#pragma once
// Frame time, scaled and unscaled. Headless runs step exactly 1/30 s per frame; the window loop measures
// real time, clamps it, and paces frames to the target rate. A time scale of 0 stops scaled time.
namespace engine {

class Time {
public:
    static constexpr double kFixedFrame = 1.0 / 30.0;
    static constexpr double kFixedStep = 0.02;

    // Called once at the start of each frame with the unscaled time since the last frame.
    void beginFrame(double unscaledDelta);
    void markSceneLoaded() { sceneLoadTime_ = time_; }

    float deltaTime() const { return static_cast<float>(delta_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return unscaledTime_; }
    double timeSinceLevelLoad() const { return time_ - sceneLoadTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    long long frameCount() const { return frame_; }
    float fixedDeltaTime() const { return static_cast<float>(kFixedStep); }

    // Fixed steps due this frame (accumulated scaled time / 0.02 s), at most a few to avoid a spiral.
    int takeFixedSteps();

private:
    double delta_ = 0, unscaledDelta_ = 0;
    double time_ = 0, unscaledTime_ = 0, sceneLoadTime_ = 0;
    double fixedAccumulator_ = 0;
    float timeScale_ = 1;
    long long frame_ = 0;
};

} // namespace engine
