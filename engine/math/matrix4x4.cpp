/*
 * Builds transform and projection matrices and applies them to points and directions, with GLM
 * doing the general algebra. The builders fill GLM's columns directly or set entries by (row,
 * column), starting from the identity or, for perspective, from zero. Reading a transform back
 * runs the other way: rotation() rebuilds a quaternion from two columns, and lossy_scale() depends
 * on that result to measure the columns.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {

Vector3 xyz(const glm::vec4& v) {
    return {v.x, v.y, v.z};
}

}  // namespace

Matrix4x4 Matrix4x4::trs(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
    // Normalised first because the cast assumes a unit quaternion. Scaling whole columns then
    // equals multiplying by a scale matrix on the right, so scale acts before rotation.
    Matrix4x4 result(glm::mat4_cast(rotation.normalized().to_glm()));
    result.m[0] *= scale.x;
    result.m[1] *= scale.y;
    result.m[2] *= scale.z;
    result.m[3] = glm::vec4(position.to_glm(), 1.0f);
    return result;
}

Matrix4x4 Matrix4x4::translate(const Vector3& offset) {
    Matrix4x4 result;
    result.m[3] = glm::vec4(offset.to_glm(), 1.0f);
    return result;
}

Matrix4x4 Matrix4x4::rotate(const Quaternion& rotation) {
    return Matrix4x4(glm::mat4_cast(rotation.normalized().to_glm()));
}

Matrix4x4 Matrix4x4::scale(const Vector3& factors) {
    Matrix4x4 result;
    result.m[0][0] = factors.x;
    result.m[1][1] = factors.y;
    result.m[2][2] = factors.z;
    return result;
}

Matrix4x4 Matrix4x4::perspective(float fov_y_degrees, float aspect, float near_plane,
                                 float far_plane) {
    const float focal = 1.0f / std::tan(fov_y_degrees * mathf::deg2rad * 0.5f);
    const float depth = far_plane - near_plane;
    // Starting from zero rather than the identity keeps (3, 3) at 0, so clip w is exactly view z.
    Matrix4x4 result(glm::mat4(0.0f));
    result(0, 0) = focal / aspect;
    result(1, 1) = focal;
    // Clip z = a * z + b with clip w = z; a and b solve z = near -> 0, z = far -> 1.
    result(2, 2) = far_plane / depth;
    // With near 1 and far 3, a is 1.5 and b is -1.5: z = 1 gives 0 / 1 = 0, z = 3 gives 3 / 3 = 1.
    result(2, 3) = -far_plane * near_plane / depth;
    result(3, 2) = 1.0f;
    return result;
}

Matrix4x4 Matrix4x4::ortho(float left, float right, float bottom, float top, float near_plane,
                           float far_plane) {
    Matrix4x4 result;
    result(0, 0) = 2.0f / (right - left);
    result(1, 1) = 2.0f / (top - bottom);
    result(2, 2) = 1.0f / (far_plane - near_plane);
    // For left 0 and right 800 the scale is 0.0025 and the offset -1, so x = 800 lands on 1.
    result(0, 3) = -(right + left) / (right - left);
    result(1, 3) = -(top + bottom) / (top - bottom);
    result(2, 3) = -near_plane / (far_plane - near_plane);
    return result;
}

Matrix4x4 Matrix4x4::look_at(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // When eye equals target this is the identity, leaving only the move.
    const Quaternion camera = Quaternion::look_rotation(target - eye, up);
    // The camera's rigid transform inverts cheaply: undo the move, then the turn.
    return rotate(Quaternion::inverse(camera)) * translate(-eye);
}

Matrix4x4 Matrix4x4::inverse() const {
    // Needs a non-zero determinant, which a trs() with a zero scale factor lacks.
    return Matrix4x4(glm::inverse(m));
}

Matrix4x4 Matrix4x4::transpose() const {
    return Matrix4x4(glm::transpose(m));
}

float Matrix4x4::determinant() const {
    return glm::determinant(m);
}

Vector3 Matrix4x4::multiply_point(const Vector3& p) const {
    const glm::vec4 r = m * glm::vec4(p.to_glm(), 1.0f);
    // Under perspective() this is a point with view z = 0, where dividing would give no finite
    // position.
    if (r.w == 0.0f) return xyz(r);
    return xyz(r) / r.w;
}

Vector3 Matrix4x4::multiply_point3x4(const Vector3& p) const {
    return xyz(m * glm::vec4(p.to_glm(), 1.0f));
}

Vector3 Matrix4x4::multiply_vector(const Vector3& v) const {
    return xyz(m * glm::vec4(v.to_glm(), 0.0f));
}

Quaternion Matrix4x4::rotation() const {
    return Quaternion::look_rotation(xyz(m[2]), xyz(m[1]));
}

Vector3 Matrix4x4::lossy_scale() const {
    // A mirror always shows up in x: scale (1, 1, -1) reads back as (-1, 1, 1) with a half turn
    // about y.
    const Quaternion undo = Quaternion::inverse(rotation());
    return {(undo * xyz(m[0])).x, (undo * xyz(m[1])).y, (undo * xyz(m[2])).z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    return Matrix4x4(a.m * b.m);
}

glm::vec4 operator*(const Matrix4x4& a, const glm::vec4& v) {
    return a.m * v;
}

}  // namespace engine
