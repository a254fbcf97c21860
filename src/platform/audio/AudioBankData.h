#pragma once
// The parsed form of an audio bank: events, their parameters and layers, and the recipes of their
// sources. Plain data, filled by AudioBank and read by the synthesiser and the mixer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Every source is rendered or converted to this rate, so the mixer never resamples.
inline constexpr int kAudioRate = 48000;
// Layers per event; the mixer keeps a fixed gain slot for each.
inline constexpr int kMaxLayers = 8;

enum class Waveform { Sine, Triangle, Square, Saw, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

struct SynthNote {
    double at = 0;  // beats from the start of the source
    double len = 1; // beats the note is held before its release
    std::vector<float> hz;
    float velocity = 1;
};

struct SynthVoice {
    Waveform wave = Waveform::Sine;
    float gain = 1;
    int unison = 1;
    float detuneCents = 0;
    float transpose = 0;                           // semitones
    std::vector<std::pair<float, float>> partials; // ratio, gain (sine partials, e.g. bells)
    float damping = 0; // higher partials die faster by this much per second per ratio step
    float attack = 0.01f, decay = 0.1f, sustain = 1, release = 0.1f;
    FilterType filter = FilterType::None;
    float cutoff = 1000, cutoffEnd = -1, q = 0.707f;
    float glide = 0; // semitones travelled over the note and its release
    float vibratoRate = 0, vibratoCents = 0;
    std::vector<SynthNote> notes;
};

struct SourceDesc {
    std::string name; // for sources in the bank's "sources" table; empty when written inline
    std::string file; // decoded source when set, synthesised otherwise
    double seconds = 1;
    double tempo = 60;
    bool wrap = false; // tails that run past the end continue at the start (seamless loops)
    float gain = 1;
    float echoDelay = 0, echoFeedback = 0, echoMix = 0;
    std::vector<SynthVoice> voices;
};

// Interleaved samples at kAudioRate, one or two channels, held as 16-bit integers: half the memory of
// floats, and finer than anyone hears. Each source is stored against its own peak (`scale` turns a stored
// value back into the float it stands for), so nothing clips and quiet sources keep their detail.
//
// A long source may instead keep its samples in an anonymous temporary file (`stream`): then `samples`
// is empty, `streamFrames` is its length, and the mixer plays it through a stream ring.
struct SourceBuffer {
    struct CloseFile {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    int channels = 1;
    float scale = 0;
    std::vector<std::int16_t> samples;
    std::unique_ptr<std::FILE, CloseFile> stream;
    std::int64_t streamFrames = 0;
    bool streamed() const { return stream != nullptr; }
    std::int64_t frames() const {
        if (streamed()) return streamFrames;
        return channels ? std::int64_t(samples.size()) / channels : 0;
    }
    // Bytes of samples held in memory (a streamed source holds none).
    size_t bytes() const { return samples.size() * sizeof(std::int16_t); }
    float at(size_t i) const { return float(samples[i]) * scale; }
    // Converts rendered or decoded floats once, when the source is made.
    void store(const std::vector<float>& values);
};

struct CurveDesc {
    int parameter = 0;                           // index into the event's parameters
    std::vector<std::pair<float, float>> points; // value, gain; value strictly increasing
    float eval(float x) const;
};

struct LayerDesc {
    int source = 0; // index into the bank's sources
    float gain = 1;
    double startOffset = 0; // seconds on the event's timeline before the layer enters
    float pan = 0;          // -1 left .. 1 right (constant power); spatial events add their own balance
    std::vector<CurveDesc> curves;
};

struct ParameterDesc {
    std::string name;
    float min = 0, max = 1, initial = 0;
    float seekSpeed = 0; // units per second; 0 moves at once
};

struct EventDesc {
    std::string path;
    bool loop = false;
    bool spatial = false;
    float fadeIn = 0;  // seconds the event rises from silence when it starts (music enters softly)
    float fadeOut = 0; // seconds of the fade a stop that allows it plays
    float volume = 1;
    float minDistance = 1, maxDistance = 20;
    std::vector<ParameterDesc> parameters;
    std::vector<LayerDesc> layers;
    int findParameter(std::string_view name) const;
};

} // namespace engine
