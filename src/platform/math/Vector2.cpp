/*
 * Measures angles between 2D vectors from their dot product, with the cross product supplying the
 * sign.
 */
#include "platform/math/Vector2.h"

#include "platform/math/Mathf.h"

#include <cmath>

namespace engine {

float Vector2::Angle(Vector2 a, Vector2 b) {
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (d < 1e-15f) return 0;
    // Rounding may push the cosine past 1, where acos gives NaN.
    return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 a, Vector2 b) {
    // Positive when b lies counter-clockwise of a: (1, 0) to (0, 1) gives +90. Opposite vectors
    // with s at 0 give +180.
    float s = a.x * b.y - a.y * b.x;
    return Angle(a, b) * (s >= 0 ? 1.0f : -1.0f);
}

} // namespace engine
