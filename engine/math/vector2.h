/*
 * Provides a two-float value type with arithmetic, interpolation and component-wise helpers,
 * mostly constexpr so they can be used in constant expressions. The static members hold the
 * formulas and the named free functions at the end forward to them, so such a formula changes in
 * one place. Lengths build on sqr_magnitude(): magnitude() takes its root, normalized() and
 * distance() use magnitude(), and equality compares the squared length of a difference.
 */
#pragma once

// A 2D vector for screen positions, touch input and texture coordinates.

#include <cassert>
#include <cmath>
#include <iosfwd>

#include <glm/vec2.hpp>

#include "engine/math/mathf.h"

namespace engine {

struct Vector2 {
    // Both fields default to zero, which normalized() relies on when it returns {}.
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float in_x, float in_y) : x(in_x), y(in_y) {}
    // Explicit, so a glm::vec2 does not turn into a Vector2 unnoticed when overloads are chosen.
    constexpr explicit Vector2(const glm::vec2& v) : x(v.x), y(v.y) {}

    constexpr glm::vec2 to_glm() const { return {x, y}; }

    // Picks the field by name: stepping a float* past x would be undefined behaviour.
    constexpr float& operator[](int i) {
        // With NDEBUG defined the check disappears, and an index other than 0 then selects y.
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    // Enough for comparing lengths without a square root. Components beyond about 1.8e19 overflow
    // to infinity when squared.
    constexpr float sqr_magnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqr_magnitude()); }

    Vector2 normalized() const {
        const float length = magnitude();
        // Too short to give a reliable direction, so the result is the zero vector and callers
        // can't assume unit length. Otherwise (3, 4) has length 5 and becomes (0.6, 0.8).
        if (length < mathf::min_normalize_length) return {};
        return {x / length, y / length};
    }
    void normalize() { *this = normalized(); }

    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        // There is no test for s = 0; under IEEE floats the components then become infinite or
        // NaN.
        x /= s;
        y /= s;
        return *this;
    }

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    static constexpr float dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float distance(const Vector2& a, const Vector2& b) {
        return Vector2{a.x - b.x, a.y - b.y}.magnitude();
    }
    static constexpr Vector2 lerp_unclamped(const Vector2& a, const Vector2& b, float t) {
        // t outside [0, 1] extrapolates: from x = 0 to x = 10, t = 1.5 gives 15. At t = 1 rounding
        // can leave the result slightly off b.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 lerp(const Vector2& a, const Vector2& b, float t) {
        return lerp_unclamped(a, b, mathf::clamp01(t));
    }
    static constexpr Vector2 scale(const Vector2& a, const Vector2& b) {
        return {a.x * b.x, a.y * b.y};
    }
    static constexpr Vector2 min(const Vector2& a, const Vector2& b) {
        // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1,
        // 2).
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 max(const Vector2& a, const Vector2& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    // Unsigned angle in degrees, [0, 180]; 0 when either vector is (nearly) zero.
    static float angle(const Vector2& from, const Vector2& to);
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(const Vector2& v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(const Vector2& v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, const Vector2& v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(const Vector2& v, float s) {
    return {v.x / s, v.y / s};
}

// Tolerant on purpose: positions that went through a few float operations should still match.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    // Comparing squared distances avoids the root. The tolerance makes equality non-transitive: a
    // == b and b == c do not imply a == c, so it does not suit hashing or exact lookup. A NaN
    // component makes the comparison false.
    return (a - b).sqr_magnitude() < mathf::vector_equal_sqr_distance;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& os, const Vector2& v);

// Free forms of the static helpers, for callers that prefer dot(a, b).
constexpr float dot(const Vector2& a, const Vector2& b) {
    return Vector2::dot(a, b);
}
inline float distance(const Vector2& a, const Vector2& b) {
    return Vector2::distance(a, b);
}
constexpr Vector2 lerp(const Vector2& a, const Vector2& b, float t) {
    return Vector2::lerp(a, b, t);
}
constexpr Vector2 lerp_unclamped(const Vector2& a, const Vector2& b, float t) {
    return Vector2::lerp_unclamped(a, b, t);
}
constexpr Vector2 scale(const Vector2& a, const Vector2& b) {
    return Vector2::scale(a, b);
}
constexpr Vector2 min(const Vector2& a, const Vector2& b) {
    return Vector2::min(a, b);
}
constexpr Vector2 max(const Vector2& a, const Vector2& b) {
    return Vector2::max(a, b);
}
// Swapping from and to gives the same angle, because the static member drops the sign of the cross
// product.
inline float angle(const Vector2& from, const Vector2& to) {
    return Vector2::angle(from, to);
}

}  // namespace engine
