#pragma once
// Small value types shared by the audio classes and their callers: instance handles, playback states
// and stop modes.
#include <cstddef>
#include <cstdint>

namespace engine {

// Names one event instance. The generation makes a handle to a released (and possibly reused) slot
// read as stale, so every call on it is a safe no-op.
struct EventHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 never names a live instance
    bool valid() const { return generation != 0; }
    friend bool operator==(EventHandle a, EventHandle b) {
        return a.index == b.index && a.generation == b.generation;
    }
};

enum class PlaybackState { Playing, Stopping, Stopped };

enum class StopMode { AllowFadeOut, Immediate };

// Bytes of audio samples held in the process: rendered and decoded sources in memory (dropped ones not
// yet given back too), the stream rings, and the buffers of sources being rendered.
struct AudioMemory {
    size_t sources = 0;
    size_t rings = 0;
    size_t rendering = 0;
    size_t total() const { return sources + rings + rendering; }
};

} // namespace engine
