/*
 * Implements vector projection, reflection, stepping, length clamping and angles, with
 * has_direction() deciding when a vector is too short for project() and angle(), and so for
 * project_on_plane() and signed_angle(), which build on them.
 */
#include "engine/math/vector3.h"

#include <cmath>
#include <ostream>

namespace engine {

namespace {

bool has_direction(const Vector3& v) {
    return v.magnitude() >= mathf::min_normalize_length;
}

}  // namespace

Vector3 Vector3::project(const Vector3& v, const Vector3& on_normal) {
    if (!has_direction(on_normal)) return zero();
    // Dividing by the squared length lets on_normal have any usable length: (3, 4, 0) onto (2, 0,
    // 0) is 2 * 6 / 4, giving (3, 0, 0).
    return on_normal * (dot(v, on_normal) / on_normal.sqr_magnitude());
}

Vector3 Vector3::project_on_plane(const Vector3& v, const Vector3& plane_normal) {
    // A nearly zero plane_normal projects to zero, so v comes back unchanged.
    return v - project(v, plane_normal);
}

Vector3 Vector3::reflect(const Vector3& in_direction, const Vector3& in_normal) {
    // Needs a unit normal: (1, -1, 0) off (0, 1, 0) becomes (1, 1, 0).
    return in_direction - in_normal * (2.0f * dot(in_normal, in_direction));
}

Vector3 Vector3::move_towards(const Vector3& current, const Vector3& target,
                              float max_distance_delta) {
    const Vector3 to_target = target - current;
    const float sqr_distance = to_target.sqr_magnitude();
    // The zero test also protects the division below when the delta is negative, which moves
    // current away from target.
    if (sqr_distance == 0.0f ||
        (max_distance_delta >= 0.0f && sqr_distance <= max_distance_delta * max_distance_delta)) {
        return target;
    }
    return current + to_target * (max_distance_delta / std::sqrt(sqr_distance));
}

Vector3 Vector3::clamp_magnitude(const Vector3& v, float max_length) {
    if (v.sqr_magnitude() <= max_length * max_length) return v;
    return v.normalized() * max_length;
}

float Vector3::angle(const Vector3& from, const Vector3& to) {
    if (!has_direction(from) || !has_direction(to)) return 0.0f;
    // atan2 of (|cross|, dot) stays accurate for nearly parallel vectors, where acos of the
    // normalised dot product loses most of its digits.
    return std::atan2(cross(from, to).magnitude(), dot(from, to)) * mathf::rad2deg;
}

float Vector3::signed_angle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The cross product fixes the turn's sense: (1, 0, 0) to (0, 1, 0) is +90 about (0, 0, 1) and
    // -90 about (0, 0, -1).
    return angle(from, to) * mathf::sign(dot(axis, cross(from, to)));
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine
