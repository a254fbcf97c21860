#pragma once
// Renders a synthesised source recipe (oscillators, noise, envelopes, filters, notes and chords on a
// tempo, an echo) into a mono buffer at the output rate. Deterministic: the same recipe and seed give
// the same samples.
#include "platform/audio/AudioBankData.h"

#include <cstdint>

namespace engine {

class SourceBuilder {
public:
    static SourceBuffer synthesize(const SourceDesc& desc, std::uint32_t seed);
    // The bytes of samples a render of `desc` holds at most while it runs: the float mix, the echo's
    // line, and the stored 16-bit copy.
    static size_t workingBytes(const SourceDesc& desc);

private:
    static void renderVoice(const SynthVoice& voice, const SourceDesc& desc, std::uint32_t seed,
                            std::vector<float>& out);
    static void applyEcho(const SourceDesc& desc, std::vector<float>& buf);
};

} // namespace engine
