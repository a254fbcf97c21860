#pragma once
// The SDL audio output: opens a 48 kHz stereo float device whose callback pulls samples from the
// mixer on SDL's audio thread.
#include <cstdint>
#include <string>

namespace engine {

class AudioDevice {
public:
    using Pull = void (*)(void* user, float* out, int frames);

    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // False with a reason when there is no usable device. The driver name is SDL's ("pulseaudio",
    // "alsa", "disk", "dummy").
    bool open(Pull pull, void* user, std::string& reason);
    void close();
    bool isOpen() const { return device_ != 0; }
    const std::string& driver() const { return driver_; }

    // Keeps the callback from running, for changes the mixer must not see half done.
    void lock();
    void unlock();

private:
    static void callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    bool initialisedSubsystem_ = false;
    Pull pull_ = nullptr;
    void* user_ = nullptr;
    std::string driver_;
};

} // namespace engine
