#pragma once

// 4x4 transform and projection matrices, stored column-major as the GPU expects.
//
// Points are column vectors multiplied on the right (M * p), so in A * B the matrix B acts
// first. Indexing reads (row, column) like the maths; the storage m[column][row] is GLM's.

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

struct Matrix4x4 {
    // Starts as the identity: a zero matrix is never a useful transform.
    glm::mat4 m{1.0f};

    Matrix4x4() = default;
    explicit Matrix4x4(const glm::mat4& in_m) : m(in_m) {}

    static Matrix4x4 identity() { return {}; }

    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 trs(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 translate(const Vector3& offset);
    static Matrix4x4 rotate(const Quaternion& rotation);
    static Matrix4x4 scale(const Vector3& factors);

    // Projection for a left-handed camera looking along +z: view-space z = near maps to clip
    // depth 0 and z = far to 1 (a graphics device maps that onto its own depth range). Points
    // in front of the camera get a positive clip w (w = view z). fov_y_degrees is the full
    // vertical field of view; aspect = width/height.
    static Matrix4x4 perspective(float fov_y_degrees, float aspect, float near_plane,
                                 float far_plane);
    // Orthographic projection, left-handed like perspective(): the box [left, right] x
    // [bottom, top] x [near, far] in view space maps to [-1, 1]^2 x [0, 1].
    static Matrix4x4 ortho(float left, float right, float bottom, float top, float near_plane,
                           float far_plane);
    // World-to-view matrix for a camera at eye looking at target: target ends up on the +z
    // axis of view space and up leans towards +y. It is the inverse of the camera's own
    // trs(eye, look_rotation(target - eye, up), one).
    static Matrix4x4 look_at(const Vector3& eye, const Vector3& target,
                             const Vector3& up = Vector3::up());

    float& operator()(int row, int column) { return m[column][row]; }
    float operator()(int row, int column) const { return m[column][row]; }

    glm::vec4 get_column(int i) const { return m[i]; }
    glm::vec4 get_row(int i) const { return {m[0][i], m[1][i], m[2][i], m[3][i]}; }

    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;

    // Full projective transform: divides by the resulting w (left alone when w is 0).
    Vector3 multiply_point(const Vector3& p) const;
    // Affine transform for TRS matrices: no divide, the bottom row is ignored.
    Vector3 multiply_point3x4(const Vector3& p) const;
    // Directions: only the upper 3x3 part, translation ignored.
    Vector3 multiply_vector(const Vector3& v) const;

    Vector3 get_position() const { return {m[3].x, m[3].y, m[3].z}; }

    // For an affine TRS matrix, the rotation with scale taken out. The z and y columns decide
    // it (like look_rotation), so shear from non-uniform parent scales is dropped. A mirroring
    // matrix gets a proper rotation and lossy_scale() carries the negative sign; together they
    // rebuild the matrix through trs().
    Quaternion rotation() const;
    // For an affine TRS matrix, the scale along each axis of rotation(): the diagonal of
    // inverse(rotation) * (upper 3x3). Lossy because shear is not representable.
    Vector3 lossy_scale() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
glm::vec4 operator*(const Matrix4x4& a, const glm::vec4& v);

}  // namespace engine
