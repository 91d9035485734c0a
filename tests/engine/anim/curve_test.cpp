// Curves: the default line, Hermite segments against an independent Bézier evaluation,
// holding outside the keys, the helpers and key order.

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/curve.h"

namespace engine {
namespace {

// The same segment as a cubic Bézier (inner control points a third of the way along the
// tangents), evaluated by repeated lerps.
double bezier(const Keyframe& a, const Keyframe& b, double t) {
    // The keys must differ in time, since the span divides below.
    const double span = b.time - a.time;
    double p[4] = {a.value, a.value + a.out_tangent * span / 3.0,
                   b.value - b.in_tangent * span / 3.0, b.value};
    const double s = (t - a.time) / span;
    // Each pass lerps neighbours in place and leaves one point fewer, until p[0] is the curve's
    // value. i has to rise, so that p[i + 1] still holds the previous pass's point.
    for (int n = 3; n > 0; --n)
        for (int i = 0; i < n; ++i)
            p[i] += (p[i + 1] - p[i]) * s;
    return p[0];
}

TEST(Curve, TheDefaultCurveIsTheLineFromZeroToOneHeldBeyond) {
    const Curve line;
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f})
        EXPECT_NEAR(line.evaluate(t), t, 1e-6f);
    EXPECT_EQ(line.evaluate(-2.0f), 0.0f);
    EXPECT_EQ(line.evaluate(3.0f), 1.0f);
}

TEST(Curve, SegmentsAreHermiteWithTangentsScaledByTheirLength) {
    const std::vector<Keyframe> keys = {
        {0.0f, 1.0f, 0.0f, 2.0f}, {2.0f, 3.0f, -1.0f, 0.5f}, {2.5f, 0.0f, 4.0f, -3.0f}};
    const Curve curve(keys);
    // The segments last 2 and 0.5, so tangents not scaled by the length would show. Both end
    // points of each segment are sampled too.
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        for (int i = 0; i <= 20; ++i) {
            const float t = keys[k].time + (keys[k + 1].time - keys[k].time) * i / 20.0f;
            EXPECT_NEAR(curve.evaluate(t), bezier(keys[k], keys[k + 1], t), 1e-5) << t;
        }
    }
}

TEST(Curve, HoldsItsEndValuesOutsideTheKeys) {
    // The end tangents are not zero, so a curve that ran on past its keys would miss these values.
    // A single key holds everywhere, and no keys at all give 0.
    const Curve curve({{1.0f, 5.0f, 3.0f, 3.0f}, {2.0f, -1.0f, 7.0f, 7.0f}});
    EXPECT_EQ(curve.evaluate(0.0f), 5.0f);
    EXPECT_EQ(curve.evaluate(9.0f), -1.0f);
    EXPECT_EQ(Curve({{3.0f, 4.0f, 1.0f, 1.0f}}).evaluate(-1.0f), 4.0f);
    EXPECT_EQ(Curve::constant(2.5f).evaluate(10.0f), 2.5f);
    EXPECT_EQ(Curve(std::vector<Keyframe>{}).evaluate(1.0f), 0.0f);
}

TEST(Curve, Helpers) {
    const Curve line = Curve::linear(1.0f, 2.0f, 3.0f, 6.0f);
    const Curve eased = Curve::ease_in_out(1.0f, 2.0f, 3.0f, 6.0f);
    for (float t : {1.0f, 1.5f, 2.0f, 2.7f, 3.0f}) {
        EXPECT_NEAR(line.evaluate(t), 2.0f + 2.0f * (t - 1.0f), 1e-5f) << t;
        // The eased curve is 3s² - 2s³ over the range: at t = 2, s is 0.5 and the value 2 + 4 *
        // 0.5 = 4, where it meets the line.
        const float s = (t - 1.0f) / 2.0f;
        EXPECT_NEAR(eased.evaluate(t), 2.0f + 4.0f * (3 * s * s - 2 * s * s * s), 1e-5f) << t;
    }
}

TEST(Curve, KeysStaySortedAndAKeyAtATakenTimeReplacesIt) {
    // The keys are given out of order on purpose. add_key returns the index where the key ends up:
    // time 1 lands between 0 and 2, and the second key at time 2 overwrites the value 1, so the
    // count stays at three.
    Curve curve(std::vector<Keyframe>{{2.0f, 1.0f}, {0.0f, 0.0f}});
    EXPECT_EQ(curve.add_key({1.0f, 9.0f}), 1u);
    EXPECT_EQ(curve.add_key({2.0f, 4.0f}), 2u);
    ASSERT_EQ(curve.key_count(), 3u);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.keys()[1].value, 9.0f);
    EXPECT_EQ(curve.keys()[2].value, 4.0f);
    EXPECT_EQ(curve.start_time(), 0.0f);
    EXPECT_EQ(curve.end_time(), 2.0f);
}

}  // namespace
}  // namespace engine
