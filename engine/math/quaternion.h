#pragma once

// Rotations as unit quaternions. Angles at this interface are in degrees.
//
// The axes are left-handed (y up, z forward) and the formulas are the usual ones, so a
// positive angle turns clockwise when seen looking along the axis: +90 degrees about up takes
// forward to right, about forward takes up to left, and about right takes forward to down.

#include <iosfwd>

#include <glm/ext/quaternion_float.hpp>

#include "engine/math/vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    // Components in memory order; w last. Most callers want angle_axis or euler instead.
    constexpr Quaternion(float in_x, float in_y, float in_z, float in_w)
        : x(in_x), y(in_y), z(in_z), w(in_w) {}
    explicit Quaternion(const glm::quat& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}

    glm::quat to_glm() const { return glm::quat(w, x, y, z); }

    static constexpr Quaternion identity() { return {}; }

    // The axis is normalised here; a (nearly) zero axis gives the identity.
    static Quaternion angle_axis(float degrees, const Vector3& axis);

    // Applies z (roll about forward) first, then x (pitch about right), then y (yaw about up):
    // euler(x, y, z) == angle_axis(y, up) * angle_axis(x, right) * angle_axis(z, forward).
    static Quaternion euler(float x_degrees, float y_degrees, float z_degrees);
    static Quaternion euler(const Vector3& degrees) {
        return euler(degrees.x, degrees.y, degrees.z);
    }

    // The inverse of euler(): each angle in [0, 360), with x in [0, 90] or [270, 360). At
    // gimbal lock (x = +-90) yaw and roll turn about the same axis, so the whole turn is
    // reported as y and z is 0.
    Vector3 euler_angles() const;
    void set_euler_angles(const Vector3& degrees) { *this = euler(degrees); }

    // Angle in [0, 360] and unit axis such that angle_axis(angle, axis) rebuilds this
    // rotation. The identity gives angle 0 about right.
    void to_angle_axis(float& degrees, Vector3& axis) const;

    // A (nearly) zero quaternion has no rotation to keep and normalises to the identity.
    Quaternion normalized() const;
    void normalize() { *this = normalized(); }

    static constexpr float dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Quaternion inverse(const Quaternion& q);
    // The angle in degrees, [0, 180], of the rotation that takes a to b.
    static float angle(const Quaternion& a, const Quaternion& b);

    // Spherical interpolation along the shorter arc. slerp clamps t to [0, 1].
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion slerp_unclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc, t clamped to [0, 1]. Cheaper than
    // slerp; the speed is uneven over large angles.
    static Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);

    // Turns from towards to by at most max_degrees, never overshooting.
    static Quaternion rotate_towards(const Quaternion& from, const Quaternion& to,
                                     float max_degrees);

    // The rotation whose z axis points along forward and whose y axis leans towards up.
    // A zero forward gives the identity. When up is parallel to forward (or zero) there is
    // no preferred roll, and the shortest turn from world forward is used.
    static Quaternion look_rotation(const Vector3& forward, const Vector3& up = Vector3::up());

    // The shortest rotation taking the direction of from to the direction of to. Opposite
    // directions turn half way round a perpendicular axis (about up when from is horizontal).
    static Quaternion from_to_rotation(const Vector3& from, const Vector3& to);
};

// Composition: (a * b) * v == a * (b * v), so b is applied first.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates a point or direction; q is expected to be unit length.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v + 2w(u x v) + 2u x (u x v): q v q* without building the intermediate quaternions.
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::cross(u, t);
}

constexpr Quaternion operator-(const Quaternion& q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

// q and -q are the same rotation and compare equal.
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    const float d = Quaternion::dot(a, b);
    return (d < 0.0f ? -d : d) > 1.0f - 1e-6f;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

// Prints "(x, y, z, w)".
std::ostream& operator<<(std::ostream& os, const Quaternion& q);

// Free forms of the static helpers.
constexpr float dot(const Quaternion& a, const Quaternion& b) {
    return Quaternion::dot(a, b);
}
inline Quaternion inverse(const Quaternion& q) {
    return Quaternion::inverse(q);
}
inline float angle(const Quaternion& a, const Quaternion& b) {
    return Quaternion::angle(a, b);
}
inline Quaternion slerp(const Quaternion& a, const Quaternion& b, float t) {
    return Quaternion::slerp(a, b, t);
}
inline Quaternion lerp(const Quaternion& a, const Quaternion& b, float t) {
    return Quaternion::lerp(a, b, t);
}

}  // namespace engine
