#include "app/App.h"

#include "app/InputDrivers.h"
#include "app/Validator.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SourceStreamer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StepTimer.h"
#include "platform/core/Time.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/SdlEventSource.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/services/Device.h"
#include "platform/services/Resources.h"

#include <SDL.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace velun {

namespace {

// The scene a run starts in when none is named: the first of these that exists.
const char* kDefaultScenes[] = {"1. OpenScene", "6_NonInfinityLighthouse", "Sandbox"};

// A whole number in [lo, hi], every character used: "12x", "1e3" and values past the type's range are
// refused.
template <class T> bool parseWhole(const std::string& s, T lo, T hi, T& out) {
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// PATH@FRAME, or PATH alone (frame -1: the last frame of the run). False when the frame is out of range.
bool parseScreenshot(const std::string& shot, std::string& path, long long& frame) {
    size_t at = shot.rfind('@');
    path = shot;
    frame = -1;
    if (at == std::string::npos || at + 1 >= shot.size() ||
        shot.find_first_not_of("0123456789", at + 1) != std::string::npos)
        return true;
    path = shot.substr(0, at);
    return parseWhole(shot.substr(at + 1), 0LL, std::numeric_limits<long long>::max(), frame);
}

// WxH, each side from 1 to 16384 pixels: far beyond any real screen, and a surface a renderer can make.
bool parseScreen(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    return parseWhole(s.substr(0, x), 1, 16384, w) && parseWhole(s.substr(x + 1), 1, 16384, h);
}

// Loads the first scene; false when it is missing or broken (the reason is in the log).
bool startScene(const AppOptions& o, engine::Engine& eng) {
    std::string scene = o.scene;
    if (scene.empty())
        for (const char* s : kDefaultScenes)
            if (eng.scenes().sceneExists(s)) {
                scene = s;
                break;
            }
    eng.scenes().onSceneActivated([&eng](const std::string& name) {
        if (eng.options().headless) {
            std::printf("scene: %s\n", name.c_str());
            std::fflush(stdout);
        } else {
            eng.log().info("scene: " + name);
        }
    });
    if (scene.empty() || !eng.scenes().LoadSceneNow(scene)) {
        std::printf("scene missing: %s\n", scene.c_str());
        if (!eng.scenes().sceneExists(scene)) {
            std::string names;
            for (const std::string& file : eng.resources().list("scenes", ".json"))
                names +=
                    (names.empty() ? "" : ", ") + file.substr(7, file.size() - 7 - 5); // scenes/NAME.json
            std::fprintf(stderr, "velun: the scenes are: %s\n", names.c_str());
        }
        return false;
    }
    return true;
}

// The window: SDL events become input, frames are paced to the target rate with the measured time.
int runWindow(const AppOptions& o, engine::Engine& eng, Uint64 startTicks) {
    engine::RenderDevice* dev = eng.renderDevice();
    if (!dev || !dev->window()) {
        std::fprintf(stderr, "velun: no window could be opened; try --headless\n");
        return kExitUsage;
    }
    InputDrivers drivers(eng, o);
    if (!drivers.ready()) return kExitDataError;
    if (!startScene(o, eng)) return kExitDataError;
    eng.renderer().setPresentFrames(false);
    eng.renderer().setDebugOverlay(o.debugOverlay);
    bool overlay = o.debugOverlay;
    engine::SdlEventSource source(eng.input());
    auto resize = [&] {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(dev->window(), &ww, &wh);
        eng.device().updateFromWindow(dev->window());
        source.setSizes(eng.device().screenWidth(), eng.device().screenHeight(), ww, wh);
    };
    resize();
    eng.device().setNeverSleep(true);
    eng.log().info("window: " + std::to_string(dev->width()) + "x" + std::to_string(dev->height()) + " " +
                   dev->driverName());
    int missingBefore = eng.scenes().missingScenes();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    long long frames = 0;
    while (!eng.device().quitRequested() && (o.frames < 0 || frames < o.frames)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT)
                eng.device().Quit();
            else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                                   e.window.event == SDL_WINDOWEVENT_RESIZED))
                resize();
            else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                eng.input().focusLost();
            else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat)
                eng.renderer().setDebugOverlay(overlay = !overlay);
            else
                source.handle(e);
        }
        Uint64 now = SDL_GetPerformanceCounter();
        // A stall (a dragged window, a breakpoint) does not turn into a jump of the game's time.
        double dt =
            o.fixedStep ? engine::Time::kFixedFrame : std::min(0.1, static_cast<double>(now - last) / freq);
        last = now;
        drivers.beforeFrame();
        eng.step(dt);
        drivers.afterFrame();
        dev->present();
        if (frames == 0)
            eng.log().info("first frame presented " + std::to_string(SDL_GetTicks64() - startTicks) +
                           " ms after start");
        ++frames;
        if (!drivers.failure().empty()) {
            std::printf("%s\n", drivers.failure().c_str());
            drivers.finish();
            return kExitWaitTimedOut;
        }
        if (drivers.runOver()) break;
        // An autoplay run ends where the built story ends, as it does headless.
        if (o.autoplay && eng.scenes().missingScenes() > missingBefore) {
            std::printf("scene missing: %s\n", eng.scenes().lastMissingScene().c_str());
            drivers.finish();
            return kExitDataError;
        }
        // Pace to the target frame rate; the next frame measures what really passed. A fixed-step run (bots,
        // tests) goes as fast as the machine draws.
        if (o.fixedStep) continue;
        double budget = 1.0 / std::max(1, eng.device().targetFrameRate());
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
    drivers.finish();
    eng.quit();
    return eng.scenes().dataErrors() > 0 ? kExitDataError : kExitOk;
}

int runHeadless(const AppOptions& o, engine::Engine& eng) {
    InputDrivers drivers(eng, o);
    if (!drivers.ready()) return kExitDataError;
    for (const std::string& shot : o.screenshots) {
        std::string path;
        long long frame = -1;
        parseScreenshot(shot, path, frame); // checked with the rest of the command line
        if (frame < 0) frame = o.frames < 0 ? 300 : o.frames;
        eng.renderer().requestScreenshot(path, frame);
    }
    eng.renderer().setDebugOverlay(o.debugOverlay);
    eng.renderer().setDrawOnlyScreenshotFrames(!o.screenshots.empty());
    if (!startScene(o, eng)) return kExitDataError;
    // With a script or the monkey and no --frames, the run lasts until they end (within a generous cap).
    bool driven = !o.input.empty() || o.monkey > 0 || o.autoplay;
    long long frames = o.frames >= 0 ? o.frames : (driven ? 30LL * 60 * 60 : 300);
    int missingBefore = eng.scenes().missingScenes();
    long long n = 0;
    int exitCode = kExitOk;
    // Headless runs never sleep, except with a real audio device (SDL_AUDIODRIVER=disk): the device plays in
    // real time, so the frames keep its pace and what it records matches the game.
    bool paced = eng.audio().output() == engine::AudioEngine::Output::Device;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    for (; n < frames; ++n) {
        Uint64 begin = SDL_GetPerformanceCounter();
        drivers.beforeFrame();
        eng.step();
        drivers.afterFrame();
        if (paced) {
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - begin) / freq;
            if (spent < engine::Time::kFixedFrame)
                SDL_Delay(static_cast<Uint32>((engine::Time::kFixedFrame - spent) * 1000));
        }
        if (!drivers.failure().empty()) {
            std::printf("%s\n", drivers.failure().c_str());
            exitCode = kExitWaitTimedOut;
            ++n;
            break;
        }
        if (eng.scenes().missingScenes() > missingBefore && o.autoplay) {
            std::printf("scene missing: %s\n", eng.scenes().lastMissingScene().c_str());
            ++n;
            break;
        }
        if ((o.frames < 0 && drivers.done()) || drivers.runOver()) {
            ++n;
            break;
        }
    }
    drivers.finish();
    // What the frame budget and the audio worker are judged by: the longest frame and the system that took
    // most of it.
    const engine::StepTimer& timer = eng.stepTimer();
    eng.log().info("longest frame step " + std::to_string(timer.longestFrameMs()) + " ms (" +
                   engine::StepTimer::name(timer.longestFrameSystem()) + " " +
                   std::to_string(timer.longestFrameSystemMs()) + " ms)");
    eng.log().info("audio: " + std::to_string(eng.audio().mainThreadSyntheses()) +
                   " sources synthesised on the main thread");
    const engine::AudioMemory peak = eng.audio().peakMemory();
    auto mb = [](size_t bytes) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", double(bytes) / double(1 << 20));
        return std::string(text);
    };
    eng.log().info("audio: peak " + mb(peak.total()) + " MB of audio memory held (sources " +
                   mb(peak.sources) + " MB, stream rings " + mb(peak.rings) + " MB, rendering " +
                   mb(peak.rendering) + " MB)");
    if (const engine::SourceStreamer* s = eng.audio().streamer())
        eng.log().info("audio: " + std::to_string(s->underruns()) + " stream underruns (" +
                       std::to_string(s->underrunFrames()) + " frames), " +
                       std::to_string(s->layersWithoutRing()) +
                       " layers found no free stream ring, at most " + std::to_string(s->peakRingsInUse()) +
                       " of " + std::to_string(s->rings()) + " rings in use");
    std::printf("done: frames=%lld scene=%s\n", n, eng.scenes().activeSceneName().c_str());
    eng.quit();
    if (exitCode != kExitOk) return exitCode;
    if (eng.scenes().dataErrors() > 0) return kExitDataError;
    if (o.autoplay && eng.scenes().missingScenes() > missingBefore) return kExitDataError;
    return kExitOk;
}

} // namespace

int App::run(int argc, char** argv) {
    // SDL's tick counter starts with the process's first SDL call: this one.
    Uint64 startTicks = SDL_GetTicks64();
    AppOptions o;
    // Numbers are taken as text and checked here, so that a value out of range is a usage error rather than
    // a value the option parser wrapped or saturated.
    std::string frames, dpi, seed, monkey;
    CLI::App cli{"Velun: a story told through touch puzzles."};
    cli.add_option("--scene", o.scene, "Scene to start in (exact name)");
    cli.add_flag("--headless", o.headless, "No window: fixed 1/30 s frames, never sleeps");
    cli.add_flag("--fixed-step", o.fixedStep, "In a window too: fixed 1/30 s frames, never waits");
    cli.add_option("--frames", frames, "Frames to run (headless default 300)");
    cli.add_option("--input", o.input, "Input script (JSON) to play");
    cli.add_option("--record", o.record, "Write what the player did as an input script");
    cli.add_option("--screenshot", o.screenshots, "PATH[@FRAME]: write a PNG of a frame (repeatable)");
    cli.add_option("--prefs", o.prefs, "Preferences file (default: the user data folder)");
    cli.add_option("--lang", o.lang,
                   "Language code (EN, FR, IT, GER, ES, RUSS, PO, KO, CH, CHT, JP) or locale");
    cli.add_option("--screen", o.screen, "Screen size WxH in pixels");
    cli.add_option("--dpi", dpi, "Screen DPI");
    cli.add_option("--assets", o.assets, "Assets folder");
    cli.add_option("--seed", seed, "Random seed");
    cli.add_option("--monkey", monkey, "Play N random gestures");
    cli.add_flag("--autoplay", o.autoplay, "Play each scene's playthrough script");
    cli.add_option("--stop-at", o.stopAt, "End the run (exit 0) when this scene becomes active");
    cli.add_flag("--validate", o.validate, "Check every scene and template, then exit");
    cli.add_flag("--debug-overlay", o.debugOverlay, "Draw names, colliders and events over the frame");
    cli.add_option("--log", o.log, "Also write the log to this file");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = cli.exit(e);
        return code == 0 ? kExitOk : kExitUsage;
    }
    auto usage = [](const char* message) {
        std::fprintf(stderr, "velun: %s\n", message);
        return kExitUsage;
    };
    constexpr long long kMaxCount = std::numeric_limits<long long>::max();
    if (!frames.empty() && !parseWhole(frames, 0LL, kMaxCount, o.frames))
        return usage("--frames takes a whole number of frames from 0");
    if (!seed.empty() && !parseWhole(seed, 0ULL, std::numeric_limits<unsigned long long>::max(), o.seed))
        return usage("--seed takes a whole number from 0 to 18446744073709551615");
    if (!monkey.empty() && !parseWhole(monkey, 0LL, kMaxCount, o.monkey))
        return usage("--monkey takes a whole number of gestures from 0");
    if (!dpi.empty()) {
        double v = 0;
        auto [end, ec] = std::from_chars(dpi.data(), dpi.data() + dpi.size(), v);
        if (ec != std::errc() || end != dpi.data() + dpi.size() || !std::isfinite(v) || v <= 0 ||
            v > std::numeric_limits<float>::max())
            return usage("--dpi takes a positive number");
        o.dpi = static_cast<float>(v);
    }
    for (const std::string& shot : o.screenshots) {
        std::string path;
        long long frame = 0;
        if (!parseScreenshot(shot, path, frame))
            return usage("--screenshot takes PATH or PATH@FRAME, FRAME a whole number from 0");
    }
    if (!o.lang.empty() && !engine::Device::isKnownLanguage(o.lang)) {
        std::fprintf(stderr, "velun: --lang takes one of %s, or a locale of one of those languages\n",
                     engine::Device::languageCodeList().c_str());
        return kExitUsage;
    }
    engine::EngineOptions eo;
    eo.headless = o.headless || o.validate;
    if (!parseScreen(o.screen, eo.width, eo.height))
        return usage("--screen takes WxH, each from 1 to 16384, e.g. 1280x720");
    eo.dpi = o.dpi;
    eo.assetsRoot = o.assets;
    eo.prefsPath = o.prefs;
    eo.language = o.lang;
    eo.seed = o.seed;
    eo.consoleLog = true;
    if (o.validate)
        eo.render = engine::EngineRender::None;
    else if (!o.headless)
        eo.render = engine::EngineRender::Window;
    else if (!o.screenshots.empty() || o.debugOverlay)
        eo.render = engine::EngineRender::Headless;
    if (!eo.headless) {
        engine::SdlEventSource::disableSyntheticEvents();
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
            std::fprintf(stderr, "velun: no display (%s); try ./play --headless\n", SDL_GetError());
            return kExitUsage;
        }
        // With no display SDL falls back on a driver that shows nothing; a window nobody sees is no game.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (!SDL_getenv("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
            std::fprintf(stderr, "velun: no display to open a window on; use --headless\n");
            SDL_Quit();
            return kExitUsage;
        }
    }
    engine::Engine eng(eo);
    if (!o.log.empty()) eng.log().openFile(o.log);
    if (o.validate) return Validator::run(eng) ? kExitOk : kExitDataError;
    return o.headless ? runHeadless(o, eng) : runWindow(o, eng, startTicks);
}

} // namespace velun
