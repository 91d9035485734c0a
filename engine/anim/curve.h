#pragma once

// Curve: a float that changes over time, given by keys and cubic Hermite segments between
// them. Animation tracks and tween progress read values off curves.

#include <cstddef>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per second) arriving at and leaving the key.
    float in_tangent = 0.0f;
    float out_tangent = 0.0f;
};

class Curve {
public:
    // The straight line from (0, 0) to (1, 1).
    Curve();
    // Keys in any order; they are kept sorted by time.
    explicit Curve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static Curve linear(float t0, float v0, float t1, float v1);
    // One key: v everywhere.
    static Curve constant(float v);
    // From (t0, v0) to (t1, v1), flat at both ends.
    static Curve ease_in_out(float t0, float v0, float t1, float v1);

    // Adds a key in time order and returns its index. A key at the time of one already
    // there replaces it.
    std::size_t add_key(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    std::size_t key_count() const { return keys_.size(); }

    // The value at time t: Hermite between the keys around t, the first key's value before
    // the first key and the last key's after the last. A curve without keys is 0.
    float evaluate(float t) const;

    // The times of the first and last keys (0 without keys).
    float start_time() const;
    float end_time() const;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
