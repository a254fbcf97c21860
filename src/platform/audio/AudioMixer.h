#pragma once
// Mixes the playing event instances into interleaved stereo floats. The main thread writes per-voice
// controls (start, stop, layer gains) into a staging area and publishes them under a short lock; the
// audio thread copies them at the start of each buffer and ramps every gain across the buffer so that
// changes never click. All layers of a voice share one timeline, so they start on the same sample.
#include "platform/audio/AudioBankData.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace engine {

class AudioBank;
class SourceStreamer;

class AudioMixer {
public:
    static constexpr int kMaxVoices = 128;
    enum class Stop : std::uint8_t { None, FadeOut, Immediate };

    struct VoiceControl {
        std::uint32_t serial = 0; // a new serial restarts the voice from the beginning
        int event = -1;
        bool play = false;
        bool once = false; // a looping event played as a one-shot plays its layers once
        Stop stop = Stop::None;
        float fadeSeconds = 0;
        float gainL[kMaxLayers] = {};
        float gainR[kMaxLayers] = {};
    };

    AudioMixer();
    ~AudioMixer();

    // Main thread, with the audio thread kept out (no device, or the device locked). Silences everything.
    void setBank(const AudioBank* bank);
    // Main thread, with no device open: voices only keep time (the silent output), so they need the
    // lengths of their sources, never their samples, and nothing is rendered for them.
    void setLengthsOnly(bool on);
    // Main thread, with the audio thread kept out: where streamed sources are read from (null: they
    // play silent).
    void setStreamer(SourceStreamer* streamer);

    // Main thread: the controls to publish next, and the serial each voice last finished (as of the
    // last publish or offline mix).
    VoiceControl& control(int slot) { return staging_[size_t(slot)]; }
    std::uint32_t finishedSerial(int slot) const { return reportMain_[size_t(slot)]; }
    void publish();

    // Audio thread (or the main thread for offline rendering): `frames` stereo frames into `out`.
    void mix(float* out, int frames);
    // Silent output: moves every voice on by `frames` without computing samples.
    void advance(int frames);

    // Any thread: the whole mix fades to silence over `frames` and stays silent (the device is closing).
    void fadeOutMaster(int frames) { masterFadeRequest_.store(frames > 0 ? frames : 1); }

    // The master ceiling: nothing leaves the mixer above it (a little under -1 dBFS).
    static constexpr float kCeiling = 0.87f;

    // Voices the mixer is playing (audio side); for tests and benchmarks.
    int activeVoices() const;
    // Mixes finished so far (any thread): a source dropped after this count read n is read by no mix
    // once the count passes n.
    std::uint64_t mixesDone() const { return mixesDone_.load(std::memory_order_acquire); }

private:
    struct Voice {
        std::uint32_t serial = 0;
        std::uint32_t finished = 0;
        bool active = false;
        bool loop = false;
        bool stopping = false;
        // Its sources are still being rendered, or its stream rings filled: it starts once all are.
        bool waiting = false;
        bool claimed = false; // its streamed layers have their rings
        int eventIndex = -1;
        const EventDesc* event = nullptr;
        std::int64_t pos = 0;
        std::int64_t length = 0; // frames until the last layer ends (one pass)
        float fadeFrom = 1;
        std::int64_t fadeInTotal = 1, fadeInDone = 1; // the start ramp from silence
        std::int64_t fadeTotal = 1, fadeLeft = 0;
        float curL[kMaxLayers] = {};
        float curR[kMaxLayers] = {};
        int ring[kMaxLayers] = {-1, -1, -1, -1, -1, -1, -1, -1}; // per streamed layer; -1: none
    };
    static_assert(kMaxLayers == 8, "Voice::ring starts with one -1 per layer");

    void pull();
    void push();
    void run(float* out, int frames);
    void measure(Voice& v);
    bool hasStreamedLayer(const Voice& v) const;
    void claimRings(Voice& v);
    bool ringsPrimed(const Voice& v) const;
    void releaseRings(Voice& v);
    // The voice is over: it reports its serial and gives its rings back.
    void finish(Voice& v);
    void mixVoice(Voice& v, const VoiceControl& c, float* out, int frames);
    void limit(float* out, int frames);

    static constexpr int kChunk = 256;
    mutable std::mutex mutex_;
    const AudioBank* bank_ = nullptr;
    SourceStreamer* streamer_ = nullptr;
    bool lengthsOnly_ = false;
    std::array<VoiceControl, kMaxVoices> staging_{}, shared_{}, local_{};
    std::array<std::uint32_t, kMaxVoices> reportShared_{}, reportMain_{};
    std::array<Voice, kMaxVoices> voices_{};
    std::array<float, kChunk> fadeBuf_{};
    float limiterGain_ = 1;
    std::atomic<int> masterFadeRequest_{0};
    std::atomic<std::uint64_t> mixesDone_{0};
    std::int64_t masterFadeTotal_ = 0, masterFadeLeft_ = -1; // -1: not fading
};

} // namespace engine
