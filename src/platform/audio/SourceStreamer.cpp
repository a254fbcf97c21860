#include "platform/audio/SourceStreamer.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#ifndef _WIN32
#include <stdlib.h>
#include <unistd.h>
#endif

namespace engine {

namespace {
// Between passes: a ring a third of a second deep needs no more than a few passes a buffer. With no
// ring claimed the filler looks less often (a phone's battery), at the cost of a start up to that late.
constexpr auto kFillPeriod = std::chrono::milliseconds(3);
constexpr auto kIdlePeriod = std::chrono::milliseconds(20);
} // namespace

SourceStreamer::SourceStreamer(int rings, int ringFrames)
    : ringCount_(std::max(1, rings)), ringFrames_(std::max(1, ringFrames)),
      rings_(std::make_unique<Ring[]>(size_t(ringCount_))),
      pool_(size_t(ringCount_) * size_t(ringFrames_), 0) {}

SourceStreamer::~SourceStreamer() {
    stopFiller();
}

namespace {
// A file with no name: it is unlinked as soon as it is made, so it goes with the process however the
// process ends, and nothing stale is ever read back.
std::FILE* scratchFile(const std::string& folder) {
#ifndef _WIN32
    if (!folder.empty()) {
        std::string name = folder + "/.velun-stream-XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd >= 0) {
            unlink(name.c_str());
            if (std::FILE* f = fdopen(fd, "w+b")) return f;
            close(fd);
        }
    }
#else
    (void)folder;
#endif
    return std::tmpfile();
}
} // namespace

bool SourceStreamer::moveToFile(SourceBuffer& buffer, std::string& error, const std::string& folder) {
    std::unique_ptr<std::FILE, SourceBuffer::CloseFile> file(scratchFile(folder));
    if (!file) {
        error = std::string("cannot make a temporary file: ") + std::strerror(errno);
        return false;
    }
    const size_t n = buffer.samples.size();
    if (std::fwrite(buffer.samples.data(), sizeof(std::int16_t), n, file.get()) != n ||
        std::fflush(file.get()) != 0) {
        error = std::string("cannot write a temporary file: ") + std::strerror(errno);
        return false;
    }
    buffer.streamFrames = buffer.frames();
    buffer.stream = std::move(file);
    std::vector<std::int16_t>().swap(buffer.samples);
    return true;
}

void SourceStreamer::startFiller() {
    if (filler_.joinable()) return;
    {
        std::lock_guard lock(wakeMutex_);
        stop_ = false;
    }
    filler_ = std::thread([this] { run(); });
}

void SourceStreamer::stopFiller() {
    if (!filler_.joinable()) return;
    {
        std::lock_guard lock(wakeMutex_);
        stop_ = true;
    }
    wake_.notify_all();
    filler_.join();
}

void SourceStreamer::run() {
    std::unique_lock lock(wakeMutex_);
    while (!stop_) {
        lock.unlock();
        const bool busy = fillNow();
        lock.lock();
        wake_.wait_for(lock, busy ? kFillPeriod : kIdlePeriod, [this] { return stop_; });
    }
}

bool SourceStreamer::fillNow() {
    bool busy = false;
    for (int i = 0; i < ringCount_; ++i) {
        if (!beginFill(i)) continue;
        finishFill(i);
        busy = true;
    }
    return busy;
}

int SourceStreamer::claim(const SourceBuffer* source, bool loop) {
    // Only the audio thread claims, and the filler never touches a Free ring: the owner sets it up
    // undisturbed and hands it to the filler by arming it.
    for (int i = 0; i < ringCount_; ++i) {
        Ring& r = rings_[size_t(i)];
        if (r.state.load(std::memory_order_acquire) != State::Free) continue;
        r.source = source;
        r.loop = loop;
        r.written.store(0, std::memory_order_relaxed);
        r.consumed.store(0, std::memory_order_relaxed);
        r.state.store(State::Armed, std::memory_order_release);
        if (++inUse_ > peakInUse_.load(std::memory_order_relaxed))
            peakInUse_.store(inUse_, std::memory_order_relaxed);
        return i;
    }
    return -1;
}

void SourceStreamer::release(int ring) {
    Ring& r = rings_[size_t(ring)];
    State s = r.state.load(std::memory_order_acquire);
    for (;;) {
        // Armed: nobody reads into it, it is free at once. Filling: the filler frees it when done.
        const State next = s == State::Filling ? State::Cancelled : State::Free;
        if (s != State::Armed && s != State::Filling) return; // not claimed: nothing to give back
        if (r.state.compare_exchange_weak(s, next, std::memory_order_acq_rel)) break;
    }
    --inUse_;
}

bool SourceStreamer::primed(int ring) const {
    const Ring& r = rings_[size_t(ring)];
    std::int64_t want = ringFrames_;
    if (!r.loop && r.source) want = std::min<std::int64_t>(want, r.source->frames());
    return r.written.load(std::memory_order_acquire) >= want;
}

bool SourceStreamer::beginFill(int ring) {
    State armed = State::Armed;
    return rings_[size_t(ring)].state.compare_exchange_strong(armed, State::Filling,
                                                              std::memory_order_acq_rel);
}

void SourceStreamer::finishFill(int ring) {
    Ring& r = rings_[size_t(ring)];
    fill(r, pool_.data() + size_t(ring) * size_t(ringFrames_));
    State filling = State::Filling;
    if (!r.state.compare_exchange_strong(filling, State::Armed, std::memory_order_acq_rel))
        r.state.store(State::Free, std::memory_order_release); // released mid-read: now it is free
}

void SourceStreamer::fill(Ring& r, std::int16_t* out) {
    const SourceBuffer* src = r.source;
    if (!src || !src->streamed()) return;
    const std::int64_t len = src->frames();
    const std::int64_t consumed = r.consumed.load(std::memory_order_acquire);
    // A mixer that read past what was written (an underrun, or a layer skipped while silent) has moved
    // on: the ring refills from where it reads now.
    const std::int64_t from = std::max(r.written.load(std::memory_order_relaxed), consumed);
    std::int64_t to = consumed + ringFrames_;
    if (!r.loop) to = std::min(to, len);
    if (len <= 0 || from >= to) return;
    // Reads of a quarter ring at least, unless the source ends sooner: a few large reads a second per
    // ring instead of one per pass, and the ring stays three quarters full or more.
    if (to - from < ringFrames_ / 4 && (r.loop || to < len)) return;
    std::FILE* f = src->stream.get();
    for (std::int64_t s = from; s < to;) {
        const std::int64_t at = s % len, slot = s % ringFrames_;
        const std::int64_t n = std::min({to - s, len - at, std::int64_t(ringFrames_) - slot});
        size_t got = 0;
        if (std::fseek(f, long(at * std::int64_t(sizeof(std::int16_t))), SEEK_SET) == 0)
            got = std::fread(out + slot, sizeof(std::int16_t), size_t(n), f);
        // A failed read plays as silence rather than as whatever the ring held before.
        if (got < size_t(n)) std::fill(out + slot + got, out + slot + n, std::int16_t(0));
        s += n;
    }
    r.written.store(to, std::memory_order_release);
}

void SourceStreamer::waitIdle() const {
    for (int i = 0; i < ringCount_; ++i)
        while (state(i) == State::Filling || state(i) == State::Cancelled)
            std::this_thread::yield();
}

} // namespace engine
