#include "platform/audio/AudioBank.h"
#include "platform/data/JsonText.h"

#include "platform/audio/AudioFileDecoder.h"
#include "platform/audio/SourceBuilder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace engine {

using nlohmann::json;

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

int EventDesc::findParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

namespace {

// Thrown only inside the reader and caught in AudioBank::parse; nothing escapes the loader.
struct BankError {
    std::string path, reason;
};

} // namespace

// Walks the JSON with the path of every value at hand, so an error names exactly where it is.
class AudioBankReader {
public:
    AudioBankReader(AudioBank& bank, std::string baseDir) : bank_(bank), baseDir_(std::move(baseDir)) {}

    void read(const json& root) {
        expectObject(root, "");
        allowKeys(root, "", {"sources", "events"});
        if (root.contains("sources")) {
            const json& s = root["sources"];
            expectObject(s, "/sources");
            for (auto it = s.begin(); it != s.end(); ++it) {
                std::string p = "/sources/" + JsonText::pointerToken(it.key());
                SourceDesc d = readSource(it.value(), p);
                d.name = it.key();
                named_[it.key()] = addSource(std::move(d), p);
            }
        }
        if (!root.contains("events")) fail("", "missing \"events\"");
        const json& ev = root["events"];
        expectArray(ev, "/events");
        for (size_t i = 0; i < ev.size(); ++i) {
            std::string p = "/events/" + std::to_string(i);
            EventDesc e = readEvent(ev[i], p);
            if (bank_.byPath_.count(e.path)) fail(p + "/path", "duplicate event path \"" + e.path + "\"");
            bank_.byPath_.emplace(e.path, int(bank_.events_.size()));
            bank_.events_.push_back(std::move(e));
        }
        bank_.buffers_.resize(bank_.sources_.size());
        // Decoded sources are read now: a missing or broken file must fail the whole bank.
        for (size_t i = 0; i < bank_.sources_.size(); ++i) {
            const SourceDesc& d = bank_.sources_[i];
            if (d.file.empty()) continue;
            auto buf = std::make_unique<SourceBuffer>();
            std::string reason;
            if (!AudioFileDecoder::decode(d.file, *buf, reason)) fail(sourcePaths_[i] + "/file", reason);
            bank_.buffers_[i] = std::move(buf);
        }
    }

private:
    [[noreturn]] void fail(const std::string& path, std::string reason) {
        throw BankError{path.empty() ? "/" : path, std::move(reason)};
    }
    void expectObject(const json& j, const std::string& p) {
        if (!j.is_object()) fail(p, "expected an object, found " + JsonText::kindName(j));
    }
    void expectArray(const json& j, const std::string& p) {
        if (!j.is_array()) fail(p, "expected an array, found " + JsonText::kindName(j));
    }
    void allowKeys(const json& j, const std::string& p, std::initializer_list<const char*> keys) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : keys)
                known = known || it.key() == k;
            if (!known) fail(p + "/" + JsonText::pointerToken(it.key()), "unknown key");
        }
    }
    double number(const json& obj, const std::string& p, const char* key, double fallback,
                  bool required = false) {
        if (!obj.contains(key)) {
            if (required) fail(p, std::string("missing \"") + key + "\"");
            return fallback;
        }
        const json& v = obj[key];
        if (!v.is_number()) fail(p + "/" + key, "expected a number");
        double d = v.get<double>();
        if (!std::isfinite(d)) fail(p + "/" + key, "expected a finite number");
        return d;
    }
    double numberIn(const json& obj, const std::string& p, const char* key, double fallback, double lo,
                    double hi, bool required = false) {
        double d = number(obj, p, key, fallback, required);
        if (d < lo || d > hi) {
            std::ostringstream s;
            s << "expected a number from " << lo << " to " << hi << ", found " << d;
            fail(p + "/" + key, s.str());
        }
        return d;
    }
    bool boolean(const json& obj, const std::string& p, const char* key, bool fallback) {
        if (!obj.contains(key)) return fallback;
        if (!obj[key].is_boolean()) fail(p + "/" + key, "expected a bool");
        return obj[key].get<bool>();
    }
    std::string string(const json& obj, const std::string& p, const char* key, bool required) {
        if (!obj.contains(key)) {
            if (required) fail(p, std::string("missing \"") + key + "\"");
            return {};
        }
        if (!obj[key].is_string()) fail(p + "/" + key, "expected a string");
        return obj[key].get<std::string>();
    }

    int addSource(SourceDesc d, const std::string& path) {
        if (!d.file.empty()) d.file = resolve(d.file);
        bank_.sources_.push_back(std::move(d));
        sourcePaths_.push_back(path);
        return int(bank_.sources_.size() - 1);
    }
    std::string resolve(const std::string& file) const {
        if (file.empty() || file[0] == '/' || baseDir_.empty()) return file;
        return baseDir_ + "/" + file;
    }

    EventDesc readEvent(const json& j, const std::string& p) {
        expectObject(j, p);
        allowKeys(j, p,
                  {"path", "loop", "spatial", "fadeIn", "fadeOut", "volume", "minDistance", "maxDistance",
                   "parameters", "layers", "note"});
        EventDesc e;
        e.path = string(j, p, "path", true);
        if (e.path.rfind("event:/", 0) != 0 || e.path.size() <= 7)
            fail(p + "/path", "expected an event path starting with \"event:/\"");
        e.loop = boolean(j, p, "loop", false);
        e.spatial = boolean(j, p, "spatial", false);
        e.fadeIn = float(numberIn(j, p, "fadeIn", 0, 0, 600));
        e.fadeOut = float(numberIn(j, p, "fadeOut", 0, 0, 600));
        e.volume = float(numberIn(j, p, "volume", 1, 0, 16));
        e.minDistance = float(numberIn(j, p, "minDistance", 1, 0.001, 1e6));
        e.maxDistance = float(numberIn(j, p, "maxDistance", 20, 0.001, 1e6));
        if (e.maxDistance <= e.minDistance) fail(p + "/maxDistance", "expected more than minDistance");
        if (j.contains("note") && !j["note"].is_string()) fail(p + "/note", "expected a string");

        if (j.contains("parameters")) {
            const json& ps = j["parameters"];
            expectArray(ps, p + "/parameters");
            for (size_t i = 0; i < ps.size(); ++i) {
                std::string pp = p + "/parameters/" + std::to_string(i);
                ParameterDesc d = readParameter(ps[i], pp);
                if (e.findParameter(d.name) >= 0)
                    fail(pp + "/name", "duplicate parameter \"" + d.name + "\"");
                e.parameters.push_back(std::move(d));
            }
        }
        if (!j.contains("layers")) fail(p, "missing \"layers\"");
        const json& ls = j["layers"];
        expectArray(ls, p + "/layers");
        if (ls.empty() || ls.size() > size_t(kMaxLayers))
            fail(p + "/layers", "expected 1 to " + std::to_string(kMaxLayers) + " layers");
        for (size_t i = 0; i < ls.size(); ++i)
            e.layers.push_back(readLayer(ls[i], p + "/layers/" + std::to_string(i), e));
        return e;
    }

    ParameterDesc readParameter(const json& j, const std::string& p) {
        expectObject(j, p);
        allowKeys(j, p, {"name", "min", "max", "initial", "seekSpeed"});
        ParameterDesc d;
        d.name = string(j, p, "name", true);
        if (d.name.empty()) fail(p + "/name", "expected a non-empty name");
        d.min = float(number(j, p, "min", 0, true));
        d.max = float(number(j, p, "max", 0, true));
        if (d.max <= d.min) fail(p + "/max", "expected more than min");
        d.initial = float(numberIn(j, p, "initial", d.min, d.min, d.max));
        d.seekSpeed = float(numberIn(j, p, "seekSpeed", 0, 0, 1e9));
        return d;
    }

    LayerDesc readLayer(const json& j, const std::string& p, const EventDesc& e) {
        expectObject(j, p);
        allowKeys(j, p, {"source", "gain", "pan", "startOffset", "curves", "note"});
        LayerDesc l;
        if (!j.contains("source")) fail(p, "missing \"source\"");
        const json& s = j["source"];
        if (s.is_string()) {
            auto it = named_.find(s.get<std::string>());
            if (it == named_.end()) fail(p + "/source", "unknown source \"" + s.get<std::string>() + "\"");
            l.source = it->second;
        } else if (s.is_object()) {
            l.source = addSource(readSource(s, p + "/source"), p + "/source");
        } else {
            fail(p + "/source", "expected a source name or an object");
        }
        l.gain = float(numberIn(j, p, "gain", 1, 0, 16));
        l.pan = float(numberIn(j, p, "pan", 0, -1, 1));
        l.startOffset = numberIn(j, p, "startOffset", 0, 0, 3600);
        if (j.contains("curves")) {
            const json& cs = j["curves"];
            expectArray(cs, p + "/curves");
            for (size_t i = 0; i < cs.size(); ++i)
                l.curves.push_back(readCurve(cs[i], p + "/curves/" + std::to_string(i), e));
        }
        return l;
    }

    CurveDesc readCurve(const json& j, const std::string& p, const EventDesc& e) {
        expectObject(j, p);
        allowKeys(j, p, {"parameter", "points"});
        CurveDesc c;
        std::string name = string(j, p, "parameter", true);
        c.parameter = e.findParameter(name);
        if (c.parameter < 0) fail(p + "/parameter", "unknown parameter \"" + name + "\"");
        if (!j.contains("points")) fail(p, "missing \"points\"");
        const json& pts = j["points"];
        expectArray(pts, p + "/points");
        if (pts.empty()) fail(p + "/points", "expected at least one point");
        for (size_t i = 0; i < pts.size(); ++i) {
            std::string pp = p + "/points/" + std::to_string(i);
            const json& pt = pts[i];
            if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number() || !pt[1].is_number())
                fail(pp, "expected a pair [value, gain]");
            float x = pt[0].get<float>(), y = pt[1].get<float>();
            if (y < 0 || y > 16) fail(pp + "/1", "expected a gain from 0 to 16");
            if (!c.points.empty() && x <= c.points.back().first)
                fail(pp + "/0", "expected values in increasing order");
            c.points.emplace_back(x, y);
        }
        return c;
    }

    SourceDesc readSource(const json& j, const std::string& p) {
        expectObject(j, p);
        SourceDesc d;
        if (j.contains("file")) {
            allowKeys(j, p, {"file", "note"});
            d.file = string(j, p, "file", true);
            if (d.file.empty()) fail(p + "/file", "expected a file name");
            return d;
        }
        allowKeys(j, p, {"seconds", "tempo", "wrap", "gain", "echo", "voices", "note"});
        d.seconds = numberIn(j, p, "seconds", 1, 0.001, 120, true);
        d.tempo = numberIn(j, p, "tempo", 60, 1, 1000);
        d.wrap = boolean(j, p, "wrap", false);
        d.gain = float(numberIn(j, p, "gain", 1, 0, 16));
        if (j.contains("echo")) {
            const json& e = j["echo"];
            std::string ep = p + "/echo";
            expectObject(e, ep);
            allowKeys(e, ep, {"delay", "feedback", "mix"});
            d.echoDelay = float(numberIn(e, ep, "delay", 0.3, 0.001, 10, true));
            d.echoFeedback = float(numberIn(e, ep, "feedback", 0.3, 0, 0.95));
            d.echoMix = float(numberIn(e, ep, "mix", 0.3, 0, 1));
        }
        if (!j.contains("voices")) fail(p, "missing \"voices\" (or \"file\")");
        const json& vs = j["voices"];
        expectArray(vs, p + "/voices");
        if (vs.empty() || vs.size() > 16) fail(p + "/voices", "expected 1 to 16 voices");
        for (size_t i = 0; i < vs.size(); ++i)
            d.voices.push_back(readVoice(vs[i], p + "/voices/" + std::to_string(i)));
        return d;
    }

    SynthVoice readVoice(const json& j, const std::string& p) {
        expectObject(j, p);
        allowKeys(j, p,
                  {"wave", "gain", "unison", "detune", "transpose", "partials", "damping", "env", "filter",
                   "glide", "vibrato", "notes", "note"});
        SynthVoice v;
        std::string wave = string(j, p, "wave", true);
        if (wave == "sine")
            v.wave = Waveform::Sine;
        else if (wave == "triangle")
            v.wave = Waveform::Triangle;
        else if (wave == "square")
            v.wave = Waveform::Square;
        else if (wave == "saw")
            v.wave = Waveform::Saw;
        else if (wave == "noise")
            v.wave = Waveform::Noise;
        else
            fail(p + "/wave", "expected one of sine, triangle, square, saw, noise; found \"" + wave + "\"");
        v.gain = float(numberIn(j, p, "gain", 1, 0, 16));
        v.unison = int(numberIn(j, p, "unison", 1, 1, 8));
        v.detuneCents = float(numberIn(j, p, "detune", 0, 0, 1200));
        v.transpose = float(numberIn(j, p, "transpose", 0, -48, 48));
        v.damping = float(numberIn(j, p, "damping", 0, 0, 1000));
        v.glide = float(numberIn(j, p, "glide", 0, -48, 48));
        if (j.contains("partials")) {
            const json& ps = j["partials"];
            expectArray(ps, p + "/partials");
            for (size_t i = 0; i < ps.size(); ++i) {
                const json& pt = ps[i];
                if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number() || !pt[1].is_number() ||
                    pt[0].get<float>() <= 0)
                    fail(p + "/partials/" + std::to_string(i), "expected a pair [ratio > 0, gain]");
                v.partials.emplace_back(pt[0].get<float>(), pt[1].get<float>());
            }
        }
        if (j.contains("env")) {
            const json& e = j["env"];
            std::string ep = p + "/env";
            expectObject(e, ep);
            allowKeys(e, ep, {"attack", "decay", "sustain", "release"});
            v.attack = float(numberIn(e, ep, "attack", 0.01, 0, 60));
            v.decay = float(numberIn(e, ep, "decay", 0.1, 0, 60));
            v.sustain = float(numberIn(e, ep, "sustain", 1, 0, 1));
            v.release = float(numberIn(e, ep, "release", 0.1, 0.001, 60));
        }
        if (j.contains("filter")) {
            const json& f = j["filter"];
            std::string fp = p + "/filter";
            expectObject(f, fp);
            allowKeys(f, fp, {"type", "cutoff", "cutoffEnd", "q"});
            std::string type = string(f, fp, "type", true);
            if (type == "lowpass")
                v.filter = FilterType::Lowpass;
            else if (type == "highpass")
                v.filter = FilterType::Highpass;
            else if (type == "bandpass")
                v.filter = FilterType::Bandpass;
            else
                fail(fp + "/type", "expected one of lowpass, highpass, bandpass; found \"" + type + "\"");
            v.cutoff = float(numberIn(f, fp, "cutoff", 1000, 10, 22000, true));
            v.cutoffEnd = float(numberIn(f, fp, "cutoffEnd", v.cutoff, 10, 22000));
            v.q = float(numberIn(f, fp, "q", 0.707, 0.1, 40));
        }
        if (j.contains("vibrato")) {
            const json& vb = j["vibrato"];
            std::string vp = p + "/vibrato";
            expectObject(vb, vp);
            allowKeys(vb, vp, {"rate", "depth"});
            v.vibratoRate = float(numberIn(vb, vp, "rate", 5, 0, 50, true));
            v.vibratoCents = float(numberIn(vb, vp, "depth", 10, 0, 1200, true));
        }
        if (!j.contains("notes")) fail(p, "missing \"notes\"");
        const json& ns = j["notes"];
        expectArray(ns, p + "/notes");
        if (ns.size() > 4096) fail(p + "/notes", "expected at most 4096 notes");
        for (size_t i = 0; i < ns.size(); ++i)
            v.notes.push_back(readNote(ns[i], p + "/notes/" + std::to_string(i), v.wave == Waveform::Noise));
        return v;
    }

    SynthNote readNote(const json& j, const std::string& p, bool noise) {
        expectObject(j, p);
        allowKeys(j, p, {"at", "len", "pitch", "vel"});
        SynthNote n;
        n.at = numberIn(j, p, "at", 0, 0, 1e5, true);
        n.len = numberIn(j, p, "len", 1, 0, 1e5, true);
        n.velocity = float(numberIn(j, p, "vel", 1, 0, 4));
        if (!j.contains("pitch")) {
            if (!noise) fail(p, "missing \"pitch\"");
            return n;
        }
        const json& pitch = j["pitch"];
        if (pitch.is_array()) {
            if (pitch.empty()) fail(p + "/pitch", "expected at least one pitch");
            for (size_t i = 0; i < pitch.size(); ++i)
                n.hz.push_back(readPitch(pitch[i], p + "/pitch/" + std::to_string(i)));
        } else {
            n.hz.push_back(readPitch(pitch, p + "/pitch"));
        }
        return n;
    }

    // "A4", "C#3", "Bb2", a MIDI note number, or {"hz": 440}.
    float readPitch(const json& j, const std::string& p) {
        double midi = 0;
        if (j.is_number()) {
            midi = j.get<double>();
        } else if (j.is_object() && j.contains("hz") && j["hz"].is_number() && j.size() == 1) {
            double hz = j["hz"].get<double>();
            if (hz <= 0 || hz > 20000) fail(p + "/hz", "expected a frequency from 0 to 20000 Hz");
            return float(hz);
        } else if (j.is_string()) {
            const std::string s = j.get<std::string>();
            static const int semis[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
            size_t i = 0;
            char letter = s.empty() ? 0 : char(std::toupper(static_cast<unsigned char>(s[0])));
            if (letter < 'A' || letter > 'G') fail(p, "expected a note name such as \"A4\" or \"C#3\"");
            int semi = semis[letter - 'A'];
            ++i;
            if (i < s.size() && s[i] == '#')
                ++semi, ++i;
            else if (i < s.size() && s[i] == 'b')
                --semi, ++i;
            if (i >= s.size()) fail(p, "expected a note name such as \"A4\" or \"C#3\"");
            int octave = 0;
            try {
                size_t used = 0;
                octave = std::stoi(s.substr(i), &used);
                if (used != s.size() - i) throw std::invalid_argument("tail");
            } catch (...) {
                fail(p, "expected a note name such as \"A4\" or \"C#3\"");
            }
            midi = (octave + 1) * 12 + semi;
        } else {
            fail(p, "expected a note name, a MIDI number or {\"hz\": ...}");
        }
        if (midi < 0 || midi > 135) fail(p, "expected a pitch from MIDI 0 to 135");
        return float(440.0 * std::pow(2.0, (midi - 69.0) / 12.0));
    }

    AudioBank& bank_;
    std::string baseDir_;
    std::map<std::string, int, std::less<>> named_;
    std::vector<std::string> sourcePaths_;
};

AudioBank::~AudioBank() = default;

std::unique_ptr<AudioBank> AudioBank::load(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot open file";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string dir;
    auto slash = file.find_last_of('/');
    if (slash != std::string::npos) dir = file.substr(0, slash);
    return parse(ss.str(), file, dir, error);
}

std::unique_ptr<AudioBank> AudioBank::parse(std::string_view text, const std::string& file,
                                            const std::string& baseDir, std::string& error) {
    json root = json::parse(text.begin(), text.end(), nullptr, false, /*ignore_comments=*/true);
    if (root.is_discarded()) {
        // Parse again with exceptions only to learn where it failed; nothing leaves this function.
        try {
            json probe = json::parse(text.begin(), text.end(), nullptr, true, true);
            (void)probe;
            error = file + ": invalid JSON";
        } catch (const json::parse_error& e) {
            const std::string where = JsonText::position(text, e.byte);
            error = file + ": " + where + ": invalid JSON";
        }
        return nullptr;
    }
    std::unique_ptr<AudioBank> bank(new AudioBank());
    try {
        AudioBankReader(*bank, baseDir).read(root);
    } catch (const BankError& e) {
        error = file + ": " + e.path + ": " + e.reason;
        return nullptr;
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return nullptr;
    }
    return bank;
}

int AudioBank::findEvent(std::string_view path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? -1 : it->second;
}

void AudioBank::prepareSource(int i) {
    if (buffers_[size_t(i)]) return;
    buffers_[size_t(i)] =
        std::make_unique<SourceBuffer>(SourceBuilder::synthesize(sources_[size_t(i)], std::uint32_t(i + 1)));
}

void AudioBank::prepareEvent(int eventIndex) {
    for (const LayerDesc& l : events_[size_t(eventIndex)].layers)
        prepareSource(l.source);
}

void AudioBank::prepareAll() {
    for (size_t i = 0; i < sources_.size(); ++i)
        prepareSource(int(i));
}

size_t AudioBank::memoryBytes() const {
    size_t n = 0;
    for (const auto& b : buffers_)
        if (b) n += b->samples.size() * sizeof(float);
    return n;
}

} // namespace engine
