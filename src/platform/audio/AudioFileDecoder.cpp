/*
 * Turns a .wav or .ogg file into samples at the engine's own rate, in mono or stereo. decode()
 * picks the reader by the file's ending, and both readers hand their raw samples to convert(),
 * which has SDL change format, channels and rate in one pass before the result is stored.
 */
#include "platform/audio/AudioFileDecoder.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#endif
// The Debian package ships the whole decoder in this header; this is its one translation unit.
#include <stb/stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
// stb_vorbis leaves these single-letter macros defined.
#undef L
#undef C
#undef R

namespace engine {

namespace {

// Only the path is lowered, so `suffix` must be given in lower case: "A.OGG" matches ".ogg".
bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

} // namespace

bool AudioFileDecoder::decode(const std::string& path, SourceBuffer& out, std::string& reason) {
    if (endsWith(path, ".ogg")) {
        int channels = 0, rate = 0;
        short* pcm = nullptr;
        int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &pcm);
        if (frames < 0 || !pcm) {
            reason = "cannot decode Ogg Vorbis file " + path;
            return false;
        }
        // The decoder counts frames per channel, while convert() wants bytes: 1000 stereo frames
        // are 1000 * 2 * 2 = 4000.
        bool ok = convert(pcm, size_t(frames) * size_t(channels) * sizeof(short), AUDIO_S16SYS, channels,
                          rate, out, reason);
        // The decoder allocated this buffer with malloc. convert() has copied what it needs, so it
        // is freed whether or not that worked.
        std::free(pcm);
        return ok;
    }
    if (endsWith(path, ".wav")) {
        SDL_AudioSpec spec{};
        Uint8* data = nullptr;
        Uint32 bytes = 0;
        if (!SDL_LoadWAV(path.c_str(), &spec, &data, &bytes)) {
            reason = std::string("cannot load WAV file ") + path + ": " + SDL_GetError();
            return false;
        }
        bool ok = convert(data, bytes, spec.format, spec.channels, spec.freq, out, reason);
        SDL_FreeWAV(data);
        return ok;
    }
    reason = "unsupported sound file (expected .wav or .ogg): " + path;
    return false;
}

bool AudioFileDecoder::convert(const void* data, size_t bytes, int sdlFormat, int channels, int rate,
                               SourceBuffer& out, std::string& reason) {
    if (channels < 1 || rate <= 0) {
        reason = "sound file has no channels";
        return false;
    }
    // Mono stays mono, and anything above two channels is mixed down to stereo.
    const int outChannels = std::min(channels, 2);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, SDL_AudioFormat(sdlFormat), Uint8(channels), rate, AUDIO_F32SYS,
                          Uint8(outChannels), kAudioRate) < 0) {
        reason = std::string("cannot convert sound: ") + SDL_GetError();
        return false;
    }
    // SDL converts in place, so the buffer needs room for the largest stage: 4000 bytes with a
    // len_mult of 4 take 16000.
    std::vector<Uint8> work(bytes * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), data, bytes);
    cvt.buf = work.data();
    cvt.len = int(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        reason = std::string("cannot convert sound: ") + SDL_GetError();
        return false;
    }
    // When the input already has the wanted form, no conversion runs and len_cvt does not apply;
    // the size is then that of the input.
    const size_t outBytes = cvt.needed ? size_t(cvt.len_cvt) : bytes;
    out.channels = outChannels;
    std::vector<float> values(outBytes / sizeof(float));
    std::memcpy(values.data(), work.data(), values.size() * sizeof(float));
    out.store(values);
    if (out.samples.empty()) {
        reason = "sound file is empty";
        return false;
    }
    return true;
}

} // namespace engine
