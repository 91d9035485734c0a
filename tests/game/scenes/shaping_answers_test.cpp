// Shaping answers the hand, through the real input path, by finger and by mouse: a clamp let
// go stops shaping; the guide lies where the progress measure reaches 1 and turns colour past
// it; the bar is empty on the untouched clay, also after RESET; the hand pulls the wall out as
// far as it is dragged, pulls the pot taller from its rim, and evens a lumpy band when held.

#include <gmock/gmock.h>

#include <cmath>
#include <numeric>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/pot/shaping_feedback.h"
#include "screen_fixture.h"

namespace {

using namespace screen_test;
using GameViews::PotteryPrototype;

struct ShapingAnswers : HandTest {
    void SetUp() override {
        ScreenTest::SetUp();
        tap("StartBtn");
        tap("StartMask");
    }
    static PotteryPrototype& pot() { return *view()._Model; }
    static GameViews::ShapingFeedback& feedback() { return *object("HUD").get_component<GameViews::ShapingFeedback>(); }

    // Down at `from`, dragged evenly to `to` over `frames` frames, and up.
    void stroke(Vector2 from, Vector2 to, int frames) {
        down(from);
        for (int i = 1; i <= frames; ++i) move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        up(to);
    }
    // The clamp swept up and down the wall from its foot to `top`, `sweeps` times.
    void sweep_the_clamp(int sweeps, float top = 2.9f) {
        down(screen_of({0.5f, 0.1f, 0}));
        for (int s = 0; s < sweeps; ++s)
            for (int i = 0; i <= 180; ++i) {
                const float t = static_cast<float>(i) / 180.0f;
                move(screen_of({0.5f, s % 2 == 0 ? 0.1f + (top - 0.1f) * t : top - (top - 0.1f) * t, 0}));
            }
        up(screen_of({0.5f, 1.5f, 0}));
    }
    // The outer wall's radius on the ring nearest a local height.
    static float radius_near(float height) {
        const auto& rings = pot().layerSortedIndices;
        auto best = rings.begin();
        for (auto it = rings.begin(); it != rings.end(); ++it)
            if (std::abs(it->first - height) < std::abs(best->first - height)) best = it;
        return ring_radius(best->second);
    }
    static float ring_radius(const std::vector<std::int32_t>& ring) {
        const auto& v = pot().meshFilter->mesh()->vertices();
        float r = 0.0f;
        for (std::int32_t i : ring)
            if (pot()._VertInfo[static_cast<std::size_t>(i)].IsOuterSide)
                r = std::max(r, std::hypot(v[static_cast<std::size_t>(i)].x, v[static_cast<std::size_t>(i)].z));
        return r;
    }
    // The radius differences from ring to ring between two local heights, summed.
    static float lumpiness(float from, float to) {
        float sum = 0.0f;
        std::optional<float> last;
        for (const auto& [height, ring] : pot().layerSortedIndices) {
            if (height < from || height > to) continue;
            const float r = ring_radius(ring);
            if (last) sum += std::abs(r - *last);
            last = r;
        }
        return sum;
    }
    float fill() { return progress().fill_rect->anchor_max().x; }
};

TEST_P(ShapingAnswers, AClampLetGoChangesNoVertexAndPressedAgainShapesOn) {
    int steps = 0;
    pot().Shaped.add([&](const GameViews::ShapingStep&) { ++steps; });
    const Vector2 at = screen_of({0.5f, 1.5f, 0});
    down(at);
    move(at, 120);  // into the clay, frozen a while, pressing on
    up(at);
    ASSERT_GT(steps, 0) << "the clamp pressed while it was held";
    const std::vector<Vector3> let_go = pot().meshFilter->mesh()->vertices();
    const int steps_let_go = steps;
    h.step_seconds(5.0);
    EXPECT_EQ(pot().meshFilter->mesh()->vertices(), let_go) << "no vertex moved in 5 s";
    EXPECT_EQ(steps, steps_let_go);
    EXPECT_GT(rig()._Clamp->transform().position().x, 1.0f + rig()._LiftDistance * 0.9f) << "it eased off the clay";

    down(at);
    move(at, 120);
    up(at);
    EXPECT_GT(steps, steps_let_go) << "pressed again, it shapes";
    EXPECT_NE(pot().meshFilter->mesh()->vertices(), let_go);
}

// The dots stand on the target's width, on the plane through the axis facing the camera, from
// the base to the target's height times the pot's vertical scale; a clay as wide as they are
// measures 1. Pressed in past them the guide turns colour and the hint names the way back;
// the hand pulling the clay out again, or RESET, brings the guide and the hint back.
TEST_P(ShapingAnswers, TheGuideLiesWhereTheMeasureReachesOneAndTurnsColourPastIt) {
    h.step();
    Transform& path = object("CupPath").transform();
    const std::size_t per_side = path.child_count() / 2;
    ASSERT_GE(per_side, 2u);
    auto dot = [&](std::size_t i) { return path.child(i).scene_object().get_component<UiRect>()->world_centre(); };
    auto check_the_dots = [&](const char* when) {
        const float y_scale = pot().transform().local_scale().y;
        const Vector3 target = pot()._FinalSize;
        for (std::size_t i = 0; i < 2 * per_side; ++i) {
            const float side = i < per_side ? -1.0f : 1.0f;
            const float up_to = static_cast<float>(i % per_side) / static_cast<float>(per_side - 1);
            const Vector2 expected = screen_of({side * target.x * 0.5f, up_to * target.y * y_scale, 0});
            EXPECT_LT((dot(i) - expected).magnitude(), 0.5f) << when << ": dot " << i;
        }
    };
    check_the_dots("untouched");
    const Vector3 target = pot()._FinalSize;
    EXPECT_EQ(pot().ProgressOf({target.x, target.y, target.z}), 1.0f) << "a clay as wide as the dots measures 1";
    EXPECT_LT(pot().ProgressOf({target.x + 0.2f, target.y, target.z + 0.2f}), 0.85f) << "wider does not";

    // Taller, the guide's height follows the pot's (the hand pulls up from the front).
    tap("HandBtn");
    const Vector2 front = screen_of({0.0f, 1.5f, -1.0f});
    stroke(front, front + Vector2(0.0f, 20.0f), 5);
    ASSERT_GT(pot().transform().local_scale().y, 1.02f);
    h.step();
    check_the_dots("stretched");
    tap("ClampBtn");

    auto dot_colour = [&] { return path.child(0).scene_object().get_component<Image>()->color(); };
    const std::string hint = object("ShapingHint").get_component<Text>()->text();
    EXPECT_FALSE(feedback().pastGoal);
    // The clamp held at its deepest all the way up and down the wall, over the rim, takes the
    // clay in past the line: the guide turns colour, the hint names the way back.
    for (int round = 0; round < 30 && !feedback().pastGoal; ++round) sweep_the_clamp(2, 3.3f);
    ASSERT_TRUE(feedback().pastGoal);
    h.step();
    EXPECT_LT(pot().meshFilter->mesh()->bounds().size().x, target.x);
    EXPECT_EQ(dot_colour().r, feedback()._PastGoalColor.r);
    EXPECT_EQ(dot_colour().g, feedback()._PastGoalColor.g);
    EXPECT_THAT(object("ShapingHint").get_component<Text>()->text(), ::testing::HasSubstr("HAND pulls the clay out"));
    EXPECT_THAT(object("ShapingHint").get_component<Text>()->text(), ::testing::HasSubstr("RESET"));
    // The way back the hint names: the hand pulls the clay out to the line again.
    tap("HandBtn");
    for (int i = 0; i < 10 && feedback().pastGoal; ++i) {
        const Vector2 from = screen_of({0.4f, 1.5f, -0.7f});
        stroke(from, from + Vector2(12.0f, 0.0f), 3);
    }
    EXPECT_FALSE(feedback().pastGoal) << "pulled out again";
    h.step();
    EXPECT_EQ(dot_colour().g, feedback()._GuideColor.g);
    EXPECT_EQ(object("ShapingHint").get_component<Text>()->text(), hint);
    EXPECT_GE(pot().meshFilter->mesh()->bounds().size().x, target.x - 0.1f);
    tap("ClampBtn");
    sweep_the_clamp(2, 3.3f);
    ASSERT_TRUE(feedback().pastGoal) << "in past the line again";
    tap("ResetBtn");
    h.step();
    EXPECT_FALSE(feedback().pastGoal);
    EXPECT_EQ(dot_colour().g, feedback()._GuideColor.g);
    EXPECT_EQ(object("ShapingHint").get_component<Text>()->text(), hint);
}

TEST_P(ShapingAnswers, TheBarIsEmptyOnTheUntouchedClayBeforeAndAfterReset) {
    h.step_seconds(0.5);
    EXPECT_EQ(fill(), 0.0f) << "at the start";
    sweep_the_clamp(4);
    h.step_seconds(1.0);
    ASSERT_GT(fill(), 0.1f) << "the clay pressed in fills it";
    tap("ResetBtn");
    h.step_seconds(1.5);
    EXPECT_EQ(pot().meshFilter->mesh()->vertices(), pot().primitiveVert);
    EXPECT_EQ(fill(), 0.0f) << "after RESET";
    EXPECT_NEAR(progress().value(), pot().TemplateProgress(), 1e-6f) << "the bar's value is the measure's, as ever";
}

// A 120-pixel drag outward from the wall widens it there by a fifth of the way to its limit
// at least; the ring out of the hand's reach stays.
TEST_P(ShapingAnswers, AnOutwardDragPullsTheWallOutAsFarAsItIsDragged) {
    tap("HandBtn");
    const float limit = pot()._OuterMaxFactor * pot()._OuterRadius;
    const float before = radius_near(1.5f), foot = radius_near(0.2f);
    const Vector2 from = screen_of({0.55f, 1.5f, -0.8f});
    stroke(from, from + Vector2(120.0f, 0.0f), 30);
    EXPECT_GE(radius_near(1.5f) - before, (limit - before) / 5.0f);
    EXPECT_EQ(radius_near(0.2f), foot);
    EXPECT_EQ(pot().transform().local_scale().y, 1.0f) << "sideways does not stretch";
}

TEST_P(ShapingAnswers, APullUpFromTheRimMakesThePotTaller) {
    tap("HandBtn");
    const float height = pot().meshRenderer->bounds().size().y;
    const Vector2 rim = screen_of({0.0f, 2.95f, -0.95f});
    stroke(rim, rim + Vector2(0.0f, 100.0f), 30);
    EXPECT_GT(pot().meshRenderer->bounds().size().y, height * 1.05f);
}

// A band pressed in at two heights, then the hand held on it and moved slowly up and down
// over it: the ring-to-ring differences about its middle halve at least.
TEST_P(ShapingAnswers, ASlowHeldHandEvensALumpyBand) {
    tap("HandBtn");
    for (float y : {1.1f, 1.9f}) {
        const Vector2 at = screen_of({0.9f, y, -0.4f});
        stroke(at, at - Vector2(24.0f, 0.0f), 6);
    }
    const float reach = pot()._Height * static_cast<float>(pot()._TouchRange);
    const float lumps = lumpiness(1.5f - reach, 1.5f + reach);
    ASSERT_GT(lumps, 0.03f) << "the band is lumpy";
    // Slowly (30 pixels a second) over the band and back, three times.
    const Vector2 low = screen_of({0.55f, 1.05f, -0.8f}), high = screen_of({0.55f, 1.95f, -0.8f});
    const int frames = static_cast<int>((high - low).magnitude() / 30.0f * 60.0f);
    down(low);
    for (int pass = 0; pass < 6; ++pass)
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            move(pass % 2 == 0 ? low + (high - low) * t : high + (low - high) * t);
        }
    up(low);
    EXPECT_EQ(pot().transform().local_scale().y, 1.0f) << "a slow hand stretches nothing";
    EXPECT_LE(lumpiness(1.5f - reach, 1.5f + reach), lumps * 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Hands, ShapingAnswers, ::testing::Values(Hand::Finger, Hand::Mouse),
                         [](const auto& info) { return info.param == Hand::Finger ? "Finger" : "Mouse"; });

}  // namespace
