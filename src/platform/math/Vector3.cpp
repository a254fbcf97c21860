/*
 * Moves 3D points towards targets and measures angles between vectors. Both movers work on the
 * whole difference vector rather than on separate axes, so a limit shortens the step without
 * bending its direction. SmoothDamp also reads and rewrites the caller's velocity, which has to
 * persist between steps.
 */
#include "platform/math/Vector3.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.magnitude();
    // The zero test protects the division below when maxDelta is negative.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
}

float Vector3::Angle(Vector3 a, Vector3 b) {
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (d < 1e-15f) return 0;
    return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits the length of the offset. With the default maxSpeed the square overflows to infinity,
    // so no limit applies.
    if (change.sqrMagnitude() > maxChange * maxChange) change = change.normalized() * maxChange;
    target = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * e;
    Vector3 out = target + (change + temp) * e;
    // A positive dot product means the step went past the target as seen from current; it then
    // stops there with zero velocity.
    if (Dot(original - current, out - original) > 0) {
        out = original;
        velocity = deltaTime > 0 ? (out - original) / deltaTime : Vector3{};
    }
    return out;
}

} // namespace engine
