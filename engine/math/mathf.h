#pragma once

// Scalar helpers shared by the vector, rotation and colour types. Everything works on 32-bit
// floats; angles at this level are in degrees unless a name says otherwise.

#include <cmath>
#include <limits>

namespace engine::mathf {

// Single-precision pi, so that angle maths done here and in float shaders agree.
constexpr float pi = 3.14159274f;
constexpr float deg2rad = pi / 180.0f;
constexpr float rad2deg = 180.0f / pi;

// The smallest positive float (a denormal). Useful as "anything above zero".
constexpr float epsilon = std::numeric_limits<float>::denorm_min();

// A direction shorter than this carries no usable direction: normalising it gives zero
// rather than amplifying rounding noise into an arbitrary unit vector.
constexpr float min_normalize_length = 1e-5f;

// Two vectors closer than this (squared distance) compare equal; roughly 1e-5 apart.
constexpr float vector_equal_sqr_distance = 9.99999944e-11f;

constexpr float clamp(float value, float lo, float hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

constexpr int clamp(int value, int lo, int hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

constexpr float clamp01(float value) {
    return clamp(value, 0.0f, 1.0f);
}

constexpr float lerp_unclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

// t is clamped to [0, 1], so the result never leaves the range between a and b.
constexpr float lerp(float a, float b, float t) {
    return lerp_unclamped(a, b, clamp01(t));
}

// Where value sits between a and b, clamped to [0, 1]; 0 when the range is empty.
constexpr float inverse_lerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return clamp01((value - a) / (b - a));
}

// 1 for zero and positive values, so it can be used as a multiplier that never erases.
constexpr float sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

// Relative comparison for values of any size, with an absolute floor so that values near
// zero still compare equal to zero.
inline bool approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, epsilon * 8.0f);
}

// Steps current towards target by at most max_delta without overshooting.
inline float move_towards(float current, float target, float max_delta) {
    if (std::fabs(target - current) <= max_delta) return target;
    return current + sign(target - current) * max_delta;
}

// Wraps t into [0, length], also for negative t (unlike fmod).
inline float repeat(float t, float length) {
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Bounces t back and forth between 0 and length.
inline float ping_pong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// The shortest signed turn in degrees from current to target, in (-180, 180].
inline float delta_angle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// Eases from `from` to `to` as t goes 0..1, with zero slope at both ends.
constexpr float smooth_step(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

}  // namespace engine::mathf
