/*
 * Pins down the conventions of the quaternion type (left-handed axes, angles in degrees, right
 * operand applied first) and its results for degenerate input such as zero axes, parallel
 * directions and zero length. Tables of cases drive many of the tests, each row traced so that a
 * failure names its input. Results are often judged by the vectors they turn or through
 * same_rotation, because a quaternion and its negation describe one rotation and comparing
 * components would reject a correct answer.
 */
#include "engine/math/quaternion.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "math_test_helpers.h"

namespace engine {
namespace {

using test::near;
using test::same_angle;
using test::same_rotation;

TEST(Quaternion, PositiveAnglesTurnClockwiseLookingAlongTheAxis) {
    struct Case {
        Vector3 axis, v, expected;
    };
    // Each row is a quarter turn between two axes at right angles to the turning axis, so a wrong
    // sign shows up as the opposite axis and not as a small error.
    const Case cases[] = {
        {Vector3::up(), Vector3::forward(), Vector3::right()},
        {Vector3::forward(), Vector3::up(), Vector3::left()},
        {Vector3::right(), Vector3::forward(), Vector3::down()},
        {Vector3::right(), Vector3::up(), Vector3::forward()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " about " << c.axis);
        EXPECT_TRUE(near(Quaternion::angle_axis(90, c.axis) * c.v, c.expected));
        EXPECT_TRUE(near(Quaternion::angle_axis(-90, c.axis) * c.expected, c.v));
    }
}

TEST(Quaternion, CompositionAppliesTheRightOperandFirst) {
    const Quaternion yaw = Quaternion::angle_axis(90, Vector3::up());
    const Quaternion pitch = Quaternion::angle_axis(90, Vector3::right());
    // Pitching forward gives down, which yaw leaves alone; the other order would give right.
    EXPECT_TRUE(near((yaw * pitch) * Vector3::forward(), Vector3::down()));
    // Yaw takes forward to right, which is pitch's own axis, so pitch leaves it there.
    EXPECT_TRUE(near((pitch * yaw) * Vector3::forward(), Vector3::right()));

    const Quaternion a = Quaternion::euler(10, 70, -30);
    const Quaternion b = Quaternion::angle_axis(33, {1, 2, -1});
    const Vector3 v{0.3f, -2, 5};
    EXPECT_TRUE(near((a * b) * v, a * (b * v), 1e-4f));
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 degrees, v, expected;
    };
    // The rows tell the orders apart. In the second, roll takes up to left and yaw then takes left
    // to forward; with yaw first, up would stay put and roll would end at left.
    const Case cases[] = {
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},
        {{90, 0, 90}, Vector3::up(), Vector3::left()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler" << c.degrees << " * " << c.v);
        // The vector overload and the three-float overload must agree.
        EXPECT_TRUE(near(Quaternion::euler(c.degrees) * c.v, c.expected));
        EXPECT_TRUE(
            near(Quaternion::euler(c.degrees.x, c.degrees.y, c.degrees.z) * c.v, c.expected));
    }
}

TEST(Quaternion, EulerAnglesComeBackInCanonicalForm) {
    struct Case {
        Vector3 in, out;
    };
    // Canonical angles lie in [0, 360), with pitch kept out of the range between 90 and 270. For
    // 200, 30, 40 the fold gives 180 - 200 = -20, so 340, then 30 + 180 = 210 and 40 + 180 = 220.
    // At pitch 90 just the difference of yaw and roll matters (30 - 20 = 10), at pitch 270 just
    // their sum (30 + 20 = 50).
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{10, 370, 725}, {10, 10, 5}},
        // Pitch past vertical is folded back: (x, y, z) ~ (180 - x, y + 180, z + 180).
        {{120, 0, 0}, {60, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        {{200, 30, 40}, {340, 210, 220}},
        {{89.5f, 10, 20}, {89.5f, 10, 20}},
        // Gimbal lock: yaw and roll share an axis and the whole turn is reported as yaw.
        {{90, 0, 0}, {90, 0, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{270, 30, 20}, {270, 50, 0}},
        {{-90, 0, 45}, {270, 45, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler" << c.in);
        const Vector3 out = Quaternion::euler(c.in).euler_angles();
        EXPECT_TRUE(same_angle(out.x, c.out.x, 1e-2f)) << out;
        EXPECT_TRUE(same_angle(out.y, c.out.y, 1e-2f)) << out;
        EXPECT_TRUE(same_angle(out.z, c.out.z, 1e-2f)) << out;
    }
}

TEST(Quaternion, EulerAnglesRebuildEveryRotationWithinRange) {
    // These pitches sit on or within a hundredth of a degree of vertical, where yaw and roll
    // become hard to separate. The loop below adds multiples of 30, and with 12 yaws and 12 rolls
    // each, 18 pitches make 2592 rotations.
    std::vector<float> pitches = {89.99f, 90.01f, -89.99f, 270.0f, -90.0f};
    for (float x = -180; x <= 180; x += 30)
        pitches.push_back(x);
    for (float x : pitches) {
        for (float y = -180; y < 360; y += 45) {
            for (float z = -180; z < 360; z += 45) {
                const Quaternion q = Quaternion::euler(x, y, z);
                const Vector3 e = q.euler_angles();
                SCOPED_TRACE(testing::Message()
                             << "euler(" << x << ", " << y << ", " << z << ") -> " << e);
                // The angles may differ from the ones put in, so it is the rebuilt rotation that
                // must match.
                EXPECT_TRUE(same_rotation(Quaternion::euler(e), q, 5e-4f));
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(e[i], 0.0f);
                    // The upper bound is strict, and rounding can break it: adding 360 to a tiny
                    // negative angle such as -1e-6 gives exactly 360 in a float.
                    EXPECT_LT(e[i], 360.0f);
                }
                EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f);
            }
        }
    }
}

TEST(Quaternion, InverseUndoesTheRotation) {
    const Quaternion cases[] = {
        Quaternion::identity(), Quaternion::euler(10, 20, 30),
        Quaternion::angle_axis(179, {1, -1, 2}),
        Quaternion{0, 2, 0, 2},  // not unit length: inverse still divides by the norm
    };
    const Vector3 v{1, 2, 3};
    for (const Quaternion& q : cases) {
        SCOPED_TRACE(testing::Message() << q);
        // The product is checked by component because its length matters. For {0, 2, 0, 2} the
        // squared norm is 8, so the inverse is {0, -0.25, 0, 0.25} and w comes to 0.5 + 0.5 = 1;
        // the conjugate alone would give 8.
        const Quaternion product = q * Quaternion::inverse(q);
        EXPECT_NEAR(product.w, 1, 1e-6f);
        EXPECT_TRUE(near({product.x, product.y, product.z}, Vector3::zero(), 1e-6f));
        const Quaternion unit = q.normalized();
        // This call uses the non-member inverse, unlike the static one above.
        EXPECT_TRUE(near(inverse(unit) * (unit * v), v, 1e-5f));
    }
    const Quaternion a = Quaternion::euler(40, 0, 10);
    const Quaternion b = Quaternion::angle_axis(60, Vector3::up());
    // Undoing a product means undoing its last step first, so the order of the inverses is
    // reversed.
    EXPECT_TRUE(
        same_rotation(Quaternion::inverse(a * b), Quaternion::inverse(b) * Quaternion::inverse(a)));
}

TEST(Quaternion, AngleBetweenRotations) {
    const Vector3 up = Vector3::up();
    EXPECT_NEAR(Quaternion::angle(Quaternion::angle_axis(30, up), Quaternion::angle_axis(100, up)),
                70, 1e-3f);
    // 350 degrees one way is 10 the other, and the smaller angle is the one reported.
    EXPECT_NEAR(
        Quaternion::angle(Quaternion::identity(), Quaternion::angle_axis(350, Vector3::right())),
        10, 1e-3f);
    const Quaternion q = Quaternion::euler(20, 30, 40);
    // The dot product here is -1, so its sign has to be dropped or the angle would come out as
    // 360.
    EXPECT_NEAR(angle(q, -q), 0, 1e-6f);
    // Tiny angles keep their precision.
    EXPECT_NEAR(Quaternion::angle(Quaternion::angle_axis(0.01f, up), Quaternion::identity()), 0.01f,
                1e-5f);
}

TEST(Quaternion, InterpolationFollowsTheShortArc) {
    const Vector3 up = Vector3::up();
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::angle_axis(90, up);
    struct Case {
        Quaternion actual;
        float expected_degrees;
    };
    // Plain slerp and lerp clamp t to 1, so 1.5 and 2 stop at the end, while the unclamped form
    // runs on to 135. A target of 270 is reached as -90, hence -45 half way. The lerp row uses the
    // midpoint, where symmetry makes it agree with slerp; at 0.25 a normalised lerp would give
    // about 21.6 and not 22.5. The 10 to 10.02 row covers ends so close that the sine slerp
    // normally divides by is almost zero. A rotate_towards step larger than the remaining angle
    // must stop at the target.
    const Case cases[] = {
        {Quaternion::slerp(from, to, 0.5f), 45},
        {Quaternion::slerp(from, to, 0.25f), 22.5f},
        {Quaternion::slerp(from, to, 1.5f), 90},
        {Quaternion::slerp_unclamped(from, to, 1.5f), 135},
        {Quaternion::slerp(from, -to, 0.5f), 45},
        {Quaternion::slerp(from, Quaternion::angle_axis(270, up), 0.5f), -45},
        {Quaternion::lerp(from, to, 0.5f), 45},
        {Quaternion::lerp(from, -to, 2), 90},
        {Quaternion::slerp(Quaternion::angle_axis(10, up), Quaternion::angle_axis(10.02f, up),
                           0.5f),
         10.01f},
        {Quaternion::rotate_towards(from, to, 30), 30},
        {Quaternion::rotate_towards(from, to, 200), 90},
        {Quaternion::rotate_towards(to, to, 5), 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expected " << c.expected_degrees << " about up");
        // Blending components shortens a quaternion (half way to 90 degrees the raw length is
        // about 0.92), so the result has to be normalised again.
        EXPECT_NEAR(Quaternion::dot(c.actual, c.actual), 1, 1e-5f);
        EXPECT_TRUE(same_rotation(c.actual, Quaternion::angle_axis(c.expected_degrees, up)));
    }
}

TEST(Quaternion, LookRotationPointsZAlongForward) {
    struct Case {
        Vector3 forward, up;
    };
    // Neither vector needs unit length. In the rows where up is parallel to forward, or is zero,
    // it can't fix the roll, yet the result must still be a unit rotation that looks along
    // forward.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}},
        {{1, 2, 3}, {0, 1, 0}}, {{0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}},
        {{3, 0, 0}, {0, 5, 1}}, {{0, 1, 0}, {0, 1, 0}}, {{0, -2, 0}, {0, 1, 0}},
        {{0, 0, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward << " up " << c.up);
        const Quaternion q = Quaternion::look_rotation(c.forward, c.up);
        EXPECT_NEAR(Quaternion::dot(q, q), 1, 1e-5f);
        EXPECT_TRUE(near(q * Vector3::forward(), c.forward.normalized()));
        // This is the camera's right, and it vanishes when up is parallel to forward or zero; then
        // no particular roll is expected and the up checks are skipped.
        const Vector3 side = Vector3::cross(c.up, c.forward);
        if (side.magnitude() > 1e-3f) {
            // The new up stays in the plane of forward and up, on up's side.
            const Vector3 new_up = q * Vector3::up();
            EXPECT_NEAR(Vector3::dot(new_up, side.normalized()), 0, 1e-5f);
            EXPECT_GT(Vector3::dot(new_up, c.up), 0);
        }
    }
    // The basis is left-handed: looking right is a quarter turn about up, and so on.
    EXPECT_TRUE(same_rotation(Quaternion::look_rotation(Vector3::right()),
                              Quaternion::angle_axis(90, Vector3::up())));
    EXPECT_TRUE(same_rotation(Quaternion::look_rotation(Vector3::back()),
                              Quaternion::angle_axis(180, Vector3::up())));
    EXPECT_TRUE(same_rotation(Quaternion::look_rotation(Vector3::forward(), Vector3::right()),
                              Quaternion::angle_axis(-90, Vector3::forward())));
    // A zero forward gives no direction to look in, and the answer is no rotation.
    EXPECT_TRUE(same_rotation(Quaternion::look_rotation(Vector3::zero()), Quaternion::identity()));
}

TEST(Quaternion, FromToRotationIsTheShortestTurn) {
    struct Case {
        Vector3 from, to;
    };
    // For opposite vectors the cross product is zero and gives no axis, so one has to be chosen.
    // The last row is a hair off opposite, where the cross product is tiny but still fixes the
    // axis.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right()},
        {Vector3::up(), Vector3::down()},
        {Vector3::forward(), Vector3::back()},
        {Vector3::right(), Vector3::left()},
        {{1, 2, 3}, {1, 2, 3}},
        {{1, 2, 3}, {-2, 0.5f, 4}},
        {{0, 0, 5}, {0, 0, -0.1f}},
        {{0, 0, 1}, {1e-3f, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        const Quaternion q = Quaternion::from_to_rotation(c.from, c.to);
        EXPECT_TRUE(near(q * c.from.normalized(), c.to.normalized(), 1e-4f));
        // Landing on the target isn't enough, since longer turns land there too; the turn must be
        // no larger than the angle between the vectors.
        EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), q), Vector3::angle(c.from, c.to),
                    1e-2f);
    }
    // Turning a horizontal direction right round keeps the world upright.
    const Quaternion about_face = Quaternion::from_to_rotation(Vector3::forward(), Vector3::back());
    // A half turn about right would also take forward to back, but it would leave up pointing
    // down.
    EXPECT_TRUE(near(about_face * Vector3::up(), Vector3::up()));
    EXPECT_TRUE(same_rotation(Quaternion::from_to_rotation(Vector3::zero(), Vector3::up()),
                              Quaternion::identity()));
}

TEST(Quaternion, AngleAxisRoundTrip) {
    struct Case {
        float degrees;
        Vector3 axis;
    };
    // 250 must come back as 250 about the same axis, not as 110 about the opposite one, although w
    // is negative for it.
    const Case cases[] = {
        {70, {1, 2, 3}}, {250, {0, 1, 0}}, {179.5f, {-1, 0, 0}}, {0.5f, {0, 0, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " about " << c.axis);
        // Starting from -1 makes an output that is never written fail the check.
        float degrees = -1;
        Vector3 axis;
        Quaternion::angle_axis(c.degrees, c.axis).to_angle_axis(degrees, axis);
        EXPECT_NEAR(degrees, c.degrees, 1e-3f);
        EXPECT_TRUE(near(axis, c.axis.normalized()));
    }
    float degrees = -1;
    Vector3 axis;
    Quaternion::identity().to_angle_axis(degrees, axis);
    EXPECT_EQ(degrees, 0);
    // No turn has no axis of its own, but callers still get one of unit length.
    EXPECT_FLOAT_EQ(axis.magnitude(), 1);

    // Unnormalised and zero axes.
    const Quaternion scaled_axis = Quaternion::angle_axis(90, {0, 5, 0});
    EXPECT_NEAR(Quaternion::dot(scaled_axis, scaled_axis), 1, 1e-6f);
    EXPECT_TRUE(same_rotation(scaled_axis, Quaternion::angle_axis(90, Vector3::up())));
    EXPECT_TRUE(same_rotation(Quaternion::angle_axis(45, Vector3::zero()), Quaternion::identity()));
}

TEST(Quaternion, EqualityMeansSameRotation) {
    const Quaternion q = Quaternion::euler(15, 25, 35);
    EXPECT_TRUE(q == -q);
    // The dot product with the identity is the cosine of half the angle, about 4e-7 below 1 for
    // 0.1 degrees and 1.5e-6 below for 0.2. The cut-off for equality lies between them.
    EXPECT_TRUE(Quaternion::angle_axis(0.1f, Vector3::up()) == Quaternion::identity());
    EXPECT_TRUE(Quaternion::angle_axis(0.2f, Vector3::up()) != Quaternion::identity());
    // A full turn gives w = -1, the negated identity, which must still count as equal.
    EXPECT_TRUE(Quaternion::angle_axis(360, Vector3::up()) == Quaternion::identity());
}

TEST(Quaternion, NormalisingAZeroQuaternionGivesIdentity) {
    // Dividing by the zero length would give NaN.
    EXPECT_TRUE(same_rotation(Quaternion{0, 0, 0, 0}.normalized(), Quaternion::identity()));
    const Quaternion n = Quaternion{0, 3, 0, 4}.normalized();
    EXPECT_FLOAT_EQ(n.y, 0.6f);
    EXPECT_FLOAT_EQ(n.w, 0.8f);
}

TEST(Quaternion, GlmConversionKeepsComponentOrder) {
    const Quaternion q = Quaternion::euler(12, -40, 77);
    // glm's own constructor takes w first by default, so a conversion that passes x, y, z, w
    // straight through would shift the components. Copying involves no rounding, hence the exact
    // comparisons.
    const glm::quat g = q.to_glm();
    const Quaternion back(g);
    EXPECT_EQ(back.x, q.x);
    EXPECT_EQ(back.y, q.y);
    EXPECT_EQ(back.z, q.z);
    EXPECT_EQ(back.w, q.w);
    const Vector3 v{1, -2, 0.5f};
    EXPECT_TRUE(near(Vector3(g * v.to_glm()), q * v));
    // glm measures angles in radians, but the components it produces mean the same turn here
    // without any change of sign.
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_TRUE(same_rotation(Quaternion(turn), Quaternion::angle_axis(90, Vector3::up())));
}

}  // namespace
}  // namespace engine
