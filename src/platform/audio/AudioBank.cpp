/*
 * Turns a JSON bank into events, layers and sources, and keeps 16-bit samples ready for mixing.
 * parse drives AudioBankReader, which decodes sound files during loading; synthesised sources are
 * rendered later by prepareSource, on the caller's thread or on the worker that startWorker
 * creates. A finished buffer is owned by buffers_ and published through the atomic pointer at the
 * same index in ready_. evict withdraws that pointer and parks the buffer in retired_ until
 * collect learns that a later mix has finished. workMutex_ covers the work queue, memoryMutex_ the
 * peak figures and the streaming messages.
 */
#include "platform/audio/AudioBank.h"
#include "platform/core/Log.h"
#include "platform/data/JsonReader.h"
#include "platform/data/StrictJson.h"
#include "platform/services/Resources.h"

#include "platform/audio/AudioFileDecoder.h"
#include "platform/audio/SourceBuilder.h"
#include "platform/audio/SourceStreamer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <initializer_list>

namespace engine {

// Piecewise linear gain, held flat beyond both ends; a curve without points leaves the gain at 1.
// With points (0, 0) and (10, 1), x = 2.5 gives 0.25 and x = 12 gives 1. The division relies on
// strictly increasing x values, which readCurve enforces.
float CurveDesc::eval(float x) const {
    if (points.empty()) return 1.f;
    if (x <= points.front().first) return points.front().second;
    if (x >= points.back().first) return points.back().second;
    for (size_t i = 1; i < points.size(); ++i) {
        if (x <= points[i].first) {
            auto [x0, y0] = points[i - 1];
            auto [x1, y1] = points[i];
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        }
    }
    return points.back().second;
}

// Normalises to the loudest sample so that quiet material also uses the full 16-bit range;
// multiplying a stored sample by `scale` gives the value back. With a peak of 0.5, an input of
// 0.25 is stored as 16384 and scale is 0.5 / 32767. Silence, or an empty input, gets scale 0 and
// avoids dividing by a zero peak.
void SourceBuffer::store(const std::vector<float>& values) {
    float peak = 0;
    for (float v : values)
        peak = std::max(peak, std::fabs(v));
    constexpr float kFull = 32767;
    scale = peak > 0 ? peak / kFull : 0;
    const float toInt = peak > 0 ? kFull / peak : 0;
    samples.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        samples[i] = std::int16_t(std::clamp(std::lround(values[i] * toInt), -32767L, 32767L));
}

int EventDesc::findParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

// Walks the bank with the path of every value at hand, so an error names exactly where it is; the first
// error ends the reading.
class AudioBankReader {
public:
    AudioBankReader(AudioBank& bank, JsonReader& r, const Resources& sandbox, std::string folder)
        : bank_(bank), r_(r), sandbox_(sandbox), folder_(std::move(folder)) {}

    // The order matters: named sources come first because layers look them up, then the events,
    // whose layers may append inline sources. Only after that is the number of sources final, so
    // the per-source slots can be sized and the files decoded.
    void read(const DataNode& root) {
        r_.object(root);
        r_.keys(root, {"sources", "events"});
        if (root.has("sources")) {
            DataNode s = root.get("sources");
            r_.object(s);
            for (const std::string& name : s.keys()) {
                DataNode n = s.get(name);
                SourceDesc d = readSource(n);
                d.name = name;
                named_[name] = addSource(std::move(d), n.path());
            }
        }
        r_.arrayAt(root, "events", true);
        DataNode ev = root.get("events");
        for (size_t i = 0; i < ev.size(); ++i) {
            DataNode n = ev.at(i);
            EventDesc e = readEvent(n);
            // Checked before the emplace, which would keep the old entry for a repeated path and
            // leave the new event unreachable by name.
            if (bank_.byPath_.count(e.path))
                r_.fail(n.get("path"), "duplicate event path \"" + e.path + "\"");
            bank_.byPath_.emplace(e.path, int(bank_.events_.size()));
            bank_.events_.push_back(std::move(e));
        }
        bank_.sizeBuffers(bank_.sources_.size());
        // Decoded sources are read now: a missing or broken file must fail the whole bank.
        for (size_t i = 0; i < bank_.sources_.size(); ++i) {
            SourceDesc& d = bank_.sources_[i];
            if (d.file.empty()) continue;
            // sourcePaths_ runs parallel to bank_.sources_, so a decoding error can still name the
            // JSON value that the source came from.
            const std::string at = sourcePaths_[i] + "/file";
            // A sound file is a resource like any other: it never reads from outside the assets.
            std::string resourcePath = folder_.empty() ? d.file : folder_ + "/" + d.file;
            bool refused = false;
            auto found = sandbox_.resolve(resourcePath, refused);
            if (refused) r_.fail(at, "refused: \"" + d.file + "\" leaves the assets folder");
            if (!found) r_.fail(at, "file not found: \"" + d.file + "\"");
            // The resolved path replaces the written one. A non-empty `file` also goes on marking
            // the source as decoded, which evict and willStream test.
            d.file = found->string();
            auto buf = std::make_unique<SourceBuffer>();
            std::string reason;
            if (!AudioFileDecoder::decode(d.file, *buf, reason)) r_.fail(at, reason);
            bank_.held(buf->bytes());
            // The raw pointer is stored before ownership moves on the next line, as `buf` is null
            // afterwards. The buffer itself stays at the same address.
            bank_.ready_[i].store(buf.get(), std::memory_order_release);
            bank_.buffers_[i] = std::move(buf);
        }
    }

private:
    // `fallback` is this function's own copy: numberIn writes the value that was read into it, so
    // returning it gives either that value or the default.
    double num(const DataNode& n, const char* key, double fallback, double lo, double hi,
               bool required = false) {
        r_.numberIn(n, key, fallback, lo, hi, required);
        return fallback;
    }
    bool flag(const DataNode& n, const char* key, bool fallback) {
        r_.boolean(n, key, fallback);
        return fallback;
    }
    std::string text(const DataNode& n, const char* key) {
        std::string out;
        r_.string(n, key, out, true);
        return out;
    }
    DataNode list(const DataNode& n, const char* key) {
        r_.arrayAt(n, key, true);
        return n.get(key);
    }

    // Appends to both lists together to keep their indices equal. The returned index is what
    // layers store and what buffers_, queued_ and ready_ are addressed by.
    int addSource(SourceDesc d, const std::string& path) {
        bank_.sources_.push_back(std::move(d));
        sourcePaths_.push_back(path);
        return int(bank_.sources_.size() - 1);
    }

    // Parameters are read before layers because a curve refers to a parameter by name, and
    // readCurve turns that name into an index in this event's list.
    EventDesc readEvent(const DataNode& n) {
        r_.object(n);
        r_.keys(n, {"path", "loop", "spatial", "fadeIn", "fadeOut", "volume", "minDistance", "maxDistance",
                    "parameters", "layers", "note"});
        EventDesc e;
        e.path = text(n, "path");
        // The prefix is 7 characters long, so at least one more must follow: "event:/a" passes and
        // "event:/" alone does not.
        if (e.path.rfind("event:/", 0) != 0 || e.path.size() <= 7)
            r_.fail(n.get("path"), "expected an event path starting with \"event:/\"");
        e.loop = flag(n, "loop", false);
        e.spatial = flag(n, "spatial", false);
        e.fadeIn = float(num(n, "fadeIn", 0, 0, 600));
        e.fadeOut = float(num(n, "fadeOut", 0, 0, 600));
        e.volume = float(num(n, "volume", 1, 0, 16));
        e.minDistance = float(num(n, "minDistance", 1, 0.001, 1e6));
        e.maxDistance = float(num(n, "maxDistance", 20, 0.001, 1e6));
        if (e.maxDistance <= e.minDistance) r_.fail(n.get("maxDistance"), "expected more than minDistance");
        // Read only so that its type gets checked; the text is dropped.
        std::string note;
        r_.string(n, "note", note);

        if (r_.arrayAt(n, "parameters")) {
            DataNode ps = n.get("parameters");
            for (size_t i = 0; i < ps.size(); ++i) {
                ParameterDesc d = readParameter(ps.at(i));
                if (e.findParameter(d.name) >= 0)
                    r_.fail(ps.at(i).get("name"), "duplicate parameter \"" + d.name + "\"");
                e.parameters.push_back(std::move(d));
            }
        }
        DataNode ls = list(n, "layers");
        if (ls.size() == 0 || ls.size() > size_t(kMaxLayers))
            r_.fail(ls, "expected 1 to " + std::to_string(kMaxLayers) + " layers");
        for (size_t i = 0; i < ls.size(); ++i)
            e.layers.push_back(readLayer(ls.at(i), e));
        return e;
    }

    ParameterDesc readParameter(const DataNode& n) {
        r_.object(n);
        r_.keys(n, {"name", "min", "max", "initial", "seekSpeed"});
        ParameterDesc d;
        d.name = text(n, "name");
        if (d.name.empty()) r_.fail(n.get("name"), "expected a non-empty name");
        r_.number(n, "min", d.min, true);
        r_.number(n, "max", d.max, true);
        if (d.max <= d.min) r_.fail(n.get("max"), "expected more than min");
        // Without an "initial" the parameter starts at its minimum. min and max must have been
        // read by now, since they also bound this value.
        d.initial = float(num(n, "initial", d.min, d.min, d.max));
        d.seekSpeed = float(num(n, "seekSpeed", 0, 0, 1e9));
        return d;
    }

    // A layer's source is either the name of a shared source or an inline recipe. Layers using the
    // same name share one index and so one buffer. An inline source is added without an entry in
    // named_, so each inline object gets an index of its own.
    LayerDesc readLayer(const DataNode& n, const EventDesc& e) {
        r_.object(n);
        r_.keys(n, {"source", "gain", "pan", "startOffset", "curves", "note"});
        LayerDesc l;
        r_.has(n, "source", true);
        DataNode s = n.get("source");
        if (s.isString()) {
            auto it = named_.find(s.asString());
            if (it == named_.end()) r_.fail(s, "unknown source \"" + s.asString() + "\"");
            // Relies on fail not returning: past the check above, `it` points at a real entry.
            l.source = it->second;
        } else if (s.isObject()) {
            l.source = addSource(readSource(s), s.path());
        } else {
            r_.fail(s, "expected a source name or an object");
        }
        l.gain = float(num(n, "gain", 1, 0, 16));
        l.pan = float(num(n, "pan", 0, -1, 1));
        l.startOffset = num(n, "startOffset", 0, 0, 3600);
        if (r_.arrayAt(n, "curves")) {
            DataNode cs = n.get("curves");
            for (size_t i = 0; i < cs.size(); ++i)
                l.curves.push_back(readCurve(cs.at(i), e));
        }
        return l;
    }

    CurveDesc readCurve(const DataNode& n, const EventDesc& e) {
        r_.object(n);
        r_.keys(n, {"parameter", "points"});
        CurveDesc c;
        std::string name = text(n, "parameter");
        c.parameter = e.findParameter(name);
        if (c.parameter < 0) r_.fail(n.get("parameter"), "unknown parameter \"" + name + "\"");
        DataNode pts = list(n, "points");
        if (pts.size() == 0) r_.fail(pts, "expected at least one point");
        for (size_t i = 0; i < pts.size(); ++i) {
            auto [x, y] = pairOf(pts.at(i), "expected a pair [value, gain]");
            if (y < 0 || y > 16) r_.fail(pts.at(i).at(1), "expected a gain from 0 to 16");
            // Compared after the conversion to float, so two values that differ only in double
            // precision, such as 1 and 1.00000001, count as equal and are refused. This keeps x1 -
            // x0 in eval above zero.
            if (!c.points.empty() && x <= c.points.back().first)
                r_.fail(pts.at(i).at(0), "expected values in increasing order");
            c.points.emplace_back(x, y);
        }
        return c;
    }

    std::pair<float, float> pairOf(const DataNode& pt, const char* what) {
        if (!pt.isArray() || pt.size() != 2 || !pt.at(0).isNumber() || !pt.at(1).isNumber())
            r_.fail(pt, what);
        double x = 0, y = 0;
        r_.numberIn(pt.at(0), x, -1e9, 1e9);
        r_.numberIn(pt.at(1), y, -1e9, 1e9);
        return {float(x), float(y)};
    }

    // A source is either a sound file or a synthesis recipe. The presence of "file" decides, and
    // the function then returns before any recipe value is read, so `file` stays empty exactly for
    // synthesised sources.
    SourceDesc readSource(const DataNode& n) {
        r_.object(n);
        SourceDesc d;
        if (n.has("file")) {
            r_.keys(n, {"file", "note"});
            d.file = text(n, "file");
            if (d.file.empty()) r_.fail(n.get("file"), "expected a file name");
            return d;
        }
        r_.keys(n, {"seconds", "tempo", "wrap", "gain", "echo", "voices", "note"});
        d.seconds = num(n, "seconds", 1, 0.001, 120, true);
        d.tempo = num(n, "tempo", 60, 1, 1000);
        d.wrap = flag(n, "wrap", false);
        d.gain = float(num(n, "gain", 1, 0, 16));
        if (n.has("echo")) {
            DataNode e = n.get("echo");
            r_.object(e);
            r_.keys(e, {"delay", "feedback", "mix"});
            // The echo fields change only when an "echo" object is present; once it is, its delay
            // must be given while feedback and mix have defaults.
            d.echoDelay = float(num(e, "delay", 0.3, 0.001, 10, true));
            d.echoFeedback = float(num(e, "feedback", 0.3, 0, 0.95));
            d.echoMix = float(num(e, "mix", 0.3, 0, 1));
        }
        if (!n.has("voices")) r_.fail(n, "missing \"voices\" (or \"file\")");
        DataNode vs = list(n, "voices");
        if (vs.size() == 0 || vs.size() > 16) r_.fail(vs, "expected 1 to 16 voices");
        for (size_t i = 0; i < vs.size(); ++i)
            d.voices.push_back(readVoice(vs.at(i)));
        return d;
    }

    SynthVoice readVoice(const DataNode& n) {
        r_.object(n);
        r_.keys(n, {"wave", "gain", "unison", "detune", "transpose", "partials", "damping", "env", "filter",
                    "glide", "vibrato", "notes", "note"});
        SynthVoice v;
        r_.choice(n, "wave", v.wave, "wave",
                  {{"sine", Waveform::Sine},
                   {"triangle", Waveform::Triangle},
                   {"square", Waveform::Square},
                   {"saw", Waveform::Saw},
                   {"noise", Waveform::Noise}});
        v.gain = float(num(n, "gain", 1, 0, 16));
        v.unison = int(num(n, "unison", 1, 1, 8));
        v.detuneCents = float(num(n, "detune", 0, 0, 1200));
        v.transpose = float(num(n, "transpose", 0, -48, 48));
        v.damping = float(num(n, "damping", 0, 0, 1000));
        v.glide = float(num(n, "glide", 0, -48, 48));
        if (r_.arrayAt(n, "partials")) {
            DataNode ps = n.get("partials");
            for (size_t i = 0; i < ps.size(); ++i) {
                auto [ratio, gain] = pairOf(ps.at(i), "expected a pair [ratio > 0, gain]");
                // A ratio of 0 or below is refused here because pairOf only limits its numbers to
                // a wide range in both directions.
                if (ratio <= 0) r_.fail(ps.at(i), "expected a pair [ratio > 0, gain]");
                v.partials.emplace_back(ratio, gain);
            }
        }
        if (n.has("env")) {
            DataNode e = n.get("env");
            r_.object(e);
            r_.keys(e, {"attack", "decay", "sustain", "release"});
            v.attack = float(num(e, "attack", 0.01, 0, 60));
            v.decay = float(num(e, "decay", 0.1, 0, 60));
            v.sustain = float(num(e, "sustain", 1, 0, 1));
            v.release = float(num(e, "release", 0.1, 0.001, 60));
        }
        if (n.has("filter")) {
            DataNode f = n.get("filter");
            r_.object(f);
            r_.keys(f, {"type", "cutoff", "cutoffEnd", "q"});
            r_.choice(f, "type", v.filter, "filter type",
                      {{"lowpass", FilterType::Lowpass},
                       {"highpass", FilterType::Highpass},
                       {"bandpass", FilterType::Bandpass}});
            v.cutoff = float(num(f, "cutoff", 1000, 10, 22000, true));
            // Defaults to the cutoff just read, so a filter without "cutoffEnd" has equal start
            // and end values. The cutoff therefore has to be read first.
            v.cutoffEnd = float(num(f, "cutoffEnd", v.cutoff, 10, 22000));
            v.q = float(num(f, "q", 0.707, 0.1, 40));
        }
        if (n.has("vibrato")) {
            DataNode vb = n.get("vibrato");
            r_.object(vb);
            r_.keys(vb, {"rate", "depth"});
            v.vibratoRate = float(num(vb, "rate", 5, 0, 50, true));
            v.vibratoCents = float(num(vb, "depth", 10, 0, 1200, true));
        }
        DataNode ns = list(n, "notes");
        if (ns.size() > 4096) r_.fail(ns, "expected at most 4096 notes");
        // The wave has been read by now, which lets readNote accept notes without a pitch for
        // noise voices only. An empty note list is allowed.
        for (size_t i = 0; i < ns.size(); ++i)
            v.notes.push_back(readNote(ns.at(i), v.wave == Waveform::Noise));
        return v;
    }

    SynthNote readNote(const DataNode& n, bool noise) {
        r_.object(n);
        r_.keys(n, {"at", "len", "pitch", "vel"});
        SynthNote note;
        note.at = num(n, "at", 0, 0, 1e5, true);
        note.len = num(n, "len", 1, 0, 1e5, true);
        note.velocity = float(num(n, "vel", 1, 0, 4));
        if (!n.has("pitch")) {
            if (!noise) r_.fail(n, "missing \"pitch\"");
            // For a noise note, `hz` stays empty, so code using the notes must expect a note
            // without frequencies.
            return note;
        }
        DataNode pitch = n.get("pitch");
        // An array makes a chord: its pitches share one note's time, length and velocity.
        if (pitch.isArray()) {
            if (pitch.size() == 0) r_.fail(pitch, "expected at least one pitch");
            for (size_t i = 0; i < pitch.size(); ++i)
                note.hz.push_back(readPitch(pitch.at(i)));
        } else {
            note.hz.push_back(readPitch(pitch));
        }
        return note;
    }

    // "A4", "C#3", "Bb2", a MIDI note number, or {"hz": 440}.
    float readPitch(const DataNode& n) {
        double midi = 0;
        if (n.isNumber()) {
            // Fractions are kept, so 69.5 lies a quarter tone above A4, at about 452.9 Hz.
            midi = n.asDouble();
        } else if (n.isObject() && n.has("hz") && n.get("hz").isNumber() && n.size() == 1) {
            double hz = n.get("hz").asDouble();
            if (hz <= 0 || hz > 20000) r_.fail(n.get("hz"), "expected a frequency from 0 to 20000 Hz");
            return float(hz);
        } else if (n.isString()) {
            const std::string s = n.asString();
            // Semitones above C, indexed from the letter A, because octave numbers change at C and
            // not at A.
            static const int semis[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
            const char* kName = "expected a note name such as \"A4\" or \"C#3\"";
            size_t i = 0;
            // Only the letter ignores case. The accidental is matched as written, so "bb2" reads
            // as B flat 2 while "BB2" fails.
            char letter = s.empty() ? 0 : char(std::toupper(static_cast<unsigned char>(s[0])));
            if (letter < 'A' || letter > 'G') r_.fail(n, kName);
            int semi = semis[letter - 'A'];
            ++i;
            if (i < s.size() && s[i] == '#')
                ++semi, ++i;
            else if (i < s.size() && s[i] == 'b')
                --semi, ++i;
            if (i >= s.size()) r_.fail(n, kName);
            int octave = 0;
            try {
                size_t used = 0;
                octave = std::stoi(s.substr(i), &used);
                // stoi stops at the first character that is no digit, so without this test "A4x"
                // would pass as A4. The throw joins the path of its own exceptions for missing or
                // oversized numbers.
                if (used != s.size() - i) throw std::invalid_argument("tail");
            } catch (const std::exception&) {
                r_.fail(n, kName);
            }
            // "Bb2" gives semi 11 - 1 = 10 and octave 2, so (2 + 1) * 12 + 10 = 46. The octave
            // belongs to the letter: "Cb4" is 60 - 1 = 59, the same pitch as "B3". "C-1" is 0, the
            // lowest pitch accepted.
            midi = (octave + 1) * 12 + semi;
        } else {
            r_.fail(n, "expected a note name, a MIDI number or {\"hz\": ...}");
        }
        if (midi < 0 || midi > 135) r_.fail(n, "expected a pitch from MIDI 0 to 135");
        // Equal temperament around A4, note 69 at 440 Hz: 46 becomes about 116.5 Hz. The upper
        // limit of 135 is about 19912 Hz, just inside the 20000 Hz limit of the "hz" form.
        return float(440.0 * std::pow(2.0, (midi - 69.0) / 12.0));
    }

    AudioBank& bank_;
    JsonReader& r_;
    const Resources& sandbox_;
    std::string folder_;
    std::map<std::string, int, std::less<>> named_;
    std::vector<std::string> sourcePaths_;
};

// The flag is set under the mutex so that the worker cannot test it, miss the change and then
// sleep through the notification. join waits for a render in progress, which still uses the
// members; jobs left in the queue are dropped.
AudioBank::~AudioBank() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(workMutex_);
        stopWork_ = true;
    }
    workWake_.notify_all();
    worker_.join();
}

// Gives each source an empty slot. Atomics can be neither copied nor moved, so ready_ is a plain
// array made once at its final size, not a growing vector. Calling this again would discard
// published buffers.
void AudioBank::sizeBuffers(size_t n) {
    buffers_.resize(n);
    queued_.assign(n, false);
    ready_ = std::make_unique<std::atomic<const SourceBuffer*>[]>(n);
    for (size_t i = 0; i < n; ++i)
        ready_[i].store(nullptr);
}

std::unique_ptr<AudioBank> AudioBank::load(const std::string& file, std::string& error) {
    std::string text;
    if (!StrictJson::readFile(file, text, error)) return nullptr;
    // A file name without a slash yields an empty folder, which parse turns into the current
    // directory.
    auto slash = file.find_last_of('/');
    return parse(text, file, slash == std::string::npos ? std::string() : file.substr(0, slash), error);
}

std::unique_ptr<AudioBank> AudioBank::load(const Resources& resources, const std::string& resourcePath,
                                           std::string& error) {
    auto found = resources.resolve(resourcePath);
    if (!found) {
        error = StrictJson::message(resourcePath, "", "file not found");
        return nullptr;
    }
    std::string text;
    if (!StrictJson::readFile(found->string(), text, error)) return nullptr;
    auto slash = resourcePath.find_last_of('/');
    // The folder is taken from the resource path, not from the resolved file, because the reader
    // resolves sound files as resource paths again. A bank "audio/main.json" that names "hit.wav"
    // looks for "audio/hit.wav".
    return parse(text, found->string(), resources,
                 slash == std::string::npos ? std::string() : resourcePath.substr(0, slash), error);
}

std::unique_ptr<AudioBank> AudioBank::parse(std::string_view text, const std::string& file,
                                            const std::string& baseDir, std::string& error) {
    // Without the game's assets at hand, the bank's own folder is the sandbox of its sound files.
    Log quiet;
    Resources sandbox(quiet, baseDir.empty() ? std::filesystem::path(".") : std::filesystem::path(baseDir));
    return parse(text, file, sandbox, "", error);
}

std::unique_ptr<AudioBank> AudioBank::parse(std::string_view text, const std::string& file,
                                            const Resources& sandbox, const std::string& folder,
                                            std::string& error) {
    auto doc = StrictJson::parse(text, file, error);
    if (!doc) return nullptr;
    std::unique_ptr<AudioBank> bank(new AudioBank());
    std::vector<std::string> errors;
    JsonReader r(file, errors, JsonReader::Mode::FirstError);
    // A failure anywhere in the reading makes run return false, and the half-filled bank is
    // destroyed on return. Callers get either a complete bank or null with `error` set.
    if (!r.run([&] { AudioBankReader(*bank, r, sandbox, folder).read(DataNode(doc.get(), "")); })) {
        error = errors.front();
        return nullptr;
    }
    return bank;
}

int AudioBank::findEvent(std::string_view path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? -1 : it->second;
}

// Renders one synthesised source and publishes it; a source that is already published returns at
// once. Memory is booked in steps so that the peak includes the work buffers. With 10 MB of
// working space and 2 MB stored, rendering goes up by 10, down by 8 and finally down by 2 as the
// kept bytes move to the resident count.
void AudioBank::prepareSource(int i, bool onWorker) {
    // Only the thread that rendered a source touches its slot before publishing it; the worker renders
    // only what the main thread queued, and the main thread renders only what it did not queue.
    if (source(i)) return;
    const SourceDesc& desc = sources_[size_t(i)];
    const auto working = std::ptrdiff_t(SourceBuilder::workingBytes(desc));
    account(0, working);
    // The second argument depends only on the index, so a source rendered again after eviction
    // gets the same one.
    auto buf = std::make_unique<SourceBuffer>(SourceBuilder::synthesize(desc, std::uint32_t(i + 1)));
    if (!onWorker) rendersOffWorker_.fetch_add(1);
    // Once rendered, only the stored copy is left of the working buffers.
    const auto stored = std::ptrdiff_t(buf->bytes());
    account(0, stored - working);
    if (willStream(i) && buf->channels == 1) {
        std::string error, folder;
        {
            // Copied under the lock, so that setStreamFolder may run meanwhile and the lock is not
            // held during the file work.
            std::lock_guard lock(memoryMutex_);
            folder = streamFolder_;
        }
        // A failed move does not stop the publishing below. Only the first message is kept, with
        // the source's name or, for an inline source, its index.
        if (!SourceStreamer::moveToFile(*buf, error, folder)) {
            std::lock_guard lock(memoryMutex_);
            if (streamError_.empty())
                streamError_ = "\"" + (desc.name.empty() ? std::to_string(i) : desc.name) + "\": " + error;
        }
    }
    // Asks for the size again because a move to a file changes it; `stored` is the amount that was
    // booked as rendering.
    account(std::ptrdiff_t(buf->bytes()), -stored);
    const SourceBuffer* published = buf.get();
    // Ownership is in place before the pointer becomes visible. The release order makes the
    // finished samples visible to a thread that loads the pointer with acquire.
    buffers_[size_t(i)] = std::move(buf);
    ready_[size_t(i)].store(published, std::memory_order_release);
}

void AudioBank::setStreamFolder(const std::string& folder) {
    std::lock_guard lock(memoryMutex_);
    streamFolder_ = folder;
}

// Works before and after rendering, so lengths and memory can be planned without the samples. Even
// the shortest recipe counts as one frame.
std::int64_t AudioBank::sourceFrames(int i) const {
    if (const SourceBuffer* b = source(i)) return b->frames();
    // What synthesis will make: the recipe's length (decoded files are read with the bank).
    return std::int64_t(std::max(1.0, std::round(sources_[size_t(i)].seconds * kAudioRate)));
}

bool AudioBank::eventReady(int eventIndex) const {
    for (const LayerDesc& l : events_[size_t(eventIndex)].layers)
        if (!source(l.source)) return false;
    return true;
}

// Without a worker this blocks until all layers are rendered. With one it only queues them and
// returns, so eventReady tells when the event can be used.
void AudioBank::prepareEvent(int eventIndex) {
    if (!worker_.joinable()) {
        for (const LayerDesc& l : events_[size_t(eventIndex)].layers)
            prepareSource(l.source, false);
        return;
    }
    bool added = false;
    {
        std::lock_guard lock(workMutex_);
        for (const LayerDesc& l : events_[size_t(eventIndex)].layers) {
            // The mark is set as soon as a source is queued, so two layers or two events sharing
            // it cause a single render.
            if (queued_[size_t(l.source)] || source(l.source)) continue;
            queued_[size_t(l.source)] = true;
            work_.push_back(l.source);
            added = true;
        }
    }
    if (added) workWake_.notify_one();
}

void AudioBank::prepareAll() {
    // With the worker running, everything not yet handed to it is rendered here (a deliberate wait).
    for (size_t i = 0; i < sources_.size(); ++i) {
        bool queued = false;
        if (worker_.joinable()) {
            std::lock_guard lock(workMutex_);
            queued = queued_[i];
            // Marking it under the lock claims the source for this thread: a later prepareEvent
            // will not queue it as well. If the mark was already set, the source is left to the
            // worker.
            queued_[i] = true;
        }
        if (!queued) prepareSource(int(i), false);
    }
    // Waits for sources the worker took earlier, which may still be rendering. Without a worker
    // the loop is not entered, as everything was rendered above.
    while (worker_.joinable()) {
        bool all = true;
        for (size_t i = 0; i < sources_.size(); ++i)
            all = all && source(int(i));
        if (all) break;
        std::this_thread::yield();
    }
}

void AudioBank::startWorker() {
    if (worker_.joinable()) return;
    worker_ = std::thread([this] { work(); });
}

void AudioBank::work() {
    for (;;) {
        int next = -1;
        {
            std::unique_lock lock(workMutex_);
            workWake_.wait(lock, [this] { return stopWork_ || !work_.empty(); });
            // Tested before the queue, so stopping wins over jobs that are still waiting.
            if (stopWork_) return;
            next = work_.front();
            work_.pop_front();
        }
        // Runs after the lock's block has ended, so other threads can queue work during a long
        // render.
        prepareSource(next, true);
    }
}

// Applies signed changes to unsigned counters, relying on wraparound: with 1000 bytes resident and
// a change of -200, fetch_add returns 1000 and the sum comes to 800. The lock makes comparing and
// storing the peaks one step.
void AudioBank::account(std::ptrdiff_t sources, std::ptrdiff_t rendering) {
    std::lock_guard lock(memoryMutex_);
    const size_t now = resident_.fetch_add(size_t(sources)) + size_t(sources) + retiredBytes_.load();
    peak_.store(std::max(peak_.load(), now));
    renderingBytes_ += size_t(rendering);
    // The parts are kept together as they stood when the total was highest; they are not separate
    // maxima.
    const AudioMemory held{now, ringBytes_, renderingBytes_};
    if (held.total() > peakMemory_.total()) peakMemory_ = held;
}

void AudioBank::setRingBytes(size_t bytes) {
    {
        std::lock_guard lock(memoryMutex_);
        ringBytes_ = bytes;
    }
    // Changes no count but takes a new peak reading with the new ring size. account locks the same
    // mutex, hence the inner block that releases it first.
    account(0, 0);
}

AudioMemory AudioBank::peakMemory() const {
    std::lock_guard lock(memoryMutex_);
    return peakMemory_;
}

// A threshold of 0 or less turns streaming off, and a source exactly as long as the threshold
// stays in memory. The answer can be had before rendering because sourceFrames works from the
// recipe.
bool AudioBank::willStream(int i) const {
    const std::int64_t above = streamAbove_.load();
    return above > 0 && sources_[size_t(i)].file.empty() && sourceFrames(i) > above;
}

// Hands out a message at most once in the bank's life; later calls return an empty string even if
// another source fails.
std::string AudioBank::takeStreamError() {
    std::lock_guard lock(memoryMutex_);
    if (streamErrorTaken_ || streamError_.empty()) return {};
    streamErrorTaken_ = true;
    return streamError_;
}

void AudioBank::evict(int i, std::uint64_t mixesDone) {
    const SourceBuffer* b = source(i);
    // Decoded files stay (they are read once), and so do streamed sources (they hold no memory).
    if (!b || !sources_[size_t(i)].file.empty() || b->streamed()) return;
    {
        // Not queued any more: the next event that needs it hands it to the worker again.
        std::lock_guard lock(workMutex_);
        queued_[size_t(i)] = false;
    }
    // From here on new lookups find nothing, while the buffer lives on for a mix that already
    // holds the pointer. That is also why `b` can still be used below.
    ready_[size_t(i)].store(nullptr, std::memory_order_release);
    const size_t bytes = b->bytes();
    // Added to the retired count before leaving the resident one, so a total taken in between does
    // not miss these bytes.
    retiredBytes_.fetch_add(bytes);
    resident_.fetch_sub(bytes);
    retired_.push_back({std::move(buffers_[size_t(i)]), mixesDone});
}

// Estimates the memory held once this event and everything already queued are rendered: the
// resident bytes plus two bytes per frame of each pending source. A pending source of 48000 frames
// adds 96000 bytes; one that is ready or will be streamed adds nothing.
size_t AudioBank::bytesToPrepare(int eventIndex) const {
    size_t bytes = resident_.load();
    // Only synthesised sources are ever pending, and they are mono; a streamed one keeps nothing.
    auto pending = [this](size_t i) {
        return !source(int(i)) && !willStream(int(i)) ? size_t(sourceFrames(int(i))) * sizeof(std::int16_t)
                                                      : 0;
    };
    {
        std::lock_guard lock(workMutex_);
        for (size_t i = 0; i < queued_.size(); ++i)
            if (queued_[i]) bytes += pending(i);
    }
    // Queued sources were counted above, so only the others are added here.
    for (const LayerDesc& l : events_[size_t(eventIndex)].layers)
        if (!queued_[size_t(l.source)]) bytes += pending(size_t(l.source));
    return bytes;
}

// A buffer retired when 41 mixes were done is freed once the count reaches 42. Buffers still
// waiting are shifted to the front in their order, and the emptied tail is cut off.
void AudioBank::collect(std::uint64_t mixesDone) {
    // A mix under way when a source was dropped may still read it; it is over once the count moves on.
    size_t out = 0;
    for (Retired& r : retired_) {
        if (mixesDone > r.freeAfter) {
            retiredBytes_.fetch_sub(r.buffer->bytes());
            r.buffer.reset();
        } else {
            retired_[out++] = std::move(r);
        }
    }
    retired_.resize(out);
}

// Sums only what is published now; retired buffers are left out, unlike in the peak that account
// tracks.
size_t AudioBank::memoryBytes() const {
    size_t n = 0;
    for (size_t i = 0; i < sources_.size(); ++i)
        if (const SourceBuffer* b = source(int(i))) n += b->bytes();
    return n;
}

} // namespace engine
