#pragma once
// The engine's event-based audio: loads a bank, creates event instances by path, drives their
// parameters, stops and 3D placement from the main thread, and mixes them on an SDL device, on a
// silent output that follows the game clock, or offline into a buffer.
#include "platform/audio/AudioTypes.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioBank;
class AudioDevice;
class AudioMixer;
class SourceStreamer;
class Log;
class Resources;

class AudioEngine {
public:
    // Offline until a device or the silent output is chosen: nothing plays until render() is called.
    enum class Output { Offline, Silent, Device };

    explicit AudioEngine(Log& log);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // All or nothing: on an error the previous bank stays, and the error ("file: /json/path: reason")
    // is logged and kept in lastError(). A new bank ends every instance of the old one.
    bool loadBank(const std::string& file);
    // The bank of an assets folder; its sound files stay inside that folder.
    bool loadBank(const Resources& resources, const std::string& resourcePath);
    bool loadBankFromText(std::string_view json, const std::string& name);
    // A bank parsed elsewhere (the engine parses its own on a worker while the window opens); null with
    // the load's error when it failed.
    bool installBank(std::unique_ptr<AudioBank> bank, const std::string& name, const std::string& error);
    const std::string& lastError() const { return lastError_; }
    // Synthesises every source now instead of when an event is first created.
    void prepareAll();
    // Synthesises (or, rendering off the main thread, queues) the sources of one event ahead of its first
    // use, so a scene can ready the sounds it plays early; an unknown path does nothing.
    void prepareEvent(std::string_view path);
    // Sources synthesised on the main thread since the bank loaded (with a device open, the bank's worker
    // renders them instead, so this stays 0).
    int mainThreadSyntheses() const;

    // Opens the SDL device; when none opens (or the driver is SDL's dummy) the silent output is used,
    // with one log line. True when a real device plays.
    bool openDevice();
    void useSilentOutput();
    Output output() const { return output_; }
    // Sources are rendered on the bank's worker from now on (a device open does this by itself), so no
    // frame waits for synthesis; voices hold until their sources are ready.
    void renderOffThread();

    // Long sources (music, long loops) are kept in temporary files once rendered and play through a
    // pool of stream rings (`SourceStreamer`); a device open does this by itself, with a filler thread.
    // Without `fillerThread` the rings are filled only by fillStreams(), so an offline render stays
    // deterministic. The pool is made once (0: the default rings and ring length); later calls change
    // nothing.
    void streamLongSources(bool fillerThread, int rings = 0, int ringFrames = 0);
    // The folder streamed pieces' temporary files are made in (the game's data folder); empty: the
    // system's temporary folder.
    void setStreamFolder(std::string folder);
    void fillStreams();
    const SourceStreamer* streamer() const { return streamer_.get(); }

    // Main thread, once per frame: parameters glide at their seek speed, gains are published to the
    // mixer, and the silent output moves every voice on by dt.
    void update(double dtSeconds);

    // Offline output: mixes `frames` stereo frames (interleaved) with the state published so far.
    void render(float* interleavedStereo, int frames);

    // An unknown or empty path gives an invalid handle and one log line.
    EventHandle create(std::string_view path);
    void start(EventHandle h);
    void stop(EventHandle h, StopMode mode);
    // The handle turns stale now; the instance is destroyed once it has stopped.
    void release(EventHandle h);
    // Clamped to the parameter's range; the audible value moves toward it at the seek speed.
    bool setParameter(EventHandle h, std::string_view name, float value);
    // The value last set (not the gliding one); 0 for a stale handle or unknown name.
    float getParameter(EventHandle h, std::string_view name) const;
    // The gliding value the mix uses now.
    float getEffectiveParameter(EventHandle h, std::string_view name) const;
    void set3DAttributes(EventHandle h, Vector3 position);
    void setListener(Vector3 position) { listener_ = position; }
    Vector3 listener() const { return listener_; }
    PlaybackState state(EventHandle h) const;
    bool isValid(EventHandle h) const;
    // Creates, places, starts and releases an instance; a looping event plays its layers once.
    void playOneShot(std::string_view path, Vector3 position);

    bool hasEvent(std::string_view path) const;
    std::vector<std::string> parameterNames(std::string_view path) const;
    std::vector<std::string> eventPaths() const;
    // Instances that still hold a slot (including released ones that are fading out).
    int liveInstances() const;
    int playingVoices() const; // what the mixer plays (offline and silent outputs)
    // Rendered sources are kept up to this many bytes: past it, the ones no voice plays go, least
    // recently started first, and are rendered again when next needed. What plays is never dropped.
    // With music streamed, what stays in memory is effects: 16 MB holds dozens of them, and with the
    // 3 MB of stream rings and one 16 s piece being rendered (7.3 MB) the whole stays under 32 MB.
    static constexpr size_t kDefaultSourceBudget = size_t(16) << 20;
    void setSourceBudget(size_t bytes) { sourceBudget_ = bytes; }
    // Bytes of rendered samples held now, and the most held since the bank loaded.
    size_t sourceBytes() const;
    size_t peakSourceBytes() const;
    // The most bytes of audio samples held at once, all told (sources, stream rings, renders under way).
    AudioMemory peakMemory() const;

    // The player's two volume settings, 0 to 1: music (events under "event:/Music/") and every other
    // sound. Playing instances follow on the next update.
    void setMusicVolume(float v);
    void setEffectsVolume(float v);
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }

private:
    struct Instance {
        std::uint32_t generation = 1;
        bool used = false;
        bool released = false;
        bool once = false;
        int event = -1;
        PlaybackState state = PlaybackState::Stopped;
        std::uint32_t serial = 0;
        Vector3 position;
        std::vector<float> target, effective;
    };

    Instance* find(EventHandle h);
    const Instance* find(EventHandle h) const;
    int parameterIndex(const Instance& inst, std::string_view name) const;
    void free(int slot);
    void refreshControl(int slot);
    // A device now plays what the silent output only timed: the live instances get their samples.
    void leaveSilentOutput();
    void keepWithinBudget();
    // An instance of `event` is made or started: its sources are rendered if they are not, and marked
    // as just used.
    void want(int event, bool starting);
    void syncReports();
    // The bank streams its long sources when a pool is there to play them.
    void connectStreaming();

    Log& log_;
    std::unique_ptr<AudioBank> bank_;
    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<SourceStreamer> streamer_;
    std::string streamFolder_;
    std::vector<Instance> instances_;
    Output output_ = Output::Offline;
    bool offThread_ = false;
    Vector3 listener_;
    std::uint32_t nextSerial_ = 1;
    double silentCarry_ = 0;
    float musicVolume_ = 1, effectsVolume_ = 1;
    size_t sourceBudget_ = kDefaultSourceBudget;
    std::uint64_t useClock_ = 0;
    std::vector<std::uint64_t> lastUse_; // per source: when an event last started with it
    std::vector<char> playing_;          // per source, scratch: a voice may be reading it
    std::vector<int> spare_;             // scratch: sources that may go, oldest first
    std::string lastError_;
};

} // namespace engine
