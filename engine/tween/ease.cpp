/*
 * Turns a tween's linear progress into eased progress, without any state. ease() clamps the time
 * and widens it to double, eased() picks the formula, and the result is narrowed to float. The
 * in-out curves join two halves that meet at 0.5, and the bounce eases all derive from
 * out_bounce().
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;                  // in and out back's overshoot
constexpr double kBackInOut = kBack * 1.525;       // in-out back's
constexpr double kElastic = 2.0 * kPi / 3.0;       // period 0.3
constexpr double kElasticInOut = 2.0 * kPi / 4.5;  // period 0.45 in the halves' time, 2t

// Four parabolas of equal curvature, touching 1 where they meet. As n is d squared, the first
// reaches 1 at t = 1 / d; the later ones dip to 0.75, 0.9375 and 0.984375.
double out_bounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        // Moves zero to the middle of the arc, its lowest point: t = 0.5 becomes about -0.045,
        // giving 0.0156 + 0.75 = 0.7656.
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Computed in double so that every ease is within a float's rounding of its formula.
double eased(Ease kind, double t) {
    switch (kind) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0) / 2.0;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0 - (1.0 - t) * (1.0 - t);
        case Ease::InOutQuad:
            // The second half is the first one turned about the midpoint: t = 0.75 gives 1 - 0.5 *
            // 0.5 / 2 = 0.875. In the higher powers the factor grows to 4, 8 and 16 so that the
            // first half still ends at 0.5.
            return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2.0) / 2.0;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0 - std::pow(1.0 - t, 3.0);
        case Ease::InOutCubic:
            return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0 - std::pow(1.0 - t, 4.0);
        case Ease::InOutQuart:
            return t < 0.5 ? 8.0 * std::pow(t, 4.0) : 1.0 - std::pow(-2.0 * t + 2.0, 4.0) / 2.0;
        case Ease::InQuint:
            return std::pow(t, 5.0);
        case Ease::OutQuint:
            return 1.0 - std::pow(1.0 - t, 5.0);
        case Ease::InOutQuint:
            return t < 0.5 ? 16.0 * std::pow(t, 5.0) : 1.0 - std::pow(-2.0 * t + 2.0, 5.0) / 2.0;
        case Ease::InExpo:
            // The power alone gives about 0.001 at 0, so the start is pinned to avoid a jump;
            // OutExpo pins its end likewise.
            return t == 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo:
            return t == 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            if (t == 0.0 || t == 1.0) return t;
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                           : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InCirc:
            // Relies on the clamp in ease(): a t above 1 would put a negative number under the
            // root.
            return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2.0)) + 1.0) / 2.0;
        case Ease::InBack:
            // Dips to about -0.1 near t = 0.42 before rising to 1.
            return (kBack + 1.0) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1.0 + (kBack + 1.0) * std::pow(t - 1.0, 3.0) + kBack * std::pow(t - 1.0, 2.0);
        case Ease::InOutBack: {
            if (t < 0.5)
                return std::pow(2.0 * t, 2.0) * ((kBackInOut + 1.0) * 2.0 * t - kBackInOut) / 2.0;
            // u runs from -1 to 0 over the second half, so the result goes from 0.5 to exactly 1.
            const double u = 2.0 * t - 2.0;
            return (u * u * ((kBackInOut + 1.0) * u + kBackInOut) + 2.0) / 2.0;
        }
        case Ease::InElastic:
            if (t == 0.0 || t == 1.0) return t;
            // At t = 1 the sine's angle is -0.75 * kElastic, a quarter turn back, so the curve
            // arrives at 1; the guard above pins the start, where about 0.0005 would remain.
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * kElastic);
        case Ease::OutElastic:
            if (t == 0.0 || t == 1.0) return t;
            return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * kElastic) + 1.0;
        case Ease::InOutElastic: {
            if (t == 0.0 || t == 1.0) return t;
            // Both halves share this wave. At t = 0.5 it is -1, which makes either branch 0.5.
            const double wave = std::sin((20.0 * t - 11.125) * kElasticInOut);
            if (t < 0.5) return -std::pow(2.0, 20.0 * t - 10.0) * wave / 2.0;
            return std::pow(2.0, -20.0 * t + 10.0) * wave / 2.0 + 1.0;
        }
        case Ease::InBounce:
            return 1.0 - out_bounce(1.0 - t);
        case Ease::OutBounce:
            return out_bounce(t);
        case Ease::InOutBounce:
            // Each half squeezes a whole bounce into half the time and height: t = 0.25 gives (1 -
            // out_bounce(0.5)) / 2, about 0.117.
            return t < 0.5 ? (1.0 - out_bounce(1.0 - 2.0 * t)) / 2.0
                           : (1.0 + out_bounce(2.0 * t - 1.0)) / 2.0;
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}

}  // namespace

float ease(Ease kind, float t) {
    return static_cast<float>(eased(kind, std::clamp(static_cast<double>(t), 0.0, 1.0)));
}

}  // namespace engine
