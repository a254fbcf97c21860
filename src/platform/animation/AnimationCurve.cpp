/*
 * Stores the keys of one animated property and samples them at a given time. A sample first
 * settles the cases that need no blending (no keys, or a time at or outside the ends), then finds
 * the segment by binary search, so keys must already be in time order.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>

namespace engine {

void AnimationCurve::addKey(Key key) {
    // A short value list is filled with its last entry: {2} on three channels becomes {2, 2, 2}.
    // An empty one becomes zeros, so evaluate can index every channel.
    key.value.resize(channels_, key.value.empty() ? 0.0f : key.value.back());
    key.inTangent.resize(channels_, 0.0f);
    key.outTangent.resize(channels_, 0.0f);
    keys_.push_back(std::move(key));
}

void AnimationCurve::evaluate(float time, float* out) const {
    if (keys_.empty()) {
        for (int c = 0; c < channels_; ++c)
            out[c] = 0;
        return;
    }
    const Key* hold = nullptr;
    if (time <= keys_.front().time)
        hold = &keys_.front();
    else if (time >= keys_.back().time)
        hold = &keys_.back();
    if (hold) {
        for (int c = 0; c < channels_; ++c)
            out[c] = hold->value[c];
        return;
    }
    // The segment [a, b] with a.time <= time < b.time.
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    // Time lies strictly between the first and last key here, so both neighbours exist.
    const Key& b = *it;
    const Key& a = *(it - 1);
    float span = b.time - a.time;
    // The span check also keeps the division below from dividing by zero.
    if (a.interpolation == Interpolation::Constant || span <= 0) {
        for (int c = 0; c < channels_; ++c)
            out[c] = a.value[c];
        return;
    }
    float s = (time - a.time) / span;
    if (a.interpolation == Interpolation::Linear) {
        for (int c = 0; c < channels_; ++c)
            out[c] = a.value[c] + (b.value[c] - a.value[c]) * s;
        return;
    }
    float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per second while s runs from 0 to 1, hence the factor span on h10 and
    // h11.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    for (int c = 0; c < channels_; ++c)
        out[c] =
            h00 * a.value[c] + h10 * span * a.outTangent[c] + h01 * b.value[c] + h11 * span * b.inTangent[c];
}

} // namespace engine
