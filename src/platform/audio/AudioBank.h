#pragma once
// A loaded audio bank: the events by path with their parameters and layers, and the sources the layers
// play. Loading is all or nothing; synthesised sources are rendered when an event first needs them.
#include "platform/audio/AudioBankData.h"
#include "platform/audio/AudioTypes.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class Resources;

class AudioBank {
public:
    ~AudioBank();

    // Null with `error` set to "file: /json/path: reason" when anything in the file is wrong.
    static std::unique_ptr<AudioBank> load(const std::string& file, std::string& error);
    // The bank of the game's assets: sound files are resource paths from the bank's folder, held inside
    // the assets folder like every other resource.
    static std::unique_ptr<AudioBank> load(const Resources& resources, const std::string& resourcePath,
                                           std::string& error);
    // Same rules for text already in memory; sound files are looked up inside `baseDir`.
    static std::unique_ptr<AudioBank> parse(std::string_view text, const std::string& file,
                                            const std::string& baseDir, std::string& error);
    static std::unique_ptr<AudioBank> parse(std::string_view text, const std::string& file,
                                            const Resources& sandbox, const std::string& folder,
                                            std::string& error);

    const std::vector<EventDesc>& events() const { return events_; }
    int findEvent(std::string_view path) const; // -1 when unknown
    size_t sourceCount() const { return sources_.size(); }
    const SourceDesc& sourceDesc(int i) const { return sources_[size_t(i)]; }
    // Null until prepared. The buffer never moves once made, so the mixer may read it from its thread.
    const SourceBuffer* source(int i) const { return ready_[size_t(i)].load(std::memory_order_acquire); }
    // True once every source of the event is rendered (any thread).
    bool eventReady(int eventIndex) const;
    // The length of a source in frames, known from its recipe before it is rendered (any thread).
    std::int64_t sourceFrames(int i) const;

    // Renders the sources of one event, or of all events; main thread only. With the worker running,
    // prepareEvent only queues them for it and returns at once.
    void prepareEvent(int eventIndex);
    void prepareAll();
    size_t memoryBytes() const;

    // Main thread: drops a synthesised source that no voice plays (it is rendered again when an event
    // next needs it). Its memory goes back in collect(), once every mix that could have read it is over:
    // `mixesDone` is the mixer's count of finished mixes.
    void evict(int i, std::uint64_t mixesDone);
    void collect(std::uint64_t mixesDone);
    // Main thread: the bytes held once `eventIndex` is rendered too, counting every source already
    // handed to the worker.
    size_t bytesToPrepare(int eventIndex) const;
    // Bytes of rendered samples a voice may use now; the most ever held (dropped ones not yet given back
    // count too).
    size_t residentBytes() const { return resident_.load(); }
    size_t peakBytes() const { return peak_.load(); }
    // Every byte of audio samples: sources, the stream rings (`setRingBytes`) and the working buffers
    // of renders under way; the most held at once, split as it was at that moment.
    void setRingBytes(size_t bytes);
    AudioMemory peakMemory() const;

    // From now on a synthesised source longer than `frames` (0: none) is written, once rendered, to a
    // temporary file and played from there; it is never dropped or rendered again. A source whose file
    // fails stays in memory; takeStreamError() gives the first failure, once.
    void streamAbove(std::int64_t frames) { streamAbove_.store(frames); }
    // Where those files are made (empty: the system's temporary folder).
    void setStreamFolder(const std::string& folder);
    bool willStream(int i) const;
    std::string takeStreamError();

    // From now on sources are rendered on a thread of the bank's own, so that the frame never waits for
    // synthesis (a device plays what is ready; the mixer holds a voice until all its layers are).
    void startWorker();
    // Sources rendered on the calling thread rather than the worker, since the bank was made.
    int rendersOffWorker() const { return rendersOffWorker_.load(); }

private:
    AudioBank() = default;
    void sizeBuffers(size_t n);
    void prepareSource(int i, bool onWorker);
    void work();

    friend class AudioBankReader;
    std::vector<EventDesc> events_;
    std::vector<SourceDesc> sources_;
    std::vector<std::unique_ptr<SourceBuffer>> buffers_; // written once per source, before it is published
    std::unique_ptr<std::atomic<const SourceBuffer*>[]> ready_;
    std::vector<bool> queued_; // main thread: handed to the worker already
    std::atomic<int> rendersOffWorker_{0};
    mutable std::mutex workMutex_;
    std::condition_variable workWake_;
    std::deque<int> work_;
    bool stopWork_ = false;
    std::thread worker_;
    std::map<std::string, int, std::less<>> byPath_;
    struct Retired {
        std::unique_ptr<SourceBuffer> buffer;
        std::uint64_t freeAfter = 0; // mixes done when it was dropped
    };
    std::vector<Retired> retired_; // main thread
    std::atomic<size_t> resident_{0}, retiredBytes_{0}, peak_{0};
    std::atomic<std::int64_t> streamAbove_{0};
    mutable std::mutex memoryMutex_; // the peak and its split change together
    size_t ringBytes_ = 0, renderingBytes_ = 0;
    AudioMemory peakMemory_;
    std::string streamError_;
    std::string streamFolder_; // under memoryMutex_
    bool streamErrorTaken_ = false;
    void held(size_t bytes) { account(std::ptrdiff_t(bytes), 0); }
    void account(std::ptrdiff_t sources, std::ptrdiff_t rendering);
};

} // namespace engine
