/*
 * Checks how bank JSON is accepted or refused, when sources get their samples, and how precisely
 * stored samples read back. Small texts go straight to AudioBank::parse, and files go through
 * AudioBank::load or, where logging, lastError() and the previously loaded bank matter, through
 * AudioEngine::loadBank. Error messages are compared in full, from file name through JSON path to
 * reason, so rewording one in the parser means changing it here too. Sample data is read back
 * through SourceBuffer, without playing anything.
 */
#include "platform/audio/AudioBank.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Ends in a slash, so a file name can be appended directly.
const std::string kFixtures = std::string(VELUN_TEST_DATA) + "/fixtures/audio/";

// A valid one-event bank with one spot replaced, so each case shows a single fault.
std::string bankWith(const std::string& event) {
    // The event text is pasted in as it is, without escaping or checking, which is what lets a
    // case pass malformed JSON through here. The part in front of it is 12 characters long, which
    // matters for errors that name a column.
    return R"({"events": [)" + event + "]}";
}
const std::string kTone =
    R"({"seconds": 1, "voices": [{"wave": "sine", "notes": [{"at": 0, "len": 1, "pitch": "A4"}]}]})";

} // namespace

// The same text has to turn up twice: bare in lastError(), and behind "audio: " in the log.
// Indices in the JSON path count from zero, so /events/1/layers/0 is the first layer of the second
// event.
TEST(AudioBank, BrokenFixtureNamesFileJsonPathAndReason) {
    Log log;
    AudioEngine audio(log);
    const std::string file = kFixtures + "bad_gain.json";
    EXPECT_FALSE(audio.loadBank(file));
    const std::string why = ": /events/1/layers/0/gain: expected a number from 0 to 16, found a string";
    EXPECT_EQ(audio.lastError(), file + why);
    EXPECT_TRUE(log.contains("audio: " + file + why));
    EXPECT_FALSE(audio.hasEvent("event:/A")) << "nothing of a bad bank is loaded";
}

TEST(AudioBank, ABadBankKeepsThePreviousOne) {
    Log log;
    AudioEngine audio(log);
    ASSERT_TRUE(audio.loadBank(kFixtures + "test_bank.json"));
    // Created before the failing loads, so that isValid() below shows that live instances survive
    // them as well as the event list.
    EventHandle h = audio.create("event:/Test/Fade");
    EXPECT_FALSE(audio.loadBank(kFixtures + "bad_gain.json"));
    EXPECT_TRUE(audio.hasEvent("event:/Test/Fade"));
    EXPECT_TRUE(audio.isValid(h));
    EXPECT_FALSE(audio.loadBank(kFixtures + "no_such_bank.json"));
    // A missing file has no place inside the JSON to point to, so the path is the root, "/".
    EXPECT_EQ(audio.lastError(), kFixtures + "no_such_bank.json: /: file not found");
}

// Each row pairs a bank text with the complete error it must give. A new row should hold one fault
// only, otherwise its expected text depends on the order in which the parser checks things.
TEST(AudioBank, EveryFaultIsReportedWithItsPath) {
    struct Case {
        // Columns count from 1 over the whole text, including what bankWith() puts in front. In
        // the 1e999 row the number starts at character 56 of the event, and 12 + 56 gives the
        // expected column 68.
        std::string text, error;
    } cases[] = {
        {"{\"events\": [}",
         "b.json: /events/0: line 1, column 13: invalid JSON (syntax error while parsing value - "
         "unexpected '}'; expected '[', '{', or a literal)"},
        {"[]", "b.json: /: expected an object, found an array"},
        {"{}", "b.json: /: missing \"events\""},
        {"{\"events\": [], \"extra\": 1}", "b.json: /extra: unknown key \"extra\""},
        {bankWith(R"({"layers": [{"source": )" + kTone + "}]}"), "b.json: /events/0: missing \"path\""},
        {bankWith(R"({"path": "Music/A", "layers": [{"source": )" + kTone + "}]}"),
         "b.json: /events/0/path: expected an event path starting with \"event:/\""},
        {bankWith(R"({"path": "event:/A", "layers": []})"),
         "b.json: /events/0/layers: expected 1 to 8 layers"},
        {bankWith(R"({"path": "event:/A", "loop": 1, "layers": [{"source": )" + kTone + "}]}"),
         "b.json: /events/0/loop: expected a boolean, found a number"},
        {bankWith(R"({"path": "event:/A", "fadeOut": -1, "layers": [{"source": )" + kTone + "}]}"),
         "b.json: /events/0/fadeOut: expected a number from 0 to 600, found -1"},
        {bankWith(R"({"path": "event:/A", "parameters": [{"name": "X", "min": 0, "max": 100, "initial": 120}],
                     "layers": [{"source": )" +
                  kTone + "}]}"),
         "b.json: /events/0/parameters/0/initial: expected a number from 0 to 100, found 120"},
        {bankWith(
             R"({"path": "event:/A", "parameters": [{"name": "X", "min": 0, "max": 1}, {"name": "X", "min": 0, "max": 1}],
                     "layers": [{"source": )" +
             kTone + "}]}"),
         "b.json: /events/0/parameters/1/name: duplicate parameter \"X\""},
        {bankWith(R"({"path": "event:/A", "parameters": [{"name": "Fadeout", "min": 0, "max": 1}],
                     "layers": [{"source": )" +
                  kTone + R"(, "curves": [{"parameter": "fadeout", "points": [[0, 1]]}]}]})"),
         "b.json: /events/0/layers/0/curves/0/parameter: unknown parameter \"fadeout\""},
        {bankWith(R"({"path": "event:/A", "parameters": [{"name": "X", "min": 0, "max": 1}],
                     "layers": [{"source": )" +
                  kTone + R"(, "curves": [{"parameter": "X", "points": [[1, 1], [0, 0]]}]}]})"),
         "b.json: /events/0/layers/0/curves/0/points/1/0: expected values in increasing order"},
        {bankWith(R"({"path": "event:/A", "layers": [{"source": "pad"}]})"),
         "b.json: /events/0/layers/0/source: unknown source \"pad\""},
        {bankWith(
             R"({"path": "event:/A", "layers": [{"source": {"seconds": 1, "voices": [{"wave": "sinus", "notes": []}]}}]})"),
         "b.json: /events/0/layers/0/source/voices/0/wave: unknown wave \"sinus\" (sine, triangle, square, "
         "saw "
         "or noise)"},
        {bankWith(
             R"({"path": "event:/A", "layers": [{"source": {"seconds": 1, "voices": [{"wave": "saw", "notes": [{"at": 0, "len": 1, "pitch": "H2"}]}]}}]})"),
         "b.json: /events/0/layers/0/source/voices/0/notes/0/pitch: expected a note name such as \"A4\" or "
         "\"C#3\""},
        {bankWith(R"({"path": "event:/A", "layers": [{"source": {"file": "missing.ogg"}}]})"),
         "b.json: /events/0/layers/0/source/file: file not found: \"missing.ogg\""},
        {bankWith(R"({"path": "event:/A", "layers": [{"source": {"file": "../../outside.wav"}}]})"),
         "b.json: /events/0/layers/0/source/file: refused: \"../../outside.wav\" leaves the assets folder"},
        {bankWith(R"({"path": "event:/A", "layers": [{"source": {"file": "/etc/passwd"}}]})"),
         "b.json: /events/0/layers/0/source/file: refused: \"/etc/passwd\" leaves the assets folder"},
        {bankWith(R"({"path": "event:/A", "layers": [{"source": {"seconds": 1e999}}]})"),
         "b.json: /events/0/layers/0/source/seconds: line 1, column 68: the number 1e999 is out of range"},
        {R"({"events": [{"path": "event:/A", "layers": [{"source": )" + kTone +
             R"(}]}, {"path": "event:/A", "layers": [{"source": )" + kTone + "}]}]}",
         "b.json: /events/1/path: duplicate event path \"event:/A\""},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so a message left by one row cannot satisfy the next.
        std::string error;
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and printing the
        // bank text tells which row it was.
        EXPECT_EQ(AudioBank::parse(c.text, "b.json", "", error), nullptr) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Two events name the same source, which must be kept once and rendered once. The single note
// lists three pitches and must become one note with three frequencies.
TEST(AudioBank, NotesChordsAndSharedSources) {
    const std::string text = R"({
      "sources": {"pad": {"seconds": 2, "tempo": 120, "wrap": true,
                          "voices": [{"wave": "saw", "unison": 2, "detune": 8,
                                      "filter": {"type": "lowpass", "cutoff": 900},
                                      "notes": [{"at": 0, "len": 4, "pitch": ["A3", "C4", "E4"]}]}]}},
      "events": [{"path": "event:/Music/A", "loop": true, "layers": [{"source": "pad"}]},
                 {"path": "event:/Music/A_Loop", "loop": true, "layers": [{"source": "pad", "gain": 0.5}]}]})";
    std::string error;
    auto bank = AudioBank::parse(text, "b.json", "", error);
    ASSERT_NE(bank, nullptr) << error;
    EXPECT_EQ(bank->sourceCount(), 1u) << "both versions share the rendered pad";
    const SynthNote& n = bank->sourceDesc(0).voices[0].notes[0];
    ASSERT_EQ(n.hz.size(), 3u);
    EXPECT_NEAR(n.hz[0], 220.0, 1e-3);
    // C4 lies nine semitones below A4: 440 * 2^(-9/12) = 261.626 Hz.
    EXPECT_NEAR(n.hz[1], 261.626, 1e-3);
    EXPECT_EQ(bank->source(0), nullptr) << "rendered on first use";
    // Preparing just the second event is enough to fill source 0, which the first event uses too.
    bank->prepareEvent(bank->findEvent("event:/Music/A_Loop"));
    ASSERT_NE(bank->source(0), nullptr);
    // 2 s at 48000 frames a second.
    EXPECT_EQ(bank->source(0)->frames(), 96000);
    EXPECT_EQ(bank->memoryBytes(), 96000u * 2) << "two seconds of mono, two bytes a sample";
    // The bank's only source is now rendered, so the resident bytes equal the total.
    EXPECT_EQ(bank->residentBytes(), bank->memoryBytes());
}

// With a step of peak / 32767, rounding to the nearest step is off by at most half a step. For the
// faint case the peak is 0.002 and half a step is about 3e-8, so 5e-7 survives; against a fixed
// full scale of 1 the step would be about 3e-5 and that value would be lost.
TEST(AudioBank, StoredSamplesReadBackWithinHalfAStepOfTheirPeak) {
    // Each source is stored against its own peak: a loud one never clips, a quiet one keeps its detail.
    const std::vector<std::vector<float>> cases = {
        {0.f, 0.5f, -0.25f, 1e-4f, 0.999f},
        {0.f, 3.f, -7.5f, 0.01f},    // past full scale
        {2e-3f, -1e-3f, 5e-7f, 0.f}, // a faint tail
        {0.f, 0.f},                  // silence
    };
    for (const std::vector<float>& values : cases) {
        SourceBuffer buf;
        buf.store(values);
        // Fatal on a mismatch, because the loop below indexes the buffer by the positions in
        // values.
        ASSERT_EQ(buf.samples.size(), values.size());
        EXPECT_EQ(buf.bytes(), values.size() * 2);
        float peak = 0;
        for (float v : values)
            peak = std::max(peak, std::abs(v));
        for (size_t i = 0; i < values.size(); ++i) {
            // The factor 1.001 leaves room for float rounding on top of the half step. For silence
            // the peak is 0 and so is the tolerance: the zeros must come back as exact zeros, with
            // no division by the peak spoiling them.
            EXPECT_NEAR(buf.at(i), values[i], peak / 32767 / 2 * 1.001f) << "sample " << i;
            // Comparing floats with == is sound here, since peak was copied from one of these same
            // values.
            if (std::abs(values[i]) == peak) {
                EXPECT_FLOAT_EQ(buf.at(i), values[i]) << "the peak is exact";
            }
        }
    }
}

TEST(AudioBank, WavFilesAreConvertedToTheOutputRate) {
    std::string error;
    auto bank = AudioBank::load(kFixtures + "wav_bank.json", error);
    ASSERT_NE(bank, nullptr) << error;
    const SourceBuffer* buf = bank->source(0);
    // Unlike a synthesised source, which is null until an event is prepared, a file source has its
    // samples without any prepareEvent() call.
    ASSERT_NE(buf, nullptr) << "decoded at load";
    EXPECT_EQ(buf->channels, 1);
    // 0.1 s is 2205 frames at 22050 Hz and 4800 at 48 kHz. The tolerance of 48 frames, 1 ms,
    // allows for what the converter does at the ends.
    EXPECT_NEAR(double(buf->frames()), 4800.0, 48.0) << "0.1 s at 22050 Hz becomes 0.1 s at 48 kHz";
    float peak = 0;
    for (size_t i = 0; i < buf->samples.size(); ++i)
        peak = std::max(peak, std::abs(buf->at(i)));
    // Conversion computes new samples between the old ones, so the peak is only expected to land
    // near 0.5.
    EXPECT_NEAR(peak, 0.5f, 0.03f);
}
