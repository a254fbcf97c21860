/*
 * A small value type for colours: it builds them from floats or bytes, blends and multiplies them
 * per channel, and converts them back to bytes. Only Lerp's t and the byte conversion are clamped,
 * so the channels themselves may leave [0, 1].
 */
#pragma once
// A linear RGBA colour with float channels in [0, 1].
#include <cstdint>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color fromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static constexpr Color Lerp(Color x, Color y, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    uint8_t r8() const { return toByte(r); }
    uint8_t g8() const { return toByte(g); }
    uint8_t b8() const { return toByte(b); }
    uint8_t a8() const { return toByte(a); }

    friend constexpr bool operator==(Color x, Color y) {
        // Channels match when they differ by less than about 0.0001, far finer than one byte step
        // (about 0.0039).
        auto near = [](float p, float q) { return (p - q) * (p - q) < 1e-8f; };
        return near(x.r, y.r) && near(x.g, y.g) && near(x.b, y.b) && near(x.a, y.a);
    }

private:
    static uint8_t toByte(float v) {
        // Clamps first, since converting an out-of-range float is undefined, then rounds to
        // nearest: 0.5 gives 128 and 1.5 gives 255.
        return static_cast<uint8_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f);
    }
};

} // namespace engine
