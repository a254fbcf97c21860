#pragma once
// Plays long sources from their temporary files: a fixed pool of ring buffers that the mixer claims, one
// per streamed layer, and a filler that keeps every claimed ring topped up from its file. The audio
// thread only claims, reads and releases rings, without locks: it never blocks, allocates or reads a file.
#include "platform/audio/AudioBankData.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class SourceStreamer {
public:
    // 96 rings cover every layer the story keeps alive at once (seven pieces of up to eight layers, with
    // room for a crossfade); 16384 frames is a third of a second ahead of the mix, thirty audio buffers,
    // so a filler that is late by many passes still never starves it. Together 3 MB.
    static constexpr int kDefaultRings = 96;
    static constexpr int kDefaultRingFrames = 16384;
    // Sources longer than this play from a file. The longest one-shot effect is 5 s and must start on
    // its sample; everything longer is a loop (music, ambience) that plays for minutes.
    static constexpr double kStreamAboveSeconds = 6.0;

    // Who owns a ring: the mixer takes a Free one (Armed); the filler marks it Filling while it reads
    // into it. A ring released while Filling turns Cancelled, and the filler frees it once its read is
    // over, so a new owner never gets a write meant for the old one.
    enum class State : std::uint8_t { Free, Armed, Filling, Cancelled };

    explicit SourceStreamer(int rings = kDefaultRings, int ringFrames = kDefaultRingFrames);
    ~SourceStreamer();
    SourceStreamer(const SourceStreamer&) = delete;
    SourceStreamer& operator=(const SourceStreamer&) = delete;

    // Writes a mono source's samples to an anonymous temporary file (it vanishes with the process) and
    // frees them from memory. On failure `error` says why and the buffer is left as it was. The file is
    // made in `folder` when one is given (the game's own data folder: a phone may offer no system
    // temporary folder, and on some desktops that folder lives in memory), else in the system's.
    static bool moveToFile(SourceBuffer& buffer, std::string& error, const std::string& folder = {});

    int rings() const { return ringCount_; }
    int ringFrames() const { return ringFrames_; }
    size_t bytes() const { return pool_.size() * sizeof(std::int16_t); }

    // A thread of its own tops up every claimed ring every few milliseconds, until stopped.
    void startFiller();
    void stopFiller();
    bool fillerRunning() const { return filler_.joinable(); }
    // One pass of the filler on the calling thread, when no filler thread runs (offline rendering).
    // True when some ring was claimed.
    bool fillNow();

    // Audio thread. A ring that streams `source` from its first frame, wrapping at its end when
    // `loop`; -1 when every ring is taken.
    int claim(const SourceBuffer* source, bool loop);
    void release(int ring);
    // Frames from stream position `from` (frames since the source started, never wrapped) that the
    // ring holds now.
    std::int64_t readable(int ring, std::int64_t from) const {
        return std::max<std::int64_t>(0, rings_[size_t(ring)].written.load(std::memory_order_acquire) - from);
    }
    // True once the ring holds its first full block, or the whole source when that is shorter.
    bool primed(int ring) const;
    // The ring's samples; stream position p sits at p % ringFrames().
    const std::int16_t* data(int ring) const { return pool_.data() + size_t(ring) * size_t(ringFrames_); }
    // The mixer has read up to stream position `pos`: the filler may write over what lies before it.
    void consumed(int ring, std::int64_t pos) {
        rings_[size_t(ring)].consumed.store(pos, std::memory_order_release);
    }
    void countUnderrun(std::int64_t frames) {
        underruns_.fetch_add(1, std::memory_order_relaxed);
        underrunFrames_.fetch_add(std::uint64_t(frames), std::memory_order_relaxed);
    }
    void countNoRing() { noRing_.fetch_add(1, std::memory_order_relaxed); }

    // The filler's two steps, apart so that a test can release a ring half way through a read:
    // beginFill takes an Armed ring (false for any other), finishFill reads into it and hands it back,
    // or frees it when it was released meanwhile.
    bool beginFill(int ring);
    void finishFill(int ring);
    State state(int ring) const { return rings_[size_t(ring)].state.load(std::memory_order_acquire); }
    // Main thread, with the mixer stopped and every ring released: waits until the filler has let go
    // of every file (before the sources it reads are destroyed).
    void waitIdle() const;

    // Reads that found the filler behind (and the silent frames they played), layers that found no
    // free ring, and the most rings claimed at once.
    std::uint64_t underruns() const { return underruns_.load(); }
    std::uint64_t underrunFrames() const { return underrunFrames_.load(); }
    std::uint64_t layersWithoutRing() const { return noRing_.load(); }
    int peakRingsInUse() const { return peakInUse_.load(); }

private:
    struct Ring {
        std::atomic<State> state{State::Free};
        std::atomic<std::int64_t> written{0};  // the filler has written up to here
        std::atomic<std::int64_t> consumed{0}; // the mixer has read up to here
        const SourceBuffer* source = nullptr;  // set by the owner while the ring is Free
        bool loop = false;
    };
    void fill(Ring& r, std::int16_t* out);
    void run();

    int ringCount_, ringFrames_;
    std::unique_ptr<Ring[]> rings_;
    std::vector<std::int16_t> pool_;
    int inUse_ = 0; // audio thread
    std::atomic<int> peakInUse_{0};
    std::atomic<std::uint64_t> underruns_{0}, underrunFrames_{0}, noRing_{0};
    std::thread filler_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool stop_ = false;
};

} // namespace engine
