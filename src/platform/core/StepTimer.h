#pragma once
// Times each system of the frame (input, scripts, physics, animation, render, audio...): the last frame's
// share of each for the debug overlay, and the longest frame of the run with the system that took most
// of it, for the line a headless run ends with.
#include <array>
#include <cstdint>
#include <functional>

namespace engine {

class StepTimer {
public:
    enum class System {
        Input,
        FixedUpdate,
        Physics,
        Start,
        Update,
        Routines,
        Animation,
        LateUpdate,
        Camera,
        Render,
        Audio,
        EndOfFrame,
        Destroy,
        SceneSwitch,
    };
    static constexpr int kSystems = static_cast<int>(System::SceneSwitch) + 1;
    static const char* name(System s);

    // Nanoseconds from any fixed origin; the steady clock unless a test puts its own.
    using Clock = std::function<std::uint64_t()>;
    StepTimer();
    void setClock(Clock clock) { clock_ = std::move(clock); }

    void beginFrame();
    // The time since the last mark (or the frame's start) goes to `s`; a system may be marked several
    // times a frame (the fixed steps), its shares add up.
    void mark(System s);
    void endFrame();

    // The last finished frame.
    double lastMs(System s) const { return toMs(last_[index(s)]); }
    double lastFrameMs() const { return toMs(lastTotal_); }
    // The longest frame since the start, and the system that took most of it.
    double longestFrameMs() const { return toMs(longestTotal_); }
    System longestFrameSystem() const { return longestSystem_; }
    double longestFrameSystemMs() const { return toMs(longestSystemNs_); }
    // The longest share a system took of any one frame.
    double longestMs(System s) const { return toMs(longest_[index(s)]); }

private:
    static size_t index(System s) { return static_cast<size_t>(s); }
    static double toMs(std::uint64_t ns) { return static_cast<double>(ns) / 1e6; }

    Clock clock_;
    std::uint64_t frameStart_ = 0, lastMark_ = 0;
    std::array<std::uint64_t, kSystems> current_{}, last_{}, longest_{};
    std::uint64_t lastTotal_ = 0, longestTotal_ = 0, longestSystemNs_ = 0;
    System longestSystem_ = System::Input;
};

} // namespace engine
