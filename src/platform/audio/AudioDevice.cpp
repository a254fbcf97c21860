#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioBankData.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine {

namespace {

// On a Linux machine with no sound card and no sound server, SDL's probing makes the ALSA library print
// lines of errors; such a machine has nothing to play on, so the engine does not ask.
bool nothingToPlayOn() {
#ifdef __linux__
    if (std::getenv("SDL_AUDIODRIVER")) return false; // the caller chose a driver (disk, dummy...)
    namespace fs = std::filesystem;
    std::error_code ec;
    auto exists = [&](const fs::path& p) { return fs::exists(p, ec); };
    if (std::getenv("PULSE_SERVER")) return false;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
        if (exists(fs::path(run) / "pulse" / "native") || exists(fs::path(run) / "pipewire-0")) return false;
    for (const auto& entry : fs::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().rfind("pcm", 0) == 0) return false;
    return true;
#else
    return false;
#endif
}

} // namespace

AudioDevice::~AudioDevice() {
    close();
}

bool AudioDevice::open(Pull pull, void* user, std::string& reason) {
    close();
    if (!SDL_WasInit(SDL_INIT_AUDIO) && nothingToPlayOn()) {
        reason = "no sound card or sound server on this machine";
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            reason = SDL_GetError();
            return false;
        }
        initialisedSubsystem_ = true;
    }
    // SDL's dummy driver plays nothing: opening it only starts a thread that sleeps through buffers, and
    // closing it again waits for that thread (tens of milliseconds of a start-up).
    if (const char* d = SDL_GetCurrentAudioDriver(); d && std::string(d) == "dummy") {
        reason = "SDL's dummy audio driver plays nothing";
        close();
        return false;
    }
    pull_ = pull;
    user_ = user;
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512; // about 11 ms: short enough for taps to feel immediate
    want.callback = &AudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the mixer always sees
    // 48 kHz stereo float.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        reason = SDL_GetError();
        close();
        return false;
    }
    const char* d = SDL_GetCurrentAudioDriver();
    driver_ = d ? d : "";
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::close() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (initialisedSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialisedSubsystem_ = false;
    }
    driver_.clear();
}

void AudioDevice::lock() {
    if (device_) SDL_LockAudioDevice(device_);
}

void AudioDevice::unlock() {
    if (device_) SDL_UnlockAudioDevice(device_);
}

void AudioDevice::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* dev = static_cast<AudioDevice*>(self);
    dev->pull_(dev->user_, reinterpret_cast<float*>(stream), bytes / int(sizeof(float) * 2));
}

} // namespace engine
