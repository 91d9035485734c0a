// Shaping on the wheel through the real engine: a tool collider resting against the pot,
// the contact throttle, the fall-off, the radius limits, the squash, the progress on the
// bus, the reset, and ray casts against the deformed shape.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.h"
#include "pot_fixture.h"

namespace {

using namespace pot_test;

constexpr double kStep = 0.02;  // one physics step a frame

// The template vertex of the outer wall at a ring height, facing the camera (-z).
std::size_t outer_vertex_at(const PotScene& s, float y) {
    const auto& v = s.pot->primitiveVert;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (s.pot->_VertInfo[i].IsOuterSide && std::abs(v[i].y - y) < 1e-4f && v[i].z < -0.99f) return i;
    ADD_FAILURE() << "no outer vertex at " << y;
    return 0;
}

TEST(WheelShaping, ARestingToolDeformsOnEverySixthStayReport) {
    engine::testing::Harness h(kStep);
    ProgressLog progress;
    PotScene s = PotScene::build();
    auto& tool = make_tool({0, 1.5f, -1.05f});
    h.step();  // the pot's first frame
    ASSERT_TRUE(progress.values.empty());

    std::vector<int> step_of_message;
    for (int step = 1; step <= 18; ++step) {
        h.step();
        while (step_of_message.size() < progress.values.size()) step_of_message.push_back(step);
    }
    // The first step of contact enters; the stays that follow count up the throttle.
    ASSERT_EQ(step_of_message.size(), 3u);
    int enter_step = step_of_message[0] - 6;
    EXPECT_THAT(step_of_message, ::testing::ElementsAre(enter_step + 6, enter_step + 12, enter_step + 18));
    EXPECT_TRUE(tool.isTargetFreezed) << "the contact froze the tool";
    EXPECT_EQ(progress.senders[0], std::to_string(s.pot_object->instance_id()));
}

TEST(WheelShaping, TheThrottleCountsOnAcrossALeaveAndAReturn) {
    engine::testing::Harness h(kStep);
    ProgressLog progress;
    PotScene s = PotScene::build();
    auto& tool = make_tool({0, 1.5f, -1.05f});
    h.step();
    // Wait for the first stay report, then take four.
    while (s.pot->currCollisionInt == 0) h.step();
    while (s.pot->currCollisionInt < 4) h.step();
    EXPECT_EQ(s.pot->currCollisionInt, 4);
    tool.transform().set_position({0, 1.5f, -3});  // away
    h.step(3);
    EXPECT_FALSE(tool.isTargetFreezed) << "leaving thawed it";
    EXPECT_EQ(s.pot->currCollisionInt, 4) << "the counter belongs to the pot";
    tool.transform().set_position({0, 1.5f, -1.05f});
    std::size_t before = progress.values.size();
    int stays_until_step = 0;
    while (progress.values.size() == before && stays_until_step < 20) {
        int count = s.pot->currCollisionInt;
        h.step();
        if (s.pot->currCollisionInt != count || progress.values.size() != before) ++stays_until_step;
    }
    EXPECT_EQ(stays_until_step, 2) << "two more stays after the four";
}

TEST(WheelShaping, ContactsOfObjectsWithoutAToolAreIgnored) {
    engine::testing::Harness h(kStep);
    ProgressLog progress;
    PotScene s = PotScene::build();
    make_sphere("Stray", {0, 1.5f, -1.05f});
    h.step(30);
    EXPECT_EQ(s.pot->currCollisionInt, 0);
    EXPECT_TRUE(progress.values.empty());
    EXPECT_TRUE(h.errors().empty());
}

TEST(WheelShaping, TheFallOffIsACosineOfTheHeightDistance) {
    engine::testing::Harness h;
    PotScene s = PotScene::build();
    h.step();
    std::size_t level = outer_vertex_at(s, 1.5f);
    std::size_t half = outer_vertex_at(s, 1.7f);   // 0.2 above: 0.2 / 0.45 of the reach
    std::size_t far = outer_vertex_at(s, 1.95f);   // 0.45 above: out of reach
    s.pot->UpdateControlTransform({0, 1.5f, 0}, {0, 0}, false);
    const auto& v = s.vertices();
    EXPECT_NEAR(radial(v[level]), 1.0f - 0.005f, 1e-5f);
    EXPECT_NEAR(radial(v[half]), 1.0f - 0.005f * std::cos(0.2f / 0.45f * 3.1415927f * 0.5f), 1e-5f);
    EXPECT_NEAR(radial(v[far]), 1.0f, 1e-6f);
    EXPECT_NEAR(v[level].y, 1.5f, 1e-6f) << "only toward the axis";
}

TEST(WheelShaping, ContactModeNeverPushesOutwardAndStopsAtTheRadiusLimits) {
    engine::testing::Harness h;
    PotScene s = PotScene::build();
    h.step();
    std::size_t outer = outer_vertex_at(s, 1.5f);
    std::size_t inner = 0;
    for (std::size_t i = 0; i < s.pot->primitiveVert.size(); ++i)
        if (s.pot->_VertInfo[i].IsInnerSide && std::abs(s.pot->primitiveVert[i].y - 1.5f) < 1e-4f) inner = i;
    for (int i = 0; i < 200; ++i) {
        std::vector<Vector3> before = s.vertices();
        s.pot->UpdateControlTransform({0, 1.5f, 0}, {0, 0}, false);
        const auto& after = s.vertices();
        for (std::size_t k = 0; k < after.size(); k += 97) ASSERT_LE(radial(after[k]), radial(before[k]) + 1e-6f);
    }
    // Steps of 0.005 stop once the length is at or below the limit.
    EXPECT_LE(radial(s.vertices()[outer]), 0.6f);
    EXPECT_GT(radial(s.vertices()[outer]), 0.6f - 0.0051f);
    EXPECT_LE(radial(s.vertices()[inner]), 0.4f);
    EXPECT_GT(radial(s.vertices()[inner]), 0.4f - 0.0051f);
    EXPECT_FALSE(s.pot->_VertInfo[outer].InnerEnabled);
}

TEST(WheelShaping, AToolAboveThePotSquashesItDownToTheLimit) {
    engine::testing::Harness h;
    PotScene s = PotScene::build();
    s.pot_object->transform().set_local_scale({1.3f, 1, 1.3f});
    h.step();
    s.pot_object->transform().set_local_scale({1.3f, 1, 1.3f});
    std::vector<float> heights;
    for (int i = 0; i < 25; ++i) {
        s.pot->UpdateControlTransform({0, 10, 0}, {0, 0}, false);
        heights.push_back(s.pot_object->transform().local_scale().y);
    }
    EXPECT_NEAR(heights[0], 0.99f, 1e-6f);
    EXPECT_NEAR(heights[1], 0.98f, 1e-6f);
    EXPECT_NEAR(heights[19], 0.8f, 1e-5f);
    EXPECT_EQ(heights[24], 0.8f) << "and holds there";
    EXPECT_EQ(heights[23], 0.8f);
    EXPECT_FLOAT_EQ(s.pot_object->transform().local_scale().x, 1.3f);
}

TEST(WheelShaping, ScreenModeWithNoSwipeRewritesTheMeshAndPublishesOnly) {
    engine::testing::Harness h;
    ProgressLog progress;
    PotScene s = PotScene::build();
    h.step();
    Vector3 on_pot = s.camera->world_to_screen_point({0, 1.5f, -1});
    std::vector<Vector3> before = s.vertices();
    std::uint64_t version = s.pot->meshFilter->mesh()->version();
    s.pot->UpdateControlTransform(on_pot, {0, 0}, true);
    EXPECT_EQ(s.vertices(), before);
    EXPECT_NE(s.pot->meshFilter->mesh()->version(), version) << "written back all the same";
    EXPECT_EQ(progress.values.size(), 1u);
    EXPECT_FLOAT_EQ(s.pot_object->transform().local_scale().y, 1.0f);

    // A swipe to the right at a point right of the axis pushes out and stretches the pot.
    Vector3 right_side = s.camera->world_to_screen_point({0.6f, 1.5f, -0.9f});
    s.pot->UpdateControlTransform(right_side, {1, 1}, true);
    EXPECT_GT(radial(s.vertices()[outer_vertex_at(s, 1.5f)]), 1.0f);
    EXPECT_NEAR(s.pot_object->transform().local_scale().y, 1.01f, 1e-6f);

    // A screen point off the pot changes nothing and publishes nothing.
    s.pot->UpdateControlTransform({1, 1, 0}, {1, 1}, true);
    EXPECT_EQ(progress.values.size(), 2u);
}

struct ProgressCase {
    Vector3 size;
    float progress;
};

class Progress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(Progress, IsOneNearTheTargetAndFallsWithTheDistance) {
    engine::testing::Harness h;
    ProgressLog progress;
    Vector3 half = GetParam().size * 0.5f;
    auto box = std::make_shared<Mesh>();
    box->set_vertices({{-half.x, 0, -half.z}, {half.x, 2 * half.y, half.z}});
    box->recalculate_bounds();
    PotScene s = PotScene::build(box, false, false);
    h.step();
    s.pot->ResetMesh();
    ASSERT_EQ(progress.values.size(), 1u);
    EXPECT_NEAR(progress.values[0], GetParam().progress, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, Progress,
                         ::testing::Values(ProgressCase{{1.6f, 3, 1.6f}, 1.0f}, ProgressCase{{1.65f, 3, 1.6f}, 1.0f},
                                           ProgressCase{{1.7f, 3, 1.6f}, 0.9f}, ProgressCase{{1.6f, 3.5f, 1.6f}, 0.5f},
                                           ProgressCase{{1.6f, 4.5f, 1.6f}, -0.5f}));

TEST(WheelShaping, ResetMeshRestoresTheTemplateAndTheHeight) {
    engine::testing::Harness h;
    ProgressLog progress;
    PotScene s = PotScene::build();
    h.step();
    s.pot_object->transform().set_local_scale({1.2f, 0.9f, 1.2f});
    s.pot->UpdateControlTransform({0, 1.5f, 0}, {0, 0}, false);
    progress.values.clear();
    s.pot->ResetMesh();
    EXPECT_EQ(s.vertices(), s.pot->primitiveVert);
    EXPECT_EQ(s.pot_object->transform().local_scale(), Vector3(1.2f, 1, 1.2f));
    EXPECT_EQ(progress.values.size(), 1u);
}

// The pot's collider is the convex hull of its vertices (rebuilt every step within budget):
// pressing in the rim changes the hull, and a ray meets the new one.
TEST(WheelShaping, ARayHitsTheDeformedShapeWhereItNowIs) {
    engine::testing::Harness h;
    PotScene s = PotScene::build();
    h.step();
    Ray ray({0, 2.99f, -5}, {0, 0, 1});
    RayHit before;
    ASSERT_TRUE(Physics::ray_cast(ray, before));
    EXPECT_NEAR(before.point.z, -1.0f, 0.01f);
    for (int i = 0; i < 40; ++i) s.pot->UpdateControlTransform({0, 3, 0}, {0, 0}, false);
    RayHit after;
    ASSERT_TRUE(Physics::ray_cast(ray, after));
    EXPECT_NEAR(after.point.z, -0.8f, 0.01f) << "40 steps of 0.005 in at the rim";
}

}  // namespace
