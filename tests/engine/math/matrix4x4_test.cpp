/*
 * Checks Matrix4x4 against answers reached another way: vector and quaternion arithmetic for
 * matrices made of position, rotation and scale, and points worked by hand for projections and
 * views. One table of transforms feeds two tests, the first going from the parts to the matrix and
 * the second taking the matrix apart again. Rounded results are compared within a tolerance.
 * Together the tests fix the conventions that callers build on: the right operand acts first, the
 * camera looks along +z, and depth runs from 0 to 1.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>

#include <gtest/gtest.h>

#include "math_test_helpers.h"

namespace engine {
namespace {

using test::near;
using test::same_rotation;

struct Trs {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// No scale has a zero component, because the tests invert these matrices. The last two rows have
// one negative component each, which mirrors and makes the determinant negative.
const Trs trs_cases[] = {
    {{1, 2, 3}, Quaternion::euler(10, 20, 30), {1, 1, 1}},
    {{-4, 0.5f, 2}, Quaternion::angle_axis(75, {1, 1, 0}), {2, 3, 0.5f}},
    {{0, 0, 0}, Quaternion::identity(), {2, 2, 2}},
    {{5, -5, 1}, Quaternion::euler(0, 180, 0), {-1, 2, 3}},
    {{0, 1, 0}, Quaternion::euler(-60, 45, 170), {1, -2, 0.25f}},
};

TEST(Matrix4x4, TrsMatchesScaleThenRotateThenMove) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 3}};
    for (const Trs& c : trs_cases) {
        SCOPED_TRACE(testing::Message()
                     << "pos " << c.position << " rot " << c.rotation << " scale " << c.scale);
        const Matrix4x4 m = Matrix4x4::trs(c.position, c.rotation, c.scale);
        for (const Vector3& p : points) {
            const Vector3 manual = c.position + c.rotation * Vector3::scale(c.scale, p);
            EXPECT_TRUE(near(m.multiply_point(p), manual, 1e-5f));
            EXPECT_TRUE(near(m.multiply_point3x4(p), manual, 1e-5f));
            // A vector is a direction, so the translation must not reach it: the expected value is
            // the moved point less the position.
            EXPECT_TRUE(near(m.multiply_vector(p), manual - c.position, 1e-5f));
        }
        EXPECT_TRUE(near(m, Matrix4x4::translate(c.position) * Matrix4x4::rotate(c.rotation) *
                                Matrix4x4::scale(c.scale)));
        EXPECT_TRUE(near(m * m.inverse(), Matrix4x4::identity(), 1e-5f));
        EXPECT_TRUE(near(m.inverse() * m, Matrix4x4::identity(), 1e-5f));
        // A rotation has determinant 1 and a translation does not change it, which leaves the
        // product of the scales: 2 * 3 * 0.5 = 3 for the second row, -1 * 2 * 3 = -6 for the
        // fourth.
        EXPECT_NEAR(m.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-5f);
        EXPECT_TRUE(near(m.get_position(), c.position));
    }
}

TEST(Matrix4x4, RotationAndLossyScaleRecoverTrs) {
    for (const Trs& c : trs_cases) {
        SCOPED_TRACE(testing::Message() << "rot " << c.rotation << " scale " << c.scale);
        const Matrix4x4 m = Matrix4x4::trs(c.position, c.rotation, c.scale);
        const Quaternion rotation = m.rotation();
        const Vector3 scale = m.lossy_scale();
        EXPECT_NEAR(Quaternion::dot(rotation, rotation), 1, 1e-5f);
        // Mirroring can be split between rotation and scale in more than one way, but the
        // pieces must always rebuild the matrix.
        EXPECT_TRUE(near(Matrix4x4::trs(m.get_position(), rotation, scale), m, 1e-5f));
        if (c.scale.x > 0 && c.scale.y > 0 && c.scale.z > 0) {
            // A quaternion and its negation turn vectors alike, so equal components would be too
            // much to ask.
            EXPECT_TRUE(same_rotation(rotation, c.rotation));
            EXPECT_TRUE(near(scale, c.scale));
        }
    }
}

TEST(Matrix4x4, ProductAppliesTheRightOperandFirst) {
    const Matrix4x4 move = Matrix4x4::translate({1, 0, 0});
    const Matrix4x4 turn = Matrix4x4::rotate(Quaternion::angle_axis(90, Vector3::up()));
    // turn takes forward (0, 0, 1) to (1, 0, 0), then move adds 1 to x. In the other order below,
    // the point is moved to (1, 0, 1) first and then turned to (1, 0, -1).
    EXPECT_TRUE(near((move * turn).multiply_point(Vector3::forward()), {2, 0, 0}));
    EXPECT_TRUE(near((turn * move).multiply_point(Vector3::forward()), {1, 0, -1}));
}

TEST(Matrix4x4, IndexingIsRowThenColumn) {
    Matrix4x4 m = Matrix4x4::translate({1, 2, 3});
    EXPECT_EQ(m(0, 3), 1);
    EXPECT_EQ(m(1, 3), 2);
    EXPECT_EQ(m(2, 3), 3);
    EXPECT_EQ(m(3, 0), 0);
    EXPECT_TRUE(near(m.get_column(3), {1, 2, 3, 1}));
    EXPECT_TRUE(near(m.get_row(0), {1, 0, 0, 1}));
    EXPECT_TRUE(near(m.get_row(3), {0, 0, 0, 1}));
    EXPECT_EQ(m.transpose()(3, 0), 1);

    // Row 1, column 2: writing through the index has to change y of the third column and nothing
    // else in it.
    m(1, 2) = 7;
    EXPECT_TRUE(near(m.get_column(2), {0, 7, 1, 0}));
    // With z and w both 1 the product is column 2 plus column 3: (0, 7, 1, 0) + (1, 2, 3, 1) = (1,
    // 9, 4, 1).
    EXPECT_TRUE(near(m * glm::vec4(0, 0, 1, 1), {1, 9, 4, 1}));
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToDepthZeroAndOneLookingAlongPlusZ) {
    const float fov = 60, aspect = 2, near_plane = 0.5f, far_plane = 100;
    const Matrix4x4 p = Matrix4x4::perspective(fov, aspect, near_plane, far_plane);
    // The tangent of half the 60 degree field of view: at distance d the frustum reaches d * half
    // up and d * half * aspect sideways. At 10 that is about 5.77 and 11.55.
    const float half = std::tan(30 * mathf::deg2rad);
    // Depth: near and far land on the ends of the range, whatever a device makes of it.
    EXPECT_NEAR(p.multiply_point({0, 0, near_plane}).z, 0, 1e-5f);
    EXPECT_NEAR(p.multiply_point({0, 0, far_plane}).z, 1, 1e-5f);
    // Edges of the frustum: the field of view is vertical and in degrees, aspect widens x,
    // and +x stays on the right (no mirroring).
    struct Case {
        Vector3 view;
        Vector2 ndc;
    };
    const Case cases[] = {
        {{10 * half * aspect, 0, 10}, {1, 0}},
        {{-10 * half * aspect, 0, 10}, {-1, 0}},
        {{0, -4 * half, 4}, {0, -1}},
        {{near_plane * half * aspect, near_plane * half, near_plane}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view);
        const Vector3 ndc = p.multiply_point(c.view);
        EXPECT_NEAR(ndc.x, c.ndc.x, 1e-5f);
        EXPECT_NEAR(ndc.y, c.ndc.y, 1e-5f);
    }
    // Depth follows 1 / z, not z, so a point a tenth of the way out already lies near 0.955. The
    // test asks only that it stays inside the range.
    const float mid = p.multiply_point({0, 0, 10}).z;
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 1);
    // In front of the camera means +z: positive clip w there, negative behind.
    EXPECT_GT((p * glm::vec4(0, 0, 5, 1)).w, 0);
    EXPECT_LT((p * glm::vec4(0, 0, -5, 1)).w, 0);
    // Without the divide the depth is the raw clip z.
    EXPECT_NEAR(p.multiply_point3x4({0, 0, far_plane}).z, far_plane, 1e-3f);
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheClipBox) {
    const Matrix4x4 o = Matrix4x4::ortho(-2, 6, -1, 3, 0.1f, 50);
    EXPECT_TRUE(near(o.multiply_point({-2, -1, 0.1f}), {-1, -1, 0}));
    EXPECT_TRUE(near(o.multiply_point({6, 3, 50}), {1, 1, 1}));
    // The centre of the box: x = (-2 + 6) / 2, y = (-1 + 3) / 2, z = (0.1 + 50) / 2. Depth is
    // linear here, so it comes out as 0.5.
    EXPECT_TRUE(near(o.multiply_point({2, 1, 25.05f}), {0, 0, 0.5f}));
}

TEST(Matrix4x4, LookAtPutsTheTargetOnPlusZ) {
    const Matrix4x4 view = Matrix4x4::look_at({5, 0, 0}, Vector3::zero());
    EXPECT_TRUE(near(view.multiply_point(Vector3::zero()), {0, 0, 5}));
    EXPECT_TRUE(near(view.multiply_point({5, 1, 0}), {0, 1, 0}));
    // Looking along -x with y up, the camera's right is world +z.
    EXPECT_TRUE(near(view.multiply_point({5, 0, 1}), {1, 0, 0}));

    // trs takes camera space to world space and look_at goes the other way, so their product is
    // the identity. The scale has to be one, as a view matrix carries none.
    const Matrix4x4 camera =
        Matrix4x4::trs({1, 2, 3}, Quaternion::look_rotation(Vector3{-1, -2, 4} - Vector3{1, 2, 3}),
                       Vector3::one());
    EXPECT_TRUE(
        near(Matrix4x4::look_at({1, 2, 3}, {-1, -2, 4}) * camera, Matrix4x4::identity(), 1e-5f));
}

}  // namespace
}  // namespace engine
