/*
 * Generates repeatable random numbers from four 32-bit words of state. reseed fills them, nextU32
 * advances them, and the float and integer draws each derive from one nextU32 step, so adding or
 * removing a draw shifts the results that follow.
 */
#include "platform/math/Random.h"

namespace engine {

void Random::reseed(uint64_t seed) {
    // splitmix64 spreads the seed over the state.
    for (auto& s : s_) {
        seed += 0x9E3779B97F4A7C15ull;
        uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        s = static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
    }
    // An all-zero state would yield zeros forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

static uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t Random::nextU32() {
    uint32_t result = rotl(s_[1] * 5, 7) * 9;
    // Taken before s_[1] changes; the xors below also depend on their order, as later ones read
    // words already updated.
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

float Random::value() {
    // The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24.
    return (nextU32() >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    // An empty range returns without advancing the sequence.
    if (max <= min) return min;
    return min + static_cast<int>(nextU32() % static_cast<uint32_t>(max - min));
}

} // namespace engine
