/*
 * Checks the scalar helpers for wrapping, angles, interpolation, stepping and comparison at the
 * inputs where they are easiest to get wrong. These are negative values, exact multiples, reversed
 * or empty ranges, factors outside 0 to 1 and both signs of zero. The tests share no state and
 * need no harness.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Mathf, RepeatAndPingPongWrapAnyInput) {
    struct Case {
        float t, length, repeat, ping_pong;
    };
    // repeat stays at or above 0 and below the length, so -0.5 gives 1.5 and 2 gives 0. ping_pong
    // runs up and back over twice the length: 5.5 is 1.5 past a full period of 4, and 3 is already
    // on the way back, at 1.
    const Case cases[] = {
        {5.5f, 2.0f, 1.5f, 1.5f}, {-0.5f, 2.0f, 1.5f, 0.5f}, {-3.0f, 2.0f, 1.0f, 1.0f},
        {2.0f, 2.0f, 0.0f, 2.0f}, {4.0f, 2.0f, 0.0f, 0.0f},  {3.0f, 2.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " length=" << c.length);
        EXPECT_FLOAT_EQ(mathf::repeat(c.t, c.length), c.repeat);
        EXPECT_FLOAT_EQ(mathf::ping_pong(c.t, c.length), c.ping_pong);
    }
}

TEST(Mathf, DeltaAngleIsShortestTurnInHalfOpenRange) {
    struct Case {
        float current, target, delta;
    };
    // The result lies above -180 and goes up to 180 inclusive. A half turn either way gives +180,
    // while 181 is shorter backwards and gives -179.
    const Case cases[] = {
        {0, 180, 180},  {0, -180, 180}, {10, 350, -20}, {350, 10, 20}, {0, 540, 180},
        {0, 190, -170}, {0, 181, -179}, {-720, 45, 45}, {90, 90, 0},   {30, -330, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(mathf::delta_angle(c.current, c.target), c.delta, 1e-4f);
    }
}

TEST(Mathf, InterpolationClampsWhereItPromises) {
    EXPECT_FLOAT_EQ(mathf::lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(mathf::lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(mathf::lerp_unclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(mathf::inverse_lerp(2, 4, 3), 0.5f);
    // A range may run downwards: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(mathf::inverse_lerp(4, 2, 3.5f), 0.25f);
    EXPECT_FLOAT_EQ(mathf::inverse_lerp(2, 4, 9), 1);
    EXPECT_FLOAT_EQ(mathf::inverse_lerp(3, 3, 3), 0);  // empty range: no NaN

    EXPECT_FLOAT_EQ(mathf::smooth_step(0, 10, 0.5f), 5);
    // The curve is 3t^2 - 2t^3, so at 0.25 it gives 0.1875 - 0.03125.
    EXPECT_FLOAT_EQ(mathf::smooth_step(0, 1, 0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(mathf::smooth_step(2, 4, 7), 4);
    EXPECT_FLOAT_EQ(mathf::smooth_step(2, 4, -1), 2);
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(mathf::move_towards(0, 10, 3), 3);
    // The step is a positive amount in both directions; the sign comes from where the target lies.
    EXPECT_FLOAT_EQ(mathf::move_towards(10, 0, 3), 7);
    // A step of 20 is larger than the gap of 10, so the result is the target itself.
    EXPECT_FLOAT_EQ(mathf::move_towards(0, 10, 20), 10);
    EXPECT_FLOAT_EQ(mathf::move_towards(-1, -1, 5), -1);
}

TEST(Mathf, SignAndApproximately) {
    // Zero counts as positive, whichever sign bit it has, so sign gives 1 and not 0 for it.
    EXPECT_EQ(mathf::sign(0.0f), 1.0f);
    EXPECT_EQ(mathf::sign(-0.0f), 1.0f);
    EXPECT_EQ(mathf::sign(-2.0f), -1.0f);

    EXPECT_TRUE(mathf::approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(mathf::approximately(1e6f, 1e6f + 0.5f));  // relative, not absolute
    // Near zero a purely relative tolerance would shrink to nothing, so a tiny absolute one takes
    // over. It lets epsilon through but not 1e-6.
    EXPECT_TRUE(mathf::approximately(0.0f, mathf::epsilon));
    EXPECT_FALSE(mathf::approximately(1.0f, 1.00001f));
    EXPECT_FALSE(mathf::approximately(0.0f, 1e-6f));
}

}  // namespace
}  // namespace engine
