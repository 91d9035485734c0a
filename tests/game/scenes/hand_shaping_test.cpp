// Shaping with the hand: a drag on the clay pulls it out or pushes it in at the dragged
// height and stretches or squashes the pot, within the pot's limits; the clamp shapes as
// it always did.

#include <gmock/gmock.h>

#include <cmath>

#include "screen_fixture.h"

namespace {

using namespace screen_test;
using GameViews::PotteryPrototype;

struct HandShaping : ScreenTest {
    int steps = 0;
    std::vector<float> scales;  // the pot's vertical scale after each step

    void SetUp() override {
        ScreenTest::SetUp();
        tap("StartBtn");
        tap("StartMask");
        pot().Shaped.add([this](const GameViews::ShapingStep&) {
            ++steps;
            scales.push_back(pot().transform().local_scale().y);
        });
        tap("HandBtn");
    }
    static PotteryPrototype& pot() { return *view()._Model; }

    // A finger pressed at one point of the front of the clay and dragged to another.
    void stroke(Vector3 from, Vector3 to, int frames = 60) {
        press(screen_of(from));
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            drag(screen_of(from + (to - from) * t));
        }
        lift(screen_of(to));
    }
    // The outer wall's radius on the layer nearest `height`, the largest of its vertices.
    static float outer_radius_near(float height) {
        const auto& layers = pot().layerSortedIndices;
        auto best = layers.begin();
        for (auto it = layers.begin(); it != layers.end(); ++it)
            if (std::abs(it->first - height) < std::abs(best->first - height)) best = it;
        const auto& v = pot().meshFilter->mesh()->vertices();
        float r = 0.0f;
        for (std::int32_t i : best->second)
            if (pot()._VertInfo[static_cast<std::size_t>(i)].IsOuterSide)
                r = std::max(r, std::hypot(v[static_cast<std::size_t>(i)].x, v[static_cast<std::size_t>(i)].z));
        return r;
    }
};

TEST_F(HandShaping, ASidewaysDragOutwardWidensTheWallThereUpToTheLimitAndNoFurther) {
    const float limit = pot()._OuterMaxFactor * pot()._OuterRadius;
    const float low = outer_radius_near(0.2f);
    float last = outer_radius_near(1.5f);
    int strokes = 0;
    while (outer_radius_near(1.5f) < limit && strokes < 80) {
        stroke({0.2f, 1.5f, -1}, {0.8f, 1.5f, -1});
        const float now = outer_radius_near(1.5f);
        ASSERT_GT(now, last) << "stroke " << strokes << " pulls the clay out";
        last = now;
        ++strokes;
    }
    ASSERT_GE(last, limit) << "after " << strokes << " strokes";
    EXPECT_LE(last, limit + pot()._VertMoveRatio);
    for (int i = 0; i < 5; ++i) stroke({0.2f, 1.5f, -1}, {0.8f, 1.5f, -1});
    EXPECT_EQ(outer_radius_near(1.5f), last) << "no further";
    EXPECT_EQ(outer_radius_near(0.2f), low) << "out of reach of the dragged height";
    EXPECT_EQ(pot().transform().local_scale().y, 1.0f) << "a sideways drag does not stretch";

    // Back the other way on the same side pushes the clay in again.
    stroke({0.8f, 1.5f, -1}, {0.2f, 1.5f, -1});
    EXPECT_LT(outer_radius_near(1.5f), last);

    // The brush comes forward to float before the wider clay, so it is drawn over it.
    GameViews::ModelViewAccess::ChangeStage(view(), ModelViewStage::Painting);
    h.step();
    float widest = 0.0f;
    for (const Vector3& v : pot().meshFilter->mesh()->vertices()) widest = std::max(widest, std::hypot(v.x, v.z));
    EXPECT_GT(widest, 1.9f);
    EXPECT_LT(rig()._Brush->transform().position().z, -widest - 0.25f);
}

TEST_F(HandShaping, AnUpwardDragRaisesTheScaleStepByStepToItsMaximum) {
    const std::vector<engine::Vector3> before = pot().meshFilter->mesh()->vertices();
    while (scales.size() < 25) stroke({0, 1.0f, -1}, {0, 2.0f, -1});
    for (std::size_t i = 0; i < scales.size(); ++i)
        EXPECT_NEAR(scales[i], std::min(1.0f + 0.01f * static_cast<float>(i + 1), pot()._YScaleMax), 1e-5f)
            << "step " << i;
    EXPECT_EQ(pot().meshFilter->mesh()->vertices(), before) << "straight up moves no clay sideways";
    // And down again, to the floor of the scale.
    scales.clear();
    while (scales.size() < 45) stroke({0, 2.0f, -1}, {0, 1.0f, -1});
    EXPECT_NEAR(scales.back(), pot()._YScaleMin, 1e-5f);
}

TEST_F(HandShaping, ADragThatMissesThePotChangesNothing) {
    const std::vector<engine::Vector3> before = pot().meshFilter->mesh()->vertices();
    stroke({2.6f, 1.0f, -1}, {3.0f, 1.0f, -1}, 120);
    stroke({2.8f, 0.8f, -1}, {2.8f, 2.8f, -1}, 120);
    stroke({-2.6f, 1.0f, -1}, {-3.0f, 1.5f, -1}, 120);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(pot().meshFilter->mesh()->vertices(), before);
    EXPECT_EQ(pot().transform().local_scale().y, 1.0f);
}

TEST_F(HandShaping, TheToggleTakesTheClampAwayAndBackAndTheClampShapesAsBefore) {
    EXPECT_FALSE(shown("Clamp")) << "the hand needs no tool";
    EXPECT_TRUE(rig().handChosen);
    EXPECT_TRUE(object("HandBtn").transform().child(1).scene_object().active_self());
    tap("ClampBtn");
    EXPECT_TRUE(shown("Clamp"));
    EXPECT_FALSE(rig().handChosen);
    EXPECT_FALSE(SceneObject::find("HandBtn")->transform().child(1).scene_object().active_self());

    const std::vector<engine::Vector3> start = pot().meshFilter->mesh()->vertices();
    shape_the_pot();
    EXPECT_TRUE(shown("NextBtn"));
    const auto& v = pot().meshFilter->mesh()->vertices();
    for (std::size_t i = 0; i < v.size(); ++i)
        ASSERT_LE(std::hypot(v[i].x, v[i].z), std::hypot(start[i].x, start[i].z) + 1e-5f) << "the clamp only presses in";
    tap("NextBtn");
    EXPECT_FALSE(shown("ShapingTools")) << "the toggle is the shaping screen's";
}

}  // namespace
