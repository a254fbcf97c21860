/*
 * Loads the default asset bank into a real engine and checks it from two sides. One test compares
 * the parameter names of listed events with fixed tables. The other walks the bank's event paths,
 * renders them through play() and holds the measured peak and RMS against limits. Both stop at
 * once if the bank does not load, since the later checks would mean nothing without it.
 */
#include "platform/audio/AudioEngine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace engine;

namespace {

const std::string kBank = std::string(VELUN_DEFAULT_ASSETS) + "/audio/bank.json";

// Linear sample amplitudes taken over both channels together, not decibels; a silent buffer leaves
// both at 0.
struct Levels {
    double peak = 0, rms = 0;
};

// Plays an event for `seconds` with its parameters at `value` (or at their initial values) and measures it.
Levels play(AudioEngine& audio, const std::string& path, double seconds, const float* value = nullptr) {
    EventHandle h = audio.create(path);
    // Parameters are set before start(), so the first rendered block already has them. A null
    // value skips this and leaves the event in its initial state.
    if (value)
        for (const std::string& p : audio.parameterNames(path))
            audio.setParameter(h, p, *value);
    audio.start(h);
    audio.update(1.0 / 30);
    // The buffer is interleaved stereo at 48 kHz: 2 seconds give 96000 frames and 192000 floats.
    const int frames = int(seconds * 48000);
    std::vector<float> out(size_t(frames) * 2);
    audio.render(out.data(), frames);
    audio.stop(h, StopMode::Immediate);
    audio.release(h);
    audio.update(1.0 / 30);
    // One event is measured at a time on a shared engine. These 512 frames follow the immediate
    // stop and are thrown away, so they count neither for this event nor for the next one.
    std::vector<float> flush(512 * 2);
    audio.render(flush.data(), 512);
    Levels l;
    double sum = 0;
    for (float s : out) {
        l.peak = std::max(l.peak, double(std::abs(s)));
        sum += double(s) * s;
    }
    l.rms = std::sqrt(sum / double(out.size()));
    return l;
}

} // namespace

// Every parameter the stage scripts set or ramp must exist, byte for byte, on the event they drive.
TEST(AudioPlaceholderBank, MusicEventsExposeTheParametersTheStoryRamps) {
    Log log;
    AudioEngine audio(log);
    ASSERT_TRUE(audio.loadBank(kBank)) << audio.lastError();
    const struct {
        const char* event;
        std::vector<std::string> parameters;
    } table[] = {
        {"Tormenta", {"Blanco"}},
        {"FaroConNubes", {"Transición 1", "Transición 2"}},
        {"CaminataFaroYCloseUp", {"Begin", "Anochecer"}},
        {"HombreEchadoYFaroInf", {"Master Inicio", "Faro infinito", "Entras a las tuberías"}},
        {"VueloAve", {"Fondo vuelo de ave", "Final del ave"}},
        {"FondoJuegoMusical", {"Créditos", "entierro"}},
        {"TransicionAMontaña", {"fadeout", "dist", "bye"}},
        {"MundoBlanco", {"Gira", "Círculo 1", "Círculo 2", "Círculo 3"}},
        {"MelodiaCompletaTutti", {"Inicio", "Transición 2", "Créditos"}},
        {"Caminata", {"Transición 1", "Anochecer", "Hombre echado con estrellas", "Fadeout"}},
        {"Remember", {"Reloj"}},
        {"Chimes", {"bye"}},
        {"RaizCrece", {"End"}},
    };
    for (const auto& row : table) {
        // A row stands for two events, the piece and its "_Loop" twin, which must list the same
        // names in the same order, as the vectors are compared element by element.
        for (std::string path :
             {std::string("event:/Music/") + row.event, std::string("event:/Music/") + row.event + "_Loop"}) {
            ASSERT_TRUE(audio.hasEvent(path)) << path;
            EXPECT_EQ(audio.parameterNames(path), row.parameters) << path;
        }
    }
    const struct {
        const char* path;
        std::vector<std::string> parameters;
    } others[] = {
        {"event:/Music/EyeTransition",
         {"1", "2", "3", "4", "5", "Celebración 1", "Celebración 2", "Fade Out"}},
        {"event:/Music/SunAppear", {"El sol toca el ojo"}},
        {"event:/Music/DeadManAppear", {"Transición 1", "Transición 2"}},
        {"event:/SFX/Candles/WhitePaper", {"Transición 2"}},
        {"event:/SFX/Candles/StarLoop", {"Transición 2", "Montaña"}},
        {"event:/SFX/Candles/ItsTimeTouch", {"Transición 2"}},
        {"event:/SFX/RotationPuzzle/BlackLightAppear", {"Vuelves al faro infinito"}},
        {"event:/SFX/LighthouseWheel/BigStarTranslation", {"Transición 2"}},
    };
    for (const auto& row : others)
        EXPECT_EQ(audio.parameterNames(row.path), row.parameters) << row.path;
}

// Every event makes a sound that neither clips nor vanishes; pieces are heard with all their layers in.
TEST(AudioPlaceholderBank, EveryEventIsAudibleAndDoesNotClip) {
    Log log;
    AudioEngine audio(log);
    ASSERT_TRUE(audio.loadBank(kBank)) << audio.lastError();
    const bool report = std::getenv("VELUN_AUDIO_LEVELS") != nullptr;
    for (const std::string& path : audio.eventPaths()) {
        // True for anything outside SFX and also for SFX with parameters, so
        // "event:/SFX/Candles/StarLoop" gets 4 seconds and the higher RMS floor.
        const bool music = path.rfind("event:/SFX/", 0) != 0 || !audio.parameterNames(path).empty();
        // The length test keeps size() - 5 from wrapping around on a short path. The underscore
        // matters: "StarLoop" ends in "rLoop" and is still measured.
        if (path.size() > 5 && path.compare(path.size() - 5, 5, "_Loop") == 0) continue; // same sources
        // Full value for rising parameters, and the piece's own initial state.
        const float full = 100, none = 0;
        Levels a = play(audio, path, music ? 4.0 : 2.0, &full);
        Levels b = play(audio, path, music ? 4.0 : 2.0, &none);
        Levels c = play(audio, path, music ? 4.0 : 2.0);
        // A piece may be silent in some states, such as with its parameters at 0, so the floor
        // applies to the loudest of the three runs while the peak limit holds for all of them.
        const double loudest = std::max({a.rms, b.rms, c.rms});
        if (report)
            std::printf("%-52s peak %.3f/%.3f/%.3f rms %.3f/%.3f/%.3f\n", path.c_str(), a.peak, b.peak,
                        c.peak, a.rms, b.rms, c.rms);
        EXPECT_LT(std::max({a.peak, b.peak, c.peak}), 0.99) << path;
        EXPECT_GT(loudest, music ? 0.02 : 0.005) << path;
    }
}
