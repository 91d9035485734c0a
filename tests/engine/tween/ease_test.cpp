// The eases against their formulas. The reference is written here in double from the in
// eases alone: an out ease is the in ease turned about the centre, out(t) = 1 - in(1 - t),
// and an in-out ease is the in ease at double speed, then its turned copy.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/tween/ease.h"

namespace engine {
namespace {

using Reference = std::function<double(double)>;

constexpr double kPi = std::numbers::pi;

// The returned lambda takes its own copy of `in`, since it runs long after this parameter is gone.
// With the square as `in`, t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
Reference out_of(Reference in) {
    return [in](double t) { return 1.0 - in(1.0 - t); };
}

Reference in_out_of(Reference in) {
    // The first half squeezes the whole in ease into half the time and half the height. The second
    // half is that same piece turned about (0.5, 0.5): with the square, t = 0.75 gives 1 - 0.5 *
    // 0.5 / 2 = 0.875. At exactly 0.5 the second branch is taken and gives 1 - in(1) / 2, so the
    // halves meet because `in` reaches 1 at 1.
    return [in](double t) { return t < 0.5 ? in(2.0 * t) / 2.0 : 1.0 - in(2.0 - 2.0 * t) / 2.0; };
}

Reference in_power(int n) {
    return [n](double t) { return std::pow(t, n); };
}

double in_sine(double t) {
    return 1.0 - std::cos(t * kPi / 2.0);
}

// Exactly 0 at the start, where 2^-10 would otherwise be left.
double in_expo(double t) {
    return t == 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
}

double in_circ(double t) {
    // Needs t within 0 to 1: past 1 the root is of a negative number and the result is NaN.
    return 1.0 - std::sqrt(1.0 - t * t);
}

Reference in_back(double overshoot) {
    // Below zero while t is under overshoot / (overshoot + 1), about 0.63 for 1.70158, and exactly
    // 1 at t = 1 whatever the overshoot.
    return [overshoot](double t) { return t * t * ((overshoot + 1.0) * t - overshoot); };
}

// A decaying sine of the given period that passes through 1 at t = 1.
Reference in_elastic(double period) {
    return [period](double t) {
        // The formula does not reach 0 at the start: with a period of 0.3 it leaves about -0.0005,
        // far more than the tolerance of the comparison.
        if (t == 0.0 || t == 1.0) return t;
        return -std::pow(2.0, 10.0 * (t - 1.0)) *
               std::sin(2.0 * kPi * (t - 1.0 - period / 4.0) / period);
    };
}

// Four parabolas of the same width factor, touching 1 at 4/11 steps.
double out_bounce(double t) {
    // This is (11/4) squared, so the first parabola reaches 1 at t = 4/11. Each later one is
    // centred in its interval and lifted to meet 1 at both ends: the second is 2/11 wide either
    // side, rises k * 4/121 = 1/4, and so sits on 3/4.
    constexpr double k = 121.0 / 16.0;
    if (t < 4.0 / 11.0) return k * t * t;
    if (t < 8.0 / 11.0) return k * std::pow(t - 6.0 / 11.0, 2.0) + 3.0 / 4.0;
    if (t < 10.0 / 11.0) return k * std::pow(t - 9.0 / 11.0, 2.0) + 15.0 / 16.0;
    return k * std::pow(t - 10.5 / 11.0, 2.0) + 63.0 / 64.0;
}

// The turn goes the other way here, because the bounce is written down as an out ease.
double in_bounce(double t) {
    return 1.0 - out_bounce(1.0 - t);
}

struct Case {
    Ease ease;
    const char* name;
    Reference reference;
};

// Both the formula test and the clamping test walk this table, so an ease without a row is checked
// by neither. The in-out back and elastic rows have an overshoot and a period of their own, not
// those of their in eases.
std::vector<Case> cases() {
    const double back = 1.70158;
    return {
        {Ease::Linear, "Linear", [](double t) { return t; }},
        {Ease::InSine, "InSine", in_sine},
        {Ease::OutSine, "OutSine", out_of(in_sine)},
        {Ease::InOutSine, "InOutSine", in_out_of(in_sine)},
        {Ease::InQuad, "InQuad", in_power(2)},
        {Ease::OutQuad, "OutQuad", out_of(in_power(2))},
        {Ease::InOutQuad, "InOutQuad", in_out_of(in_power(2))},
        {Ease::InCubic, "InCubic", in_power(3)},
        {Ease::OutCubic, "OutCubic", out_of(in_power(3))},
        {Ease::InOutCubic, "InOutCubic", in_out_of(in_power(3))},
        {Ease::InQuart, "InQuart", in_power(4)},
        {Ease::OutQuart, "OutQuart", out_of(in_power(4))},
        {Ease::InOutQuart, "InOutQuart", in_out_of(in_power(4))},
        {Ease::InQuint, "InQuint", in_power(5)},
        {Ease::OutQuint, "OutQuint", out_of(in_power(5))},
        {Ease::InOutQuint, "InOutQuint", in_out_of(in_power(5))},
        {Ease::InExpo, "InExpo", in_expo},
        {Ease::OutExpo, "OutExpo", out_of(in_expo)},
        {Ease::InOutExpo, "InOutExpo", in_out_of(in_expo)},
        {Ease::InCirc, "InCirc", in_circ},
        {Ease::OutCirc, "OutCirc", out_of(in_circ)},
        {Ease::InOutCirc, "InOutCirc", in_out_of(in_circ)},
        {Ease::InBack, "InBack", in_back(back)},
        {Ease::OutBack, "OutBack", out_of(in_back(back))},
        {Ease::InOutBack, "InOutBack", in_out_of(in_back(back * 1.525))},
        {Ease::InElastic, "InElastic", in_elastic(0.3)},
        {Ease::OutElastic, "OutElastic", out_of(in_elastic(0.3))},
        {Ease::InOutElastic, "InOutElastic", in_out_of(in_elastic(0.45))},
        {Ease::InBounce, "InBounce", in_bounce},
        {Ease::OutBounce, "OutBounce", out_bounce},
        {Ease::InOutBounce, "InOutBounce", in_out_of(in_bounce)},
    };
}

// The usual points, points either side of the bounces' joins, and some in between.
const std::vector<float> kSamples = {
    0.0f,  0.01f, 0.05f, 0.1f, 0.2f,  0.25f, 0.3f,  0.35f, 0.37f, 0.4f, 0.45f, 0.49f, 0.5f,  0.51f,
    0.55f, 0.6f,  0.65f, 0.7f, 0.72f, 0.73f, 0.75f, 0.8f,  0.85f, 0.9f, 0.91f, 0.95f, 0.99f, 1.0f};

TEST(Ease, EveryEaseFollowsItsFormula) {
    for (const Case& c : cases()) {
        for (float t : kSamples) {
            // The reference gets the same float widened to double, so the two sides differ by the
            // rounding of the ease and not by a different t.
            EXPECT_NEAR(ease(c.ease, t), c.reference(t), 1e-6) << c.name << " at " << t;
        }
    }
}

TEST(Ease, ExpoAndElasticEndExactlyAtZeroAndOne) {
    for (Ease e : {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, Ease::InElastic, Ease::OutElastic,
                   Ease::InOutElastic}) {
        // Exact equality, since a leftover within the tolerance of the formula test would go
        // unnoticed there.
        EXPECT_EQ(ease(e, 0.0f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(ease(e, 1.0f), 1.0f) << static_cast<int>(e);
    }
}

TEST(Ease, TimeOutsideZeroToOneIsClamped) {
    for (const Case& c : cases()) {
        // Compares with the ease's own value at the nearer end; that this value is right is left
        // to the formula test.
        EXPECT_EQ(ease(c.ease, -0.5f), ease(c.ease, 0.0f)) << c.name;
        EXPECT_EQ(ease(c.ease, 1.5f), ease(c.ease, 1.0f)) << c.name;
    }
}

TEST(Ease, BackOvershootsAndElasticSwingsPastTheEnds) {
    // About -0.08 by the formula; OutBack at 0.7 is the turned copy, about 1.08.
    EXPECT_LT(ease(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(ease(Ease::OutBack, 0.7f), 1.0f);
    // The formula gives 1.25 here: in(0.9) is -0.25, and the out ease is 1 minus that.
    EXPECT_GT(ease(Ease::OutElastic, 0.1f), 1.0f);
    EXPECT_EQ(kDefaultEase, Ease::InOutSine);
}

}  // namespace
}  // namespace engine
