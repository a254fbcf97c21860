#pragma once
// A seeded random source (xoshiro128**): the same seed gives the same sequence on every machine.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint32_t nextU32();
    // Uniform in [0, 1).
    float value();
    // Uniform float in [min, max].
    float Range(float min, float max);
    // Uniform int in [min, max) like the game's integer range; returns min when max <= min.
    int Range(int min, int max);

private:
    uint32_t s_[4];
};

} // namespace engine
