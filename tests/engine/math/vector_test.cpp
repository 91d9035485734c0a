/*
 * Checks the two- and three-component vectors, with most care for lengths near zero, angles near
 * zero and results that must stop at a limit. Equality between vectors is itself tolerant,
 * accepting distances below about 1e-5, so EXPECT_EQ on whole vectors in these tests allows that
 * much rounding. The test of that threshold therefore underpins the exact-looking comparisons in
 * the others.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "math_test_helpers.h"

namespace engine {
namespace {

using test::near;

TEST(Vector, NormalisingTinyVectorsGivesZeroNotNaN) {
    struct Case {
        Vector3 v;
        Vector3 expected;
    };
    // The cut-off is on the length and lies between 9e-6 and 2e-5: below it the result is zero,
    // above it a full unit vector. The denormal row has a square that underflows to zero, so
    // dividing by the length computed from it would fail.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{9e-6f, 0, 0}, {0, 0, 0}},
        {{5e-6f, 5e-6f, 5e-6f}, {0, 0, 0}},  // each part small, length 8.7e-6
        {{std::numeric_limits<float>::denorm_min(), 0, 0}, {0, 0, 0}},
        {{2e-5f, 0, 0}, {1, 0, 0}},
        {{0, -3, 4}, {0, -0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v);
        EXPECT_TRUE(near(c.v.normalized(), c.expected));
        // The in-place form changes its object, so it works on a copy and must agree with the form
        // that returns a value.
        Vector3 in_place = c.v;
        in_place.normalize();
        EXPECT_TRUE(near(in_place, c.expected));

        // Only NaN is ruled out here, since the expected column is for three components: (0, -3,
        // 4) flattens to (0, -3) and normalises to (0, -1).
        const Vector2 flat = c.v.xy().normalized();
        EXPECT_FALSE(std::isnan(flat.x) || std::isnan(flat.y));
    }
    EXPECT_EQ(Vector2(9e-6f, 0).normalized(), Vector2::zero());
    EXPECT_EQ(Vector2(3, -4).normalized(), Vector2(0.6f, -0.8f));
}

TEST(Vector, EqualityUsesSquaredDistanceThreshold) {
    struct Case {
        Vector3 a, b;
        bool equal;
    };
    const float big = 1000.0f;
    // On two axes 7e-6 makes a distance of 9.9e-6, just inside 1e-5, and 7.1e-6 makes 1.004e-5,
    // just outside. Floats next to 1000 are about 6e-5 apart.
    const Case cases[] = {
        {{0, 0, 0}, {9.9e-6f, 0, 0}, true},
        {{0, 0, 0}, {1.01e-5f, 0, 0}, false},
        // Judged on the distance, not per component: 7e-6 on two axes is still equal,
        // 7.1e-6 on two axes is not.
        {{0, 0, 0}, {7e-6f, 0, 7e-6f}, true},
        {{0, 0, 0}, {7.1e-6f, 7.1e-6f, 0}, false},
        // Absolute, not relative: neighbouring floats at 1000 are already too far apart.
        {{big, 0, 0}, {std::nextafter(big, 2 * big), 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    EXPECT_TRUE(Vector2(0, 0) == Vector2(7e-6f, 7e-6f));
    EXPECT_TRUE(Vector2(0, 0) != Vector2(7.1e-6f, 7.1e-6f));
}

TEST(Vector, CrossProductIsLeftHandedBasis) {
    EXPECT_EQ(Vector3::cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::cross(Vector3::forward(), Vector3::right()), Vector3::up());
    // Swapping the operands flips the sign.
    EXPECT_EQ(cross(Vector3::up(), Vector3::right()), Vector3::back());
    // By component: 2 * 6 - 3 * 5 = -3, 3 * 4 - 1 * 6 = 6 and 1 * 5 - 2 * 4 = -3.
    EXPECT_EQ(Vector3::cross({1, 2, 3}, {4, 5, 6}), Vector3(-3, 6, -3));
}

TEST(Vector, AnglesAreUnsignedDegreesAndSafe) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    // Lengths must not affect the angle, and a zero vector gives 0 rather than NaN. In the last
    // row the cosine is about 1 - 5e-9, which a float rounds to 1, so the angle can't be recovered
    // from it.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 5}, 90},
        {{1, 0, 0}, {-2, 0, 0}, 180},
        {{1, 1, 0}, {1, 0, 0}, 45},
        {{0, 0, 0}, {1, 0, 0}, 0},
        {{1, 0, 0}, {9e-6f, 0, 0}, 0},
        // acos of the rounded dot product would say 0 here.
        {{1, 0, 0}, {1, 1e-4f, 0}, 1e-4f * 57.2957795f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        EXPECT_NEAR(Vector3::angle(c.from, c.to), c.degrees, 1e-4f);
        EXPECT_NEAR(Vector3::angle(c.to, c.from), c.degrees, 1e-4f);
    }
    // The angle is about 0.0057 degrees, so the tolerance is tightened to keep a result of 0 from
    // passing.
    EXPECT_NEAR(Vector2::angle({1, 0}, {1, 1e-4f}), 1e-4f * 57.2957795f, 1e-6f);
    EXPECT_NEAR(Vector2::angle({1, 0}, {-1, -1}), 135, 1e-4f);
    EXPECT_NEAR(Vector2::angle({0, 0}, {-1, -1}), 0, 1e-6f);
}

TEST(Vector, SignedAngleIsPositiveClockwiseAlongAxis) {
    struct Case {
        Vector3 from, to, axis;
        float degrees;
    };
    // The sign is positive when the axis lies on the side of cross(from, to). The first and third
    // rows differ only in the axis, and flipping it flips the sign.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90},
        {Vector3::forward(), Vector3::left(), Vector3::up(), -90},
        {Vector3::forward(), Vector3::right(), Vector3::down(), -90},
        {Vector3::up(), Vector3::forward(), Vector3::right(), 90},
        {Vector3::up(), Vector3::left(), Vector3::forward(), 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " about " << c.axis);
        EXPECT_NEAR(Vector3::signed_angle(c.from, c.to, c.axis), c.degrees, 1e-4f);
    }
}

TEST(Vector, ProjectionAndReflection) {
    const Vector3 v{3, 4, 5};
    EXPECT_EQ(Vector3::project(v, {0, 2, 0}), Vector3(0, 4, 0));
    // The target needn't be of unit length: the dot product 3 + 4 = 7 is divided by the squared
    // length 2, giving 3.5 on each axis.
    EXPECT_EQ(Vector3::project(v, {1, 1, 0}), Vector3(3.5f, 3.5f, 0));
    EXPECT_EQ(Vector3::project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::project_on_plane(v, {0, 2, 0}), Vector3(3, 0, 5));
    // The projection onto a zero normal is zero, so nothing is taken away from v.
    EXPECT_EQ(Vector3::project_on_plane(v, Vector3::zero()), v);
    EXPECT_EQ(Vector3::reflect({1, -1, 0}, Vector3::up()), Vector3(1, 1, 0));
    // The side the normal points to doesn't matter: left flips x just as right would.
    EXPECT_EQ(Vector3::reflect({1, -1, 2}, Vector3::left()), Vector3(-1, -1, 2));
}

TEST(Vector, MoveTowardsAndClampMagnitudeStopAtTheLimit) {
    const Vector3 from{1, 1, 1};
    const Vector3 to{1, 1, 11};
    // The points are 10 apart, so a step of 4 falls short, 10 arrives exactly and 100 must not
    // overshoot.
    EXPECT_EQ(Vector3::move_towards(from, to, 4), Vector3(1, 1, 5));
    EXPECT_EQ(Vector3::move_towards(from, to, 10), to);
    EXPECT_EQ(Vector3::move_towards(from, to, 100), to);
    // There is no direction between equal points, and the step must still return the target.
    EXPECT_EQ(Vector3::move_towards(to, to, 1), to);

    // The length is 50, so every component shrinks by a factor of ten.
    EXPECT_EQ(Vector3::clamp_magnitude({0, 30, 40}, 5), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::clamp_magnitude({0, 3, 4}, 10), Vector3(0, 3, 4));
}

TEST(Vector, IndexingReachesEachField) {
    Vector3 v{1, 2, 3};
    // Writing through the index must change the named field, so it has to return a reference and
    // not a copy.
    v[2] = 7;
    v[0] += 1;
    EXPECT_EQ(v.x, 2);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v.z, 7);
    Vector2 w{4, 5};
    w[1] = 9;
    EXPECT_EQ(w[0], 4);
    EXPECT_EQ(w.y, 9);
}

TEST(Vector, InterpolationAndComponentwiseHelpers) {
    const Vector3 a{0, 10, -2};
    const Vector3 b{4, 20, 2};
    EXPECT_EQ(Vector3::lerp(a, b, 0.25f), Vector3(1, 12.5f, -1));
    // The plain form clamps t to the ends, and the unclamped one below runs past them: 0 + 2 * 4 =
    // 8.
    EXPECT_EQ(Vector3::lerp(a, b, 3), b);
    EXPECT_EQ(Vector3::lerp_unclamped(a, b, 2), Vector3(8, 30, 6));
    EXPECT_EQ(Vector3::min(a, b), Vector3(0, 10, -2));
    EXPECT_EQ(Vector3::max({5, 0, 0}, b), Vector3(5, 20, 2));
    EXPECT_EQ(Vector3::scale(a, b), Vector3(0, 200, -4));
    EXPECT_FLOAT_EQ(Vector3::distance({1, 2, 3}, {4, 6, 3}), 5);
    EXPECT_EQ(Vector2::lerp({0, 0}, {2, 4}, -1), Vector2::zero());
    EXPECT_FLOAT_EQ(Vector2::distance({1, 1}, {4, 5}), 5);

    // The glm round trip must keep the components in place.
    EXPECT_EQ(Vector3(Vector3{1, 2, 3}.to_glm()), Vector3(1, 2, 3));
    EXPECT_EQ(Vector2(Vector2{1, 2}.to_glm()), Vector2(1, 2));
}

}  // namespace
}  // namespace engine
