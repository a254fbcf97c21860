#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioBank.h"
#include "platform/audio/SourceStreamer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// An immediate stop still ramps over a millisecond or so: a hard cut clicks.
constexpr std::int64_t kDeclickFrames = 64;

// Adds `n` stored samples of one layer to the stereo mix, the gains ramping by (sdl, sdr) a frame.
void addRun(const std::int16_t* p, int ch, int n, float* o, const float* f, float gl, float gr, float sdl,
            float sdr) {
    if (ch == 1) {
        for (int k = 0; k < n; ++k) {
            const float s = float(p[k]) * f[k];
            o[2 * k] += s * gl;
            o[2 * k + 1] += s * gr;
            gl += sdl;
            gr += sdr;
        }
    } else {
        for (int k = 0; k < n; ++k) {
            o[2 * k] += float(p[2 * k]) * f[k] * gl;
            o[2 * k + 1] += float(p[2 * k + 1]) * f[k] * gr;
            gl += sdl;
            gr += sdr;
        }
    }
}
} // namespace

AudioMixer::AudioMixer() = default;
AudioMixer::~AudioMixer() = default;

void AudioMixer::setBank(const AudioBank* bank) {
    std::lock_guard lock(mutex_);
    bank_ = bank;
    for (int s = 0; s < kMaxVoices; ++s) {
        Voice& v = voices_[size_t(s)];
        if (v.active) finish(v);
        v.active = false;
        v.event = nullptr;
        staging_[size_t(s)].play = false;
        shared_[size_t(s)].play = false;
        local_[size_t(s)].play = false;
        reportShared_[size_t(s)] = v.finished;
        reportMain_[size_t(s)] = v.finished;
    }
}

void AudioMixer::setLengthsOnly(bool on) {
    std::lock_guard lock(mutex_);
    lengthsOnly_ = on;
}

void AudioMixer::setStreamer(SourceStreamer* streamer) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        releaseRings(v);
    streamer_ = streamer;
}

void AudioMixer::publish() {
    std::lock_guard lock(mutex_);
    shared_ = staging_;
    reportMain_ = reportShared_;
}

void AudioMixer::pull() {
    {
        std::lock_guard lock(mutex_);
        local_ = shared_;
    }
    for (int s = 0; s < kMaxVoices; ++s) {
        const VoiceControl& c = local_[size_t(s)];
        Voice& v = voices_[size_t(s)];
        if (c.serial != v.serial) {
            const std::uint32_t serial = c.serial;
            releaseRings(v); // a restart streams from the first frame again
            const bool playable = c.play && c.stop != Stop::Immediate && bank_ && c.event >= 0 &&
                                  c.event < int(bank_->events().size());
            v = Voice{};
            v.serial = serial;
            if (!playable) {
                v.finished = serial;
                continue;
            }
            v.active = true;
            v.event = &bank_->events()[size_t(c.event)];
            v.eventIndex = c.event;
            v.loop = v.event->loop && !c.once;
            v.waiting = !lengthsOnly_ && (!bank_->eventReady(c.event) || hasStreamedLayer(v));
            if (!v.waiting) measure(v);
            // A voice enters at its first gains, but rises from silence over its fade-in (at least a
            // millisecond or so, too short to soften an attack): a first sample far from zero clicks.
            std::copy(std::begin(c.gainL), std::end(c.gainL), v.curL);
            std::copy(std::begin(c.gainR), std::end(c.gainR), v.curR);
            v.fadeInTotal =
                std::max<std::int64_t>(kDeclickFrames, std::llround(v.event->fadeIn * kAudioRate));
            v.fadeInDone = 0;
        }
        if (v.active && c.stop != Stop::None) {
            // An immediate stop also cuts short a fade-out already under way.
            const std::int64_t frames =
                c.stop == Stop::Immediate || c.fadeSeconds <= 0
                    ? kDeclickFrames
                    : std::max<std::int64_t>(1, std::llround(c.fadeSeconds * kAudioRate));
            if (!v.stopping || frames < v.fadeLeft) {
                v.fadeFrom = v.stopping ? v.fadeFrom * float(v.fadeLeft) / float(v.fadeTotal) : 1.f;
                v.fadeTotal = v.fadeLeft = frames;
            }
            v.stopping = true;
        }
    }
}

void AudioMixer::push() {
    std::lock_guard lock(mutex_);
    for (int s = 0; s < kMaxVoices; ++s)
        reportShared_[size_t(s)] = voices_[size_t(s)].finished;
}

void AudioMixer::mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * size_t(frames) * 2);
    run(out, frames);
    limit(out, frames);
}

void AudioMixer::limit(float* out, int frames) {
    // A peak limiter on the master bus: the gain drops at once to keep every sample under the ceiling
    // and recovers over about a tenth of a second, so loud moments are tamed instead of clipped.
    constexpr float kRelease = 1.f / (0.1f * float(kAudioRate));
    if (int request = masterFadeRequest_.exchange(0); request > 0 && masterFadeLeft_ < 0)
        masterFadeTotal_ = masterFadeLeft_ = request;
    for (int i = 0; i < frames; ++i) {
        float* o = out + size_t(i) * 2;
        const float peak = std::max(std::fabs(o[0]), std::fabs(o[1]));
        const float target = peak > kCeiling ? kCeiling / peak : 1.f;
        if (target < limiterGain_)
            limiterGain_ = target;
        else
            limiterGain_ += (target - limiterGain_) * kRelease;
        float g = limiterGain_;
        if (masterFadeLeft_ >= 0) {
            g *= float(masterFadeLeft_) / float(masterFadeTotal_);
            if (masterFadeLeft_ > 0) --masterFadeLeft_;
        }
        // kCeiling / peak * peak may round a hair above the ceiling: the clamp takes only that hair.
        o[0] = std::clamp(o[0] * g, -kCeiling, kCeiling);
        o[1] = std::clamp(o[1] * g, -kCeiling, kCeiling);
    }
}

void AudioMixer::advance(int frames) {
    run(nullptr, frames);
}

void AudioMixer::run(float* out, int frames) {
    if (frames <= 0) return;
    pull();
    for (int s = 0; s < kMaxVoices; ++s) {
        Voice& v = voices_[size_t(s)];
        if (v.active) mixVoice(v, local_[size_t(s)], out, frames);
    }
    push();
    mixesDone_.fetch_add(1, std::memory_order_acq_rel);
}

void AudioMixer::measure(Voice& v) {
    v.length = 0;
    for (const LayerDesc& l : v.event->layers) {
        const std::int64_t len = bank_->sourceFrames(l.source);
        v.length = std::max<std::int64_t>(v.length, std::llround(l.startOffset * kAudioRate) + len);
    }
}

bool AudioMixer::hasStreamedLayer(const Voice& v) const {
    for (const LayerDesc& l : v.event->layers) {
        const SourceBuffer* src = bank_->source(l.source);
        if (src && src->streamed()) return true;
    }
    return false;
}

void AudioMixer::claimRings(Voice& v) {
    v.claimed = true;
    const auto& layers = v.event->layers;
    for (size_t l = 0; l < layers.size(); ++l) {
        const SourceBuffer* src = bank_->source(layers[l].source);
        if (!src || !src->streamed() || !streamer_) continue;
        v.ring[l] = streamer_->claim(src, v.loop);
        // No ring left: this layer plays silent rather than holding the voice back.
        if (v.ring[l] < 0) streamer_->countNoRing();
    }
}

bool AudioMixer::ringsPrimed(const Voice& v) const {
    for (int ring : v.ring)
        if (ring >= 0 && !streamer_->primed(ring)) return false;
    return true;
}

void AudioMixer::releaseRings(Voice& v) {
    for (int& ring : v.ring) {
        if (ring >= 0 && streamer_) streamer_->release(ring);
        ring = -1;
    }
    v.claimed = false;
}

void AudioMixer::finish(Voice& v) {
    v.active = false;
    v.finished = v.serial;
    releaseRings(v);
}

void AudioMixer::mixVoice(Voice& v, const VoiceControl& c, float* out, int frames) {
    if (v.waiting) {
        // Stopped before it could sound: it ends unheard. Otherwise it holds at its first sample, all
        // layers together, until the last of its sources is rendered and every stream ring has its
        // first block.
        if (v.stopping) {
            finish(v);
            return;
        }
        if (!bank_->eventReady(v.eventIndex)) return;
        if (!v.claimed) {
            measure(v);
            claimRings(v);
        }
        if (!ringsPrimed(v)) return;
        v.waiting = false;
    }
    const auto& layers = v.event->layers;
    const int layerCount = int(layers.size());
    const float invFrames = 1.f / float(frames);

    for (int base = 0; base < frames && v.active; base += kChunk) {
        const int n = std::min(kChunk, frames - base);
        // The stop fade, sample by sample; the voice ends on the sample where it reaches zero.
        int audible = n;
        if (v.stopping) {
            // Counted in whole frames so the fade ends on the authored sample, not near it.
            for (int i = 0; i < n; ++i) {
                if (v.fadeLeft <= 0) {
                    audible = i;
                    break;
                }
                --v.fadeLeft;
                fadeBuf_[size_t(i)] = v.fadeFrom * float(v.fadeLeft) / float(v.fadeTotal);
            }
        } else {
            std::fill(fadeBuf_.begin(), fadeBuf_.begin() + n, 1.f);
        }
        for (int i = 0; i < n && v.fadeInDone < v.fadeInTotal; ++i)
            fadeBuf_[size_t(i)] *= float(++v.fadeInDone) / float(v.fadeInTotal);
        if (!v.loop)
            audible = int(std::min<std::int64_t>(audible, std::max<std::int64_t>(0, v.length - v.pos)));

        if (out) {
            for (int l = 0; l < layerCount; ++l) {
                const float gl0 = v.curL[l], gr0 = v.curR[l];
                const float dl = (c.gainL[l] - gl0) * invFrames, dr = (c.gainR[l] - gr0) * invFrames;
                const SourceBuffer* src = bank_->source(layers[size_t(l)].source);
                if (!src || src->frames() == 0) continue;
                if (gl0 == 0.f && gr0 == 0.f && c.gainL[l] == 0.f && c.gainR[l] == 0.f) continue;
                const std::int64_t len = src->frames();
                const int ring = v.ring[l];
                if (src->streamed() && ring < 0) continue; // no ring was free: silent
                // The stored integers become floats here: the source's scale rides on the layer gain.
                const float scale = src->scale;
                const int ch = src->channels;
                std::int64_t lp = v.pos - std::llround(layers[size_t(l)].startOffset * kAudioRate);
                int i = 0;
                if (lp < 0) {
                    int skip = int(std::min<std::int64_t>(audible, -lp));
                    i += skip;
                    lp += skip;
                }
                while (i < audible) {
                    const std::int16_t* p = nullptr;
                    int runLen = 0;
                    if (ring >= 0) {
                        // A streamed layer reads the ring at its unwrapped position: the filler
                        // wrote the loop's wrap into it already.
                        if (!v.loop && lp >= len) break;
                        const std::int64_t slot = lp % streamer_->ringFrames();
                        std::int64_t want =
                            std::min<std::int64_t>(audible - i, streamer_->ringFrames() - slot);
                        if (!v.loop) want = std::min(want, len - lp);
                        const std::int64_t ready = streamer_->readable(ring, lp);
                        if (ready <= 0) {
                            // The filler is late: what it has not written plays silent.
                            std::int64_t missing = audible - i;
                            if (!v.loop) missing = std::min(missing, len - lp);
                            streamer_->countUnderrun(missing);
                            break;
                        }
                        runLen = int(std::min(want, ready));
                        p = streamer_->data(ring) + slot;
                    } else {
                        if (lp >= len) {
                            if (!v.loop) break;
                            lp %= len;
                        }
                        runLen = int(std::min<std::int64_t>(audible - i, len - lp));
                        p = src->samples.data() + lp * ch;
                    }
                    const float gl = (gl0 + dl * float(base + i + 1)) * scale;
                    const float gr = (gr0 + dr * float(base + i + 1)) * scale;
                    addRun(p, ch, runLen, out + size_t(base + i) * 2, fadeBuf_.data() + i, gl, gr, dl * scale,
                           dr * scale);
                    i += runLen;
                    lp += runLen;
                }
            }
        }
        v.pos += n;
        if (audible < n || (v.stopping && v.fadeLeft == 0) || (!v.loop && v.pos >= v.length)) finish(v);
    }
    for (int l = 0; l < layerCount; ++l) {
        v.curL[l] = c.gainL[l];
        v.curR[l] = c.gainR[l];
        // Silent layers read nothing but move on all the same, so the filler keeps pace with them.
        if (v.ring[l] >= 0)
            streamer_->consumed(
                v.ring[l],
                std::max<std::int64_t>(0, v.pos - std::llround(layers[size_t(l)].startOffset * kAudioRate)));
    }
}

int AudioMixer::activeVoices() const {
    int n = 0;
    for (const Voice& v : voices_)
        n += v.active ? 1 : 0;
    return n;
}

} // namespace engine
