/*
 * Turns a source recipe into a finished mono buffer. Each voice is rendered in turn and added to
 * one float mix, which then gets its echo and the overall gain before it is stored. Within a
 * voice, each note builds its own oscillators and filter, then runs sample by sample through pitch
 * modulation, waveform, filter and envelope. Randomness comes from a generator seeded per voice,
 * so the order of draws is part of the result: adding, dropping or moving one changes the samples
 * that follow.
 */
#include "platform/audio/SourceBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSineTable = 4096;

// The extra last entry gives index 4095 a right-hand neighbour to interpolate towards.
const std::array<float, kSineTable + 1>& sineTable() {
    static const std::array<float, kSineTable + 1> table = [] {
        std::array<float, kSineTable + 1> t{};
        for (int i = 0; i <= kSineTable; ++i)
            t[i] = float(std::sin(2.0 * kPi * i / kSineTable));
        return t;
    }();
    return table;
}

// Phase is in turns, not radians: 0.25 lands on entry 1024, the sine's peak of 1.
inline float fastSin(double phase01) {
    const auto& t = sineTable();
    double p = (phase01 - std::floor(phase01)) * kSineTable;
    int i = int(p);
    float f = float(p - i);
    return t[i] + (t[i + 1] - t[i]) * f;
}

// Band-limits the steps of saw and square waves so high notes do not alias into hiss.
inline float polyBlep(double t, double dt) {
    // Just after the wrap the correction climbs from -1 to 0 over one step; just before it, from 0
    // to 1. Subtracted from a saw, both sides meet at 0 instead of jumping from 1 to -1.
    if (t < dt) {
        t /= dt;
        return float(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return float(t * t + t + t + 1.0);
    }
    return 0.f;
}

struct Rng {
    std::uint32_t s;
    // A zero state would stay zero through every shift and xor, so a zero seed is replaced.
    explicit Rng(std::uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // The top 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
    float uniform() { return float(next() >> 8) * (1.0f / 16777216.0f); }
    float bipolar() { return uniform() * 2.f - 1.f; }
};

// Smooth curves rather than straight lines: they sound less mechanical and reach their ends exactly.
float envelope(const SynthVoice& v, double t, double gate) {
    auto held = [&](double tt) -> double {
        if (tt < v.attack) return v.attack > 0 ? tt / v.attack : 1.0;
        double d = tt - v.attack;
        if (d < v.decay) {
            double r = 1.0 - d / v.decay;
            return v.sustain + (1.0 - v.sustain) * r * r;
        }
        return v.sustain;
    };
    if (t < gate) return float(held(t));
    double r = t - gate;
    // Release starts from the level reached at the gate, even in mid-attack: a gate of 0.05 s in a
    // 0.1 s attack starts at 0.5 and is at 0.125 halfway through the release. Returning here first
    // also keeps a zero release from dividing by zero.
    if (r >= v.release) return 0.f;
    double k = 1.0 - r / v.release;
    return float(held(gate) * k * k);
}

// Topology-preserving state-variable filter: stable under fast cutoff sweeps.
struct Svf {
    double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1.414;
    void set(double cutoff, double q) {
        // The tangent below grows without bound towards half the sample rate, so the cutoff stops
        // short of it.
        cutoff = std::clamp(cutoff, 10.0, kAudioRate * 0.45);
        double g = std::tan(kPi * cutoff / kAudioRate);
        k = 1.0 / std::max(q, 0.05);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float process(float x, FilterType type) {
        double v3 = x - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (type) {
        case FilterType::Lowpass:
            return float(v2);
        case FilterType::Highpass:
            return float(x - k * v1 - v2);
        case FilterType::Bandpass:
            return float(v1);
        default:
            return x;
        }
    }
};

struct Osc {
    double phase = 0;
    double ratio = 1; // frequency multiple of the note (unison detune or bell partial)
    float gain = 1;
    float decayPerSample = 1; // partial damping, multiplied in every sample
};

// One sample of every oscillator of a note; the waveform is a template argument so the inner loop has
// no branch on it.
template <Waveform W> float sumOscillators(std::vector<Osc>& oscs, double step) {
    float s = 0.f;
    for (Osc& o : oscs) {
        if (o.gain < 1e-5f) continue; // a damped partial that has died away
        const double dt = o.ratio * step;
        // A step under half a turn also means that one subtraction is enough to wrap the phase
        // below.
        if (dt >= 0.5) continue; // above Nyquist: silent rather than aliased
        float w;
        if constexpr (W == Waveform::Sine) {
            w = fastSin(o.phase);
        } else if constexpr (W == Waveform::Triangle) {
            w = float(4.0 * std::abs(o.phase - 0.5) - 1.0);
        } else if constexpr (W == Waveform::Saw) {
            w = float(2.0 * o.phase - 1.0) - polyBlep(o.phase, dt);
        } else {
            // The square has two steps, up at phase 0 and down at 0.5, so the second correction
            // uses the phase shifted by half a turn.
            w = o.phase < 0.5 ? 1.f : -1.f;
            w += polyBlep(o.phase, dt);
            double p2 = o.phase + 0.5;
            w -= polyBlep(p2 >= 1.0 ? p2 - 1.0 : p2, dt);
        }
        s += w * o.gain;
        o.gain *= o.decayPerSample;
        o.phase += dt;
        if (o.phase >= 1.0) o.phase -= 1.0;
    }
    return s;
}

// At least one frame, so a wrapped render can take positions modulo the length.
size_t renderFrames(const SourceDesc& desc) {
    return size_t(std::max(1.0, std::round(desc.seconds * kAudioRate)));
}
bool hasEcho(const SourceDesc& desc) {
    return desc.echoDelay > 0 && desc.echoMix > 0;
}
} // namespace

size_t SourceBuilder::workingBytes(const SourceDesc& desc) {
    const size_t n = renderFrames(desc);
    // For 48000 frames this is 480000 bytes with an echo and 288000 without.
    return n * sizeof(float) * (hasEcho(desc) ? 2 : 1) + n * sizeof(std::int16_t);
}

SourceBuffer SourceBuilder::synthesize(const SourceDesc& desc, std::uint32_t seed) {
    // The voices sum in floats; the source keeps only the finished mix, in its stored form.
    std::vector<float> mix(renderFrames(desc), 0.f);
    for (size_t i = 0; i < desc.voices.size(); ++i)
        renderVoice(desc.voices[i], desc, seed * 7919u + std::uint32_t(i) * 104729u + 1u, mix);
    applyEcho(desc, mix);
    if (desc.gain != 1.f)
        for (float& s : mix)
            s *= desc.gain;
    SourceBuffer buf;
    buf.channels = 1;
    buf.store(mix);
    return buf;
}

void SourceBuilder::renderVoice(const SynthVoice& v, const SourceDesc& desc, std::uint32_t seed,
                                std::vector<float>& out) {
    const auto total = std::int64_t(out.size());
    // Note starts and lengths are in beats, release in seconds: at tempo 120 a note at beat 3
    // starts at 1.5 s.
    const double secondsPerBeat = 60.0 / desc.tempo;
    const double dtSample = 1.0 / kAudioRate;
    const bool noise = v.wave == Waveform::Noise;
    const bool filtered = v.filter != FilterType::None;
    const double transpose = std::pow(2.0, v.transpose / 12.0);
    Rng rng(seed);
    std::vector<Osc> oscs;

    for (const SynthNote& note : v.notes) {
        const std::int64_t start = std::llround(note.at * secondsPerBeat * kAudioRate);
        const double gate = note.len * secondsPerBeat;
        const double length = gate + v.release;
        const std::int64_t count = std::llround(length * kAudioRate);

        // One oscillator per pitch, unison copy and partial; phases start scattered so that unison
        // copies do not cancel on the first cycles.
        oscs.clear();
        std::vector<float> pitches = note.hz;
        // Noise ignores pitch, but its placeholder oscillators still draw phases, which advances
        // the generator before the first noise sample.
        if (noise) pitches.assign(1, 0.f);
        for (float hz : pitches) {
            for (int u = 0; u < v.unison; ++u) {
                // Copies spread evenly from -1 to 1: three copies at 10 cents sit at -10, 0 and
                // +10.
                double spread = v.unison > 1 ? (double(u) / (v.unison - 1) - 0.5) * 2.0 : 0.0;
                double detune = std::pow(2.0, spread * v.detuneCents / 1200.0);
                if (v.partials.empty()) {
                    // The ratio holds the full frequency in hertz here, because the step passed to
                    // the oscillators is in seconds per sample.
                    oscs.push_back({rng.uniform(), hz * transpose * detune, 1.f, 1.f});
                } else {
                    for (auto [ratio, g] : v.partials) {
                        // Partials above the fundamental fade faster the higher they are: damping
                        // 2 at ratio 3 leaves exp(-4) after one second.
                        float decay = float(std::exp(-v.damping * std::max(0.f, ratio - 1.f) * dtSample));
                        oscs.push_back({rng.uniform(), hz * transpose * detune * ratio, g, decay});
                    }
                }
            }
        }
        // Scattered phases add in power rather than amplitude, hence the square root: four
        // oscillators are each scaled by 0.5. Partials are not counted.
        const float norm =
            noise ? 1.f : 1.f / std::sqrt(float(std::max<size_t>(1, pitches.size() * v.unison)));
        const float amp = v.gain * note.velocity * norm;

        Svf svf;
        const double cutEnd = v.cutoffEnd > 0 ? v.cutoffEnd : v.cutoff;
        const bool sweep = filtered && cutEnd != v.cutoff;
        if (filtered) svf.set(v.cutoff, v.q);

        double fm = 1.0;
        std::int64_t at = desc.wrap ? start % total : start;
        for (std::int64_t i = 0; i < count; ++i) {
            const double t = i * dtSample;
            const float env = envelope(v, t, gate);
            // The gate test matters because an attack also starts at zero, which must not end the
            // note.
            if (env <= 0.f && t >= gate) break;
            // Pitch modulation changes slowly: computing it every 16 samples is inaudible and cheap.
            if ((i & 15) == 0) {
                fm = 1.0;
                // Glide is in semitones over the whole note, release included.
                if (v.glide != 0) fm *= std::exp2(v.glide * (t / length) / 12.0);
                if (v.vibratoCents != 0)
                    fm *= std::exp2(v.vibratoCents * fastSin(v.vibratoRate * t) / 1200.0);
            }
            float s = 0.f;
            switch (v.wave) {
            case Waveform::Noise:
                s = rng.bipolar();
                break;
            case Waveform::Sine:
                s = sumOscillators<Waveform::Sine>(oscs, fm * dtSample);
                break;
            case Waveform::Triangle:
                s = sumOscillators<Waveform::Triangle>(oscs, fm * dtSample);
                break;
            case Waveform::Saw:
                s = sumOscillators<Waveform::Saw>(oscs, fm * dtSample);
                break;
            case Waveform::Square:
                s = sumOscillators<Waveform::Square>(oscs, fm * dtSample);
                break;
            }
            if (filtered) {
                if (sweep && (i & 31) == 0) {
                    // The sweep is even in octaves: from 200 to 3200 Hz it passes 800 halfway. The
                    // filter keeps its state when retuned.
                    double k = std::min(1.0, t / length);
                    svf.set(v.cutoff * std::pow(cutEnd / v.cutoff, k), v.q);
                }
                s = svf.process(s, v.filter);
            }
            if (at >= total) {
                // A wrapped source carries the tail round to its beginning so the loop joins up;
                // otherwise the tail is cut at the end.
                if (!desc.wrap) break;
                at -= total;
            }
            out[size_t(at)] += s * env * amp;
            ++at;
        }
    }
}

void SourceBuilder::applyEcho(const SourceDesc& desc, std::vector<float>& buf) {
    if (!hasEcho(desc)) return;
    const auto n = std::int64_t(buf.size());
    const auto d = std::max<std::int64_t>(1, std::llround(desc.echoDelay * kAudioRate));
    // line[i] = dry[i-d] + feedback * line[i-d]. A wrapped source repeats, so its echo is the steady
    // state of the loop: a few passes around the ring settle it.
    std::vector<float> line(size_t(n), 0.f);
    // The first pass round the loop reads line entries that are still zero; later passes read
    // those left by the pass before.
    const int passes = desc.wrap ? 4 : 1;
    for (int p = 0; p < passes; ++p) {
        for (std::int64_t i = 0; i < n; ++i) {
            std::int64_t j = i - d;
            if (j < 0) {
                if (!desc.wrap) continue;
                // The remainder of a negative number is negative, hence the second step: with n
                // 100 and d 250, i 0 gives -50, then 50.
                j = ((j % n) + n) % n;
            }
            line[size_t(i)] = buf[size_t(j)] + desc.echoFeedback * line[size_t(j)];
        }
    }
    // Mixed in only now, because the loop above must read the dry signal.
    for (std::int64_t i = 0; i < n; ++i)
        buf[size_t(i)] += desc.echoMix * line[size_t(i)];
}

} // namespace engine
