#pragma once
// Decodes sound files (WAV through SDL, Ogg Vorbis through stb_vorbis) into float buffers at the
// output rate, mono or stereo, so the mixer never converts anything while it plays.
#include "platform/audio/AudioBankData.h"

#include <string>

namespace engine {

class AudioFileDecoder {
public:
    // False with a reason ("cannot open", "not a WAV file: ...") when the file cannot be used.
    static bool decode(const std::string& path, SourceBuffer& out, std::string& reason);

private:
    static bool convert(const void* data, size_t bytes, int sdlFormat, int channels, int rate,
                        SourceBuffer& out, std::string& reason);
};

} // namespace engine
