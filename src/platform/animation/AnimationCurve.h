#pragma once
// Keyframed values of one animated property: one or more channels per key, each segment linear, stepped
// or smooth (cubic Hermite with the keys' tangents). Before the first key and after the last the curve
// holds the end values.
#include <vector>

namespace engine {

class AnimationCurve {
public:
    enum class Interpolation { Linear, Constant, Smooth };

    struct Key {
        float time = 0;
        std::vector<float> value;     // one entry per channel
        std::vector<float> inTangent; // slopes per second, per channel (smooth only)
        std::vector<float> outTangent;
        Interpolation interpolation = Interpolation::Linear; // of the segment that starts at this key
    };

    explicit AnimationCurve(int channels = 1) : channels_(channels) {}

    int channels() const { return channels_; }
    const std::vector<Key>& keys() const { return keys_; }
    // Keys must come in increasing time order (the loader checks it).
    void addKey(Key key);
    float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

    // Writes channels() values at `time` into `out`.
    void evaluate(float time, float* out) const;

private:
    int channels_;
    std::vector<Key> keys_;
};

} // namespace engine
