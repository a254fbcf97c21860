/*
 * Plays bank events on behalf of the main thread: an EventHandle names a slot in instances_, and
 * the same slot number names a voice control in the mixer. Calls such as start(), stop() and
 * setParameter() leave their result in the instance or that control; update() or render() then
 * works out the gains, publishes the controls and reads back which starts have finished. What
 * moves the mix on depends on output_: the device's thread, update() on the silent output, or
 * render() offline. Events can be created only once a bank is installed.
 */
#include "platform/audio/AudioEngine.h"

#include "platform/audio/AudioBank.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SourceStreamer.h"
#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Called by the device with the mixer that openDevice() handed over as `user`, so the mixer must
// outlive the open device; the destructor closes the device before the members go.
void pullFromMixer(void* user, float* out, int frames) {
    static_cast<AudioMixer*>(user)->mix(out, frames);
}

} // namespace

// There is one instance slot per mixer voice, so a slot number indexes both sides. The vector is
// not resized afterwards, which keeps the pointers from find() valid.
AudioEngine::AudioEngine(Log& log)
    : log_(log), mixer_(std::make_unique<AudioMixer>()), device_(std::make_unique<AudioDevice>()),
      instances_(AudioMixer::kMaxVoices) {}

AudioEngine::~AudioEngine() {
    // The device thread reads the mixer and the bank: it stops first, after the mix has faded to
    // silence, so quitting never cuts a wave in the middle.
    if (output_ == Output::Device) {
        constexpr int kQuitFadeFrames = kAudioRate / 20;
        mixer_->fadeOutMaster(kQuitFadeFrames);
        // Waits out the fade, then two blocks of 512 frames and 5 ms of slack. At a rate of 48000,
        // for example, that is 50 + 21 + 5 = 76 ms; closing earlier could cut the fade short.
        SDL_Delay(Uint32(1000 * kQuitFadeFrames / kAudioRate + 2 * 1000 * 512 / kAudioRate + 5));
    }
    device_->close();
    // The filler reads the bank's files: it stops before the bank goes.
    if (streamer_) streamer_->stopFiller();
}

bool AudioEngine::loadBank(const std::string& file) {
    std::string error;
    auto bank = AudioBank::load(file, error);
    return installBank(std::move(bank), file, error);
}

bool AudioEngine::loadBank(const Resources& resources, const std::string& resourcePath) {
    std::string error;
    auto bank = AudioBank::load(resources, resourcePath, error);
    return installBank(std::move(bank), resourcePath, error);
}

bool AudioEngine::loadBankFromText(std::string_view json, const std::string& name) {
    std::string error;
    auto bank = AudioBank::parse(json, name, "", error);
    return installBank(std::move(bank), name, error);
}

// Every loader ends here. A null bank changes nothing but lastError_. Otherwise the order matters:
// the mixer moves to the new bank under the device lock, stream reads end, the instances are
// freed, and only then does the assignment to bank_ destroy the old bank.
bool AudioEngine::installBank(std::unique_ptr<AudioBank> bank, const std::string& name,
                              const std::string& error) {
    if (!bank) {
        lastError_ = error;
        log_.error("audio: " + error);
        return false;
    }
    lastError_.clear();
    device_->lock();
    mixer_->setBank(bank.get());
    device_->unlock();
    // Every ring is released now; a read under way on a file of the old bank ends before it goes.
    if (streamer_) streamer_->waitIdle();
    // Instances hold event indices into the old bank, which mean nothing in the new one. free()
    // also raises each generation, so handles from before the load turn stale.
    for (int s = 0; s < int(instances_.size()); ++s)
        if (instances_[size_t(s)].used) free(s);
    bank_ = std::move(bank);
    // The stream settings are in place before the worker starts. The tables below are sized afresh
    // because they are indexed by the source numbers of the current bank.
    connectStreaming();
    lastUse_.assign(bank_->sourceCount(), 0);
    playing_.assign(bank_->sourceCount(), 0);
    spare_.clear();
    spare_.reserve(bank_->sourceCount());
    if (offThread_) bank_->startWorker();
    log_.info("audio: loaded bank " + name + " (" + std::to_string(bank_->events().size()) + " events)");
    return true;
}

void AudioEngine::prepareAll() {
    if (bank_) bank_->prepareAll();
}

void AudioEngine::prepareEvent(std::string_view path) {
    const int event = bank_ ? bank_->findEvent(path) : -1;
    if (event >= 0) bank_->prepareEvent(event);
}

// The flag outlives the bank: installBank() reads it to start a worker for each bank loaded later,
// so this may be called before or after loading.
void AudioEngine::renderOffThread() {
    offThread_ = true;
    if (bank_) bank_->startWorker();
}

void AudioEngine::streamLongSources(bool fillerThread, int rings, int ringFrames) {
    if (streamer_) return;
    streamer_ =
        std::make_unique<SourceStreamer>(rings > 0 ? rings : SourceStreamer::kDefaultRings,
                                         ringFrames > 0 ? ringFrames : SourceStreamer::kDefaultRingFrames);
    if (fillerThread) streamer_->startFiller();
    // The device's thread may be mixing already, so the mixer gets its pool under the device lock.
    device_->lock();
    mixer_->setStreamer(streamer_.get());
    device_->unlock();
    connectStreaming();
}

// Needs both a bank and a pool, which may arrive in either order. installBank() and
// streamLongSources() each call it, and whichever comes second makes the connection.
void AudioEngine::connectStreaming() {
    if (!bank_ || !streamer_) return;
    bank_->streamAbove(std::llround(SourceStreamer::kStreamAboveSeconds * kAudioRate));
    bank_->setRingBytes(streamer_->bytes());
    bank_->setStreamFolder(streamFolder_);
}

void AudioEngine::setStreamFolder(std::string folder) {
    streamFolder_ = std::move(folder);
    if (bank_) bank_->setStreamFolder(streamFolder_);
}

// Does nothing while the filler thread runs, so the rings are not filled from two threads.
void AudioEngine::fillStreams() {
    if (streamer_ && !streamer_->fillerRunning()) streamer_->fillNow();
}

int AudioEngine::mainThreadSyntheses() const {
    return bank_ ? bank_->rendersOffWorker() : 0;
}

bool AudioEngine::openDevice() {
    std::string reason;
    if (device_->open(&pullFromMixer, mixer_.get(), reason)) {
        // SDL's dummy driver plays nothing and runs on the wall clock; the silent output follows the
        // game clock instead, which keeps headless runs repeatable.
        if (device_->driver() != "dummy") {
            output_ = Output::Device;
            // A device plays on its own clock, so synthesis moves off the frame: a voice waits for its
            // sources instead of the game waiting for them. Long pieces then live in files and stream.
            streamLongSources(true);
            // The worker starts before leaveSilentOutput() asks for the live instances' sources,
            // so these are queued for it rather than synthesised on this frame.
            renderOffThread();
            leaveSilentOutput();
            log_.info("audio: output device opened (" + device_->driver() + ")");
            return true;
        }
        device_->close();
    }
    useSilentOutput();
    log_.info("audio: no output device, using silent output");
    return false;
}

void AudioEngine::want(int event, bool starting) {
    // The silent output only keeps time: it needs no samples. An instance made ahead of its start is
    // rendered ahead only while that fits in the budget; otherwise its start asks for it.
    if (output_ != Output::Silent && (starting || bank_->bytesToPrepare(event) <= sourceBudget_))
        bank_->prepareEvent(event);
    // A counter, not a time: it rises by one per create or start, and every layer's source of the
    // event gets the same stamp. keepWithinBudget() drops the lowest stamps first.
    ++useClock_;
    for (const LayerDesc& l : bank_->events()[size_t(event)].layers)
        lastUse_[size_t(l.source)] = useClock_;
}

void AudioEngine::leaveSilentOutput() {
    mixer_->setLengthsOnly(false);
    if (!bank_) return;
    for (const Instance& inst : instances_)
        if (inst.used) bank_->prepareEvent(inst.event);
}

// The device closes first, so no callback is mixing when the mixer turns to lengths only. The
// carried fraction of a frame is dropped, and silent time starts from a whole frame.
void AudioEngine::useSilentOutput() {
    device_->close();
    output_ = Output::Silent;
    mixer_->setLengthsOnly(true);
    silentCarry_ = 0;
}

// Resolves a handle, or gives null when its slot is free, released or taken by a later instance,
// which the generation tells apart. Public calls go through here, so a stale handle is harmless to
// the slot's new owner.
AudioEngine::Instance* AudioEngine::find(EventHandle h) {
    if (!h.valid() || h.index >= instances_.size()) return nullptr;
    Instance& inst = instances_[h.index];
    if (!inst.used || inst.released || inst.generation != h.generation) return nullptr;
    return &inst;
}

const AudioEngine::Instance* AudioEngine::find(EventHandle h) const {
    return const_cast<AudioEngine*>(this)->find(h);
}

bool AudioEngine::isValid(EventHandle h) const {
    return find(h) != nullptr;
}

EventHandle AudioEngine::create(std::string_view path) {
    if (path.empty()) {
        log_.warn("audio: empty event path");
        return {};
    }
    const int event = bank_ ? bank_->findEvent(path) : -1;
    if (event < 0) {
        log_.warn("audio: unknown event " + quoted(path));
        return {};
    }
    // Takes the lowest free slot. A released instance keeps its slot until its sound has ended, so
    // many fading sounds can use up the slots.
    int slot = -1;
    for (int s = 0; s < int(instances_.size()); ++s) {
        if (!instances_[size_t(s)].used) {
            slot = s;
            break;
        }
    }
    if (slot < 0) {
        log_.warn("audio: too many event instances, " + quoted(path) + " not created");
        return {};
    }
    want(event, false);
    const EventDesc& ev = bank_->events()[size_t(event)];
    Instance& inst = instances_[size_t(slot)];
    inst.used = true;
    inst.released = false;
    inst.once = false;
    inst.event = event;
    inst.state = PlaybackState::Stopped;
    // An instance that is never placed sounds from where the listener stood at its creation. It
    // does not follow the listener afterwards.
    inst.position = listener_;
    inst.target.resize(ev.parameters.size());
    inst.effective.resize(ev.parameters.size());
    for (size_t i = 0; i < ev.parameters.size(); ++i)
        inst.target[i] = inst.effective[i] = ev.parameters[i].initial;
    AudioMixer::VoiceControl& c = mixer_->control(slot);
    c.play = false;
    c.stop = AudioMixer::Stop::None;
    c.event = event;
    return {std::uint32_t(slot), inst.generation};
}

void AudioEngine::start(EventHandle h) {
    Instance* inst = find(h);
    if (!inst) return;
    // Each start gets its own serial, and syncReports() compares it with the one the mixer reports
    // finished. The end of an earlier start in this slot therefore cannot stop the new one. On
    // wrap-around the counter skips 0, the serial of an instance not yet started.
    inst->serial = nextSerial_++;
    if (nextSerial_ == 0) nextSerial_ = 1;
    inst->state = PlaybackState::Playing;
    want(inst->event, true); // its sources may have gone past the budget since it was made
    // A fresh start plays from the values set so far rather than gliding from the old ones.
    inst->effective = inst->target;
    AudioMixer::VoiceControl& c = mixer_->control(int(h.index));
    c.serial = inst->serial;
    c.event = inst->event;
    c.play = true;
    c.once = inst->once;
    c.stop = AudioMixer::Stop::None;
    // Gains are worked out now, after the parameters jumped to their targets, so the voice does
    // not begin with gains left from earlier use of the slot.
    refreshControl(int(h.index));
}

// An immediate stop, or any stop of an event without a fade, marks the instance Stopped at once. A
// fade leaves it Stopping until syncReports() sees it finish. Asking for a second fade changes
// nothing, while an immediate stop still cuts a running fade short.
void AudioEngine::stop(EventHandle h, StopMode mode) {
    Instance* inst = find(h);
    if (!inst || inst->state == PlaybackState::Stopped) return;
    AudioMixer::VoiceControl& c = mixer_->control(int(h.index));
    const float fade = bank_->events()[size_t(inst->event)].fadeOut;
    if (mode == StopMode::Immediate || fade <= 0) {
        c.stop = AudioMixer::Stop::Immediate;
        inst->state = PlaybackState::Stopped;
    } else if (inst->state == PlaybackState::Playing) {
        c.stop = AudioMixer::Stop::FadeOut;
        c.fadeSeconds = fade;
        inst->state = PlaybackState::Stopping;
    }
}

// A stopped instance gives up its slot here; one still sounding keeps it until syncReports() finds
// it finished. As find() refuses released instances, a looping event has to be stopped before its
// release: the handle cannot reach it later.
void AudioEngine::release(EventHandle h) {
    Instance* inst = find(h);
    if (!inst) return;
    if (inst->state == PlaybackState::Stopped)
        free(int(h.index));
    else
        inst->released = true;
}

void AudioEngine::free(int slot) {
    Instance& inst = instances_[size_t(slot)];
    inst.used = false;
    inst.released = false;
    inst.state = PlaybackState::Stopped;
    // Raising the generation is what makes old handles to this slot stale. Wrap-around goes to 1,
    // so generation 0 is never handed out.
    if (++inst.generation == 0) inst.generation = 1;
    AudioMixer::VoiceControl& c = mixer_->control(slot);
    c.play = false;
    // A stop already asked for stays as it is; without one, the voice is told to stop at once.
    if (c.stop == AudioMixer::Stop::None) c.stop = AudioMixer::Stop::Immediate;
}

int AudioEngine::parameterIndex(const Instance& inst, std::string_view name) const {
    const EventDesc& ev = bank_->events()[size_t(inst.event)];
    int i = ev.findParameter(name);
    if (i < 0) log_.warn("audio: event " + quoted(ev.path) + " has no parameter " + quoted(name));
    return i;
}

bool AudioEngine::setParameter(EventHandle h, std::string_view name, float value) {
    Instance* inst = find(h);
    if (!inst) return false;
    int i = parameterIndex(*inst, name);
    if (i < 0) return false;
    const ParameterDesc& p = bank_->events()[size_t(inst->event)].parameters[size_t(i)];
    // A NaN or infinity is refused and the old target stays. Finite values are clamped instead:
    // 1.5 in a range of 0 to 1 is stored as 1, and the call still returns true.
    if (!std::isfinite(value)) return false;
    inst->target[size_t(i)] = std::clamp(value, p.min, p.max);
    if (p.seekSpeed <= 0 || inst->state == PlaybackState::Stopped)
        inst->effective[size_t(i)] = inst->target[size_t(i)];
    return true;
}

float AudioEngine::getParameter(EventHandle h, std::string_view name) const {
    const Instance* inst = find(h);
    if (!inst) return 0.f;
    int i = parameterIndex(*inst, name);
    return i < 0 ? 0.f : inst->target[size_t(i)];
}

float AudioEngine::getEffectiveParameter(EventHandle h, std::string_view name) const {
    const Instance* inst = find(h);
    if (!inst) return 0.f;
    int i = parameterIndex(*inst, name);
    return i < 0 ? 0.f : inst->effective[size_t(i)];
}

void AudioEngine::set3DAttributes(EventHandle h, Vector3 position) {
    if (Instance* inst = find(h)) inst->position = position;
}

// A released handle reads as Stopped even while its sound is still playing or fading.
PlaybackState AudioEngine::state(EventHandle h) const {
    const Instance* inst = find(h);
    return inst ? inst->state : PlaybackState::Stopped;
}

// The order is needed: start() copies `once` into the control and computes gains from the
// position, so both are set before it. Releasing before the start would free the slot at once,
// since the instance is still Stopped.
void AudioEngine::playOneShot(std::string_view path, Vector3 position) {
    EventHandle h = create(path);
    if (!h.valid()) return;
    instances_[h.index].once = true;
    set3DAttributes(h, position);
    start(h);
    release(h);
}

// A value that is not finite gives full volume, not silence.
void AudioEngine::setMusicVolume(float v) {
    musicVolume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

void AudioEngine::setEffectsVolume(float v) {
    effectsVolume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

// Computes the left and right gain of each layer from the event volume, layer gain, distance,
// volume setting, parameter curves and pan. The result goes into the slot's control and reaches
// the mix with the next publish().
void AudioEngine::refreshControl(int slot) {
    const Instance& inst = instances_[size_t(slot)];
    AudioMixer::VoiceControl& c = mixer_->control(slot);
    const EventDesc& ev = bank_->events()[size_t(inst.event)];
    float panL = 1, panR = 1, atten = 1;
    const float group = ev.path.starts_with("event:/Music/") ? musicVolume_ : effectsVolume_;
    if (ev.spatial) {
        // The game is 2D and the camera sits some way in front of the scene: depth must not count.
        const Vector2 d = (inst.position - listener_).xy();
        const float dist = d.magnitude();
        // Full level up to minDistance, then a straight line down to 0 at maxDistance. With
        // distances 5 and 25, a source 10 away gets 1 - 5 / 20 = 0.75; past 25 the result is held
        // at 0.
        if (dist > ev.minDistance)
            atten = std::max(0.f, 1.f - (dist - ev.minDistance) / (ev.maxDistance - ev.minDistance));
        // Direction sets the balance; a source closer than minDistance is only partly to one side.
        const float pan = std::clamp(d.x / std::max(dist, ev.minDistance), -1.f, 1.f);
        // Only the far side is turned down; the near side stays at 1. With d.x = 6 and dist = 10,
        // pan is 0.6, which gives 0.4 on the left and 1 on the right.
        panL = std::min(1.f, 1.f - pan);
        panR = std::min(1.f, 1.f + pan);
    }
    // Runs over all kMaxLayers, not just the event's own: the slot may have held an event with
    // more layers, and the spare ones must be set to 0.
    for (int l = 0; l < kMaxLayers; ++l) {
        float g = 0, layerL = 1, layerR = 1;
        if (l < int(ev.layers.size())) {
            const LayerDesc& layer = ev.layers[size_t(l)];
            g = ev.volume * layer.gain * atten * group;
            for (const CurveDesc& curve : layer.curves)
                g *= curve.eval(inst.effective[size_t(curve.parameter)]);
            // The layer's own place in the stereo field, under the same balance law as positions.
            layerL = std::min(1.f, 1.f - layer.pan);
            layerR = std::min(1.f, 1.f + layer.pan);
        }
        c.gainL[l] = g * panL * layerL;
        c.gainR[l] = g * panR * layerR;
    }
}

// Brings the mixer's finished starts back into the instances. A released instance is freed here
// once Stopped, which completes the release() of a sound that was still playing.
void AudioEngine::syncReports() {
    for (int s = 0; s < int(instances_.size()); ++s) {
        Instance& inst = instances_[size_t(s)];
        if (!inst.used) continue;
        if (inst.state != PlaybackState::Stopped && mixer_->finishedSerial(s) == inst.serial)
            inst.state = PlaybackState::Stopped;
        if (inst.released && inst.state == PlaybackState::Stopped) free(s);
    }
}

void AudioEngine::update(double dt) {
    if (!bank_) return;
    const float step = float(std::max(0.0, dt));
    for (int s = 0; s < int(instances_.size()); ++s) {
        Instance& inst = instances_[size_t(s)];
        if (!inst.used || inst.state == PlaybackState::Stopped) continue;
        const EventDesc& ev = bank_->events()[size_t(inst.event)];
        // Each value moves by at most speed * step and never passes its target. From 0 toward 1 at
        // speed 2, a step of 0.1 s gives 0.2. A speed of 0 or less jumps straight to the target.
        for (size_t i = 0; i < inst.target.size(); ++i) {
            const float speed = ev.parameters[i].seekSpeed;
            float& e = inst.effective[i];
            const float t = inst.target[i];
            if (speed <= 0)
                e = t;
            else if (e < t)
                e = std::min(t, e + speed * step);
            else if (e > t)
                e = std::max(t, e - speed * step);
        }
        refreshControl(s);
    }
    mixer_->publish();
    if (output_ == Output::Silent) {
        // Only whole frames can be advanced, so the fraction is carried and silent time does not
        // drift. A step worth 484.8 frames advances 484 and keeps 0.8; the next one makes 485.6
        // and advances 485.
        silentCarry_ += std::max(0.0, dt) * kAudioRate;
        const int frames = int(silentCarry_);
        silentCarry_ -= frames;
        mixer_->advance(frames);
        mixer_->publish();
    }
    // Finished instances become Stopped before the budget is checked, so their sources can be
    // dropped in this same update.
    syncReports();
    keepWithinBudget();
    if (std::string error = bank_->takeStreamError(); !error.empty())
        log_.warn("audio: cannot stream " + error + "; such sources stay in memory");
}

size_t AudioEngine::sourceBytes() const {
    return bank_ ? bank_->residentBytes() : 0;
}
size_t AudioEngine::peakSourceBytes() const {
    return bank_ ? bank_->peakBytes() : 0;
}
AudioMemory AudioEngine::peakMemory() const {
    return bank_ ? bank_->peakMemory() : AudioMemory{};
}

// Marks the sources that may be in use, lists the others, and evicts the least recently used until
// the total fits. It may stay over budget when everything left is playing or came from a sound
// file.
void AudioEngine::keepWithinBudget() {
    bank_->collect(mixer_->mixesDone());
    size_t held = bank_->residentBytes();
    if (held <= sourceBudget_) return;
    // A voice may read the sources of every instance that plays and of every slot whose last start the
    // mixer has not finished (an instance stopped at once still rings for a moment). One made but not
    // started reads nothing yet: start() asks for its sources again.
    std::fill(playing_.begin(), playing_.end(), 0);
    for (int s = 0; s < int(instances_.size()); ++s) {
        const AudioMixer::VoiceControl& c = mixer_->control(s);
        const Instance& inst = instances_[size_t(s)];
        int event = inst.used && inst.state != PlaybackState::Stopped ? inst.event : -1;
        for (int e : {event, mixer_->finishedSerial(s) != c.serial ? c.event : -1}) {
            // The range check is needed because free() leaves c.event as it was: after a new bank
            // is installed, it can be an index past the end of a shorter event list.
            if (e < 0 || e >= int(bank_->events().size())) continue;
            for (const LayerDesc& l : bank_->events()[size_t(e)].layers)
                playing_[size_t(l.source)] = 1;
        }
    }
    spare_.clear();
    // Sources with a file are passed over, as are those holding no bytes, whose removal would gain
    // nothing.
    for (int i = 0; i < int(bank_->sourceCount()); ++i)
        if (!playing_[size_t(i)] && bank_->source(i) && bank_->source(i)->bytes() > 0 &&
            bank_->sourceDesc(i).file.empty())
            spare_.push_back(i);
    // Layers of one event share a stamp, so equal stamps are common. The source number breaks the
    // tie and keeps the eviction order repeatable.
    std::sort(spare_.begin(), spare_.end(), [this](int a, int b) {
        return lastUse_[size_t(a)] != lastUse_[size_t(b)] ? lastUse_[size_t(a)] < lastUse_[size_t(b)] : a < b;
    });
    const std::uint64_t mixes = mixer_->mixesDone();
    for (int i : spare_) {
        if (held <= sourceBudget_) break;
        // The size is read before evict(), after which the source may no longer be there. With a
        // budget of 16 MB, 20 held and spares of 3, 2 and 4, the total goes 17, then 15, and the
        // third stays.
        held -= bank_->source(i)->bytes();
        bank_->evict(i, mixes);
    }
    // With no mix running beside the main thread, what was dropped goes back now.
    if (output_ != Output::Device) bank_->collect(mixer_->mixesDone() + 1);
}

// Writes frames * 2 floats, which `out` must have room for. Without a bank, or on another output,
// it writes silence and leaves the mixer alone. A frame count of 0 or less leaves the buffer
// untouched.
void AudioEngine::render(float* out, int frames) {
    if (frames <= 0) return;
    if (output_ != Output::Offline || !bank_) {
        std::fill(out, out + size_t(frames) * 2, 0.f);
        return;
    }
    // Picks up positions and volumes changed since the last update(). Parameters do not glide
    // here; only update() moves them.
    for (int s = 0; s < int(instances_.size()); ++s) {
        const Instance& inst = instances_[size_t(s)];
        if (inst.used && inst.state != PlaybackState::Stopped) refreshControl(s);
    }
    mixer_->publish();
    mixer_->mix(out, frames);
    mixer_->publish();
    syncReports();
}

bool AudioEngine::hasEvent(std::string_view path) const {
    return bank_ && bank_->findEvent(path) >= 0;
}

std::vector<std::string> AudioEngine::parameterNames(std::string_view path) const {
    std::vector<std::string> names;
    int e = bank_ ? bank_->findEvent(path) : -1;
    if (e < 0) return names;
    for (const ParameterDesc& p : bank_->events()[size_t(e)].parameters)
        names.push_back(p.name);
    return names;
}

std::vector<std::string> AudioEngine::eventPaths() const {
    std::vector<std::string> paths;
    if (bank_)
        for (const EventDesc& e : bank_->events())
            paths.push_back(e.path);
    return paths;
}

int AudioEngine::liveInstances() const {
    int n = 0;
    for (const Instance& i : instances_)
        n += i.used ? 1 : 0;
    return n;
}

// Gives 0 with a device open, whatever is sounding, so it cannot be used there to tell whether
// audio plays.
int AudioEngine::playingVoices() const {
    return output_ == Output::Device ? 0 : mixer_->activeVoices();
}

} // namespace engine
