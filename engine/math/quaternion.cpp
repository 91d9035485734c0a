#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

namespace {

// Below this cos(pitch) the pitch is treated as exactly +-90 degrees. It balances the two
// error sources: the gimbal branch drops up to this many radians of pitch, the general branch
// divides float rounding (~1e-7) by cos(pitch).
constexpr double gimbal_cos_pitch = 3e-4;

// Wraps an angle in degrees into [0, 360), including values that round up to 360 as floats.
float wrap_degrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quaternion Quaternion::angle_axis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n == Vector3::zero()) return identity();
    const float half = degrees * mathf::deg2rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float x_degrees, float y_degrees, float z_degrees) {
    return angle_axis(y_degrees, Vector3::up()) * angle_axis(x_degrees, Vector3::right()) *
           angle_axis(z_degrees, Vector3::forward());
}

Vector3 Quaternion::euler_angles() const {
    // Work in double from the rotation matrix R = Ry * Rx * Rz. Its entries are
    //   R12 = -sin x,  (R10, R11) = cos x (sin z, cos z),  (R02, R22) = cos x (sin y, cos y),
    // and with z = 0 the first column is (cos y, 0, -sin y) whatever x is.
    double qx = x, qy = y, qz = z, qw = w;
    const double length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (length == 0.0) return Vector3::zero();
    qx /= length;
    qy /= length;
    qz /= length;
    qw /= length;

    const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double r02 = 2.0 * (qx * qz + qw * qy);
    const double r10 = 2.0 * (qx * qy + qw * qz);
    const double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double r12 = 2.0 * (qy * qz - qw * qx);
    const double r20 = 2.0 * (qx * qz - qw * qy);
    const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    const double to_degrees = 180.0 / 3.14159265358979323846;
    const double cos_pitch = std::hypot(r10, r11);
    // atan2 rather than asin keeps the pitch precise next to +-90 degrees.
    const double pitch = std::atan2(-r12, cos_pitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cos_pitch > gimbal_cos_pitch) {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {
        yaw = std::atan2(-r20, r00);
    }
    return {wrap_degrees(pitch * to_degrees), wrap_degrees(yaw * to_degrees),
            wrap_degrees(roll * to_degrees)};
}

void Quaternion::to_angle_axis(float& degrees, Vector3& axis) const {
    const Quaternion q = normalized();
    const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (s < 1e-7f) {
        degrees = 0.0f;
        axis = Vector3::right();
        return;
    }
    degrees = 2.0f * std::atan2(s, q.w) * mathf::rad2deg;
    axis = Vector3{q.x / s, q.y / s, q.z / s};
}

Quaternion Quaternion::normalized() const {
    const float length = std::sqrt(dot(*this, *this));
    if (length < mathf::min_normalize_length) return identity();
    return {x / length, y / length, z / length, w / length};
}

Quaternion Quaternion::inverse(const Quaternion& q) {
    const float sqr_length = dot(q, q);
    if (sqr_length == 0.0f) return identity();
    return {-q.x / sqr_length, -q.y / sqr_length, -q.z / sqr_length, q.w / sqr_length};
}

float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
    const Quaternion r = inverse(a) * b;
    // atan2 of the sine and cosine of the half angle is accurate for tiny angles too.
    const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(s, std::fabs(r.w)) * mathf::rad2deg;
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t) {
    return slerp_unclamped(a, b, mathf::clamp01(t));
}

Quaternion Quaternion::slerp_unclamped(const Quaternion& a, const Quaternion& b, float t) {
    float cos_theta = dot(a, b);
    const float side = cos_theta < 0.0f ? -1.0f : 1.0f;
    cos_theta *= side;

    float wa = 1.0f - t;
    float wb = t * side;
    // Close together sin(theta) vanishes; the straight line is then indistinguishable.
    if (cos_theta < 0.9995f) {
        const float theta = std::acos(cos_theta);
        const float sin_theta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sin_theta;
        wb = std::sin(t * theta) / sin_theta * side;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = mathf::clamp01(t);
    const float wa = 1.0f - t;
    const float wb = dot(a, b) < 0.0f ? -t : t;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::rotate_towards(const Quaternion& from, const Quaternion& to,
                                      float max_degrees) {
    const float total = angle(from, to);
    if (total == 0.0f) return to;
    return slerp_unclamped(from, to, std::min(1.0f, max_degrees / total));
}

Quaternion Quaternion::look_rotation(const Vector3& forward, const Vector3& up) {
    const Vector3 z_axis = forward.normalized();
    if (z_axis == Vector3::zero()) return identity();
    Vector3 x_axis = Vector3::cross(up.normalized(), z_axis);
    if (x_axis.magnitude() < mathf::min_normalize_length) {
        return from_to_rotation(Vector3::forward(), z_axis);
    }
    x_axis.normalize();
    const Vector3 y_axis = Vector3::cross(z_axis, x_axis);
    // Columns are the images of right, up and forward.
    const glm::mat3 basis(x_axis.to_glm(), y_axis.to_glm(), z_axis.to_glm());
    return Quaternion(glm::quat_cast(basis)).normalized();
}

Quaternion Quaternion::from_to_rotation(const Vector3& from, const Vector3& to) {
    const Vector3 f = from.normalized();
    const Vector3 t = to.normalized();
    if (f == Vector3::zero() || t == Vector3::zero()) return identity();

    // (f x h, f . h) with h half way between f and t holds the sine and cosine of the half
    // angle directly, avoiding the cancellation in the 1 + cos form near opposite vectors.
    const Vector3 h = (f + t).normalized();
    if (h == Vector3::zero()) {
        Vector3 axis = Vector3::cross(f, Vector3::right());
        if (axis.magnitude() < mathf::min_normalize_length) {
            axis = Vector3::cross(f, Vector3::forward());
        }
        axis.normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 c = Vector3::cross(f, h);
    return Quaternion{c.x, c.y, c.z, Vector3::dot(f, h)}.normalized();
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
