/*
 * Keeps keys sorted by time and interpolates between neighbours with cubic Hermite segments. The
 * constructor that takes keys and the factories all insert through add_key, so no two keys share a
 * time; evaluate relies on both the order and the distinct times.
 */
#include "engine/anim/curve.h"

#include <algorithm>

namespace engine {

namespace {

bool earlier(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

Curve::Curve() : keys_{{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}} {}

Curve::Curve(std::vector<Keyframe> keys) {
    for (const Keyframe& key : keys)
        add_key(key);
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero. The second key then replaces the first, leaving a constant
    // v1.
    const float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::constant(float v) {
    return Curve({{0.0f, v, 0.0f, 0.0f}});
}

Curve Curve::ease_in_out(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

std::size_t Curve::add_key(const Keyframe& key) {
    // Finds the first key not earlier than the new one: either the key to replace or the place to
    // insert before.
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key, earlier);
    if (it != keys_.end() && it->time == key.time) {
        *it = key;
    } else {
        it = keys_.insert(it, key);
    }
    return static_cast<std::size_t>(it - keys_.begin());
}

float Curve::evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    // These two returns also guarantee that a key exists on each side of t for the search below.
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;

    // The first key after t; t lies strictly inside [a.time, b.time).
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), Keyframe{t},
                         [](const Keyframe& x, const Keyframe& k) { return x.time < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    // From 0 to 10 over 2 seconds with flat tangents, t = 0.5 gives s = 0.25, a weight of 0.15625
    // on b and a value of 1.5625.
    const float s = (t - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Tangents are slopes per second, so over the segment they scale by its length.
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * a.value + (s3 - 2.0f * s2 + s) * span * a.out_tangent +
           (-2.0f * s3 + 3.0f * s2) * b.value + (s3 - s2) * span * b.in_tangent;
}

float Curve::start_time() const {
    return keys_.empty() ? 0.0f : keys_.front().time;
}

float Curve::end_time() const {
    return keys_.empty() ? 0.0f : keys_.back().time;
}

}  // namespace engine
