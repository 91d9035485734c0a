#pragma once

// A 3D vector in world space: left-handed, y up, z forward, units in metres.

#include <cassert>
#include <cmath>
#include <iosfwd>

#include <glm/vec3.hpp>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float in_x, float in_y, float in_z) : x(in_x), y(in_y), z(in_z) {}
    constexpr explicit Vector3(const Vector2& v, float in_z = 0.0f) : x(v.x), y(v.y), z(in_z) {}
    constexpr explicit Vector3(const glm::vec3& v) : x(v.x), y(v.y), z(v.z) {}

    constexpr glm::vec3 to_glm() const { return {x, y, z}; }
    constexpr Vector2 xy() const { return {x, y}; }

    // Picks the field by name: stepping a float* past x would be undefined behaviour.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr float sqr_magnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqr_magnitude()); }

    Vector3 normalized() const {
        const float length = magnitude();
        if (length < mathf::min_normalize_length) return {};
        return {x / length, y / length, z / length};
    }
    void normalize() { *this = normalized(); }

    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    static constexpr float dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The usual formula; read left-handed it gives cross(right, up) == forward.
    static constexpr Vector3 cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(const Vector3& a, const Vector3& b) {
        return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude();
    }
    static constexpr Vector3 lerp_unclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 lerp(const Vector3& a, const Vector3& b, float t) {
        return lerp_unclamped(a, b, mathf::clamp01(t));
    }
    static constexpr Vector3 scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 min(const Vector3& a, const Vector3& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 max(const Vector3& a, const Vector3& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }

    // v projected onto the line through on_normal (which need not be unit length).
    static Vector3 project(const Vector3& v, const Vector3& on_normal);
    static Vector3 project_on_plane(const Vector3& v, const Vector3& plane_normal);
    // Mirrors in_direction off a surface with the given unit normal.
    static Vector3 reflect(const Vector3& in_direction, const Vector3& in_normal);
    // Steps current towards target by at most max_distance_delta, never overshooting.
    static Vector3 move_towards(const Vector3& current, const Vector3& target,
                                float max_distance_delta);
    static Vector3 clamp_magnitude(const Vector3& v, float max_length);
    // Unsigned angle in degrees, [0, 180]; 0 when either vector is (nearly) zero.
    static float angle(const Vector3& from, const Vector3& to);
    // The angle from `from` to `to`, positive when it turns clockwise looking along axis.
    static float signed_angle(const Vector3& from, const Vector3& to, const Vector3& axis);
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(const Vector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, const Vector3& v) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator/(const Vector3& v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}

// Tolerant on purpose: positions that went through a few float operations should still match.
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    return (a - b).sqr_magnitude() < mathf::vector_equal_sqr_distance;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

// Prints "(x, y, z)".
std::ostream& operator<<(std::ostream& os, const Vector3& v);

// Free forms of the static helpers, for callers that prefer dot(a, b).
constexpr float dot(const Vector3& a, const Vector3& b) {
    return Vector3::dot(a, b);
}
constexpr Vector3 cross(const Vector3& a, const Vector3& b) {
    return Vector3::cross(a, b);
}
inline float distance(const Vector3& a, const Vector3& b) {
    return Vector3::distance(a, b);
}
constexpr Vector3 lerp(const Vector3& a, const Vector3& b, float t) {
    return Vector3::lerp(a, b, t);
}
constexpr Vector3 lerp_unclamped(const Vector3& a, const Vector3& b, float t) {
    return Vector3::lerp_unclamped(a, b, t);
}
constexpr Vector3 scale(const Vector3& a, const Vector3& b) {
    return Vector3::scale(a, b);
}
constexpr Vector3 min(const Vector3& a, const Vector3& b) {
    return Vector3::min(a, b);
}
constexpr Vector3 max(const Vector3& a, const Vector3& b) {
    return Vector3::max(a, b);
}
inline float angle(const Vector3& from, const Vector3& to) {
    return Vector3::angle(from, to);
}

}  // namespace engine
