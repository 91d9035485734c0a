// The pot's set-up on its first frame: measures, the vertex classes and their log line, the
// height index, the spin and the scale; the paint reset and the baked look.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/paint/painting.h"
#include "engine/render/texture.h"
#include "pot_fixture.h"

namespace {

using namespace pot_test;

// A "pot" of loose vertices: two of them fix a bounding box of 2 by 3 (radius 1, height 3),
// the others are the cases under test.
std::shared_ptr<Mesh> loose_points(std::vector<Vector3> points) {
    // The bounding points go in after the cases, so case i keeps vertex index i and tests can read
    // it straight from _VertInfo or a layer. With n cases the bounding points take indices n to n
    // + 3, and they are classified and counted like the rest.
    points.push_back({-1, 1.5f, 0});
    points.push_back({1, 1.5f, 0});
    points.push_back({0, 3, 0});
    points.push_back({0, 0, 0});
    auto mesh = std::make_shared<Mesh>();
    mesh->set_vertices(std::move(points));
    mesh->recalculate_bounds();
    return mesh;
}

// The inner radius comes out as 0.8 of the outer one, and _Height as a twentieth of the full
// height: 3 * 0.05 = 0.15. The five class counts add up to the total of 8192, so no template
// vertex falls outside the classes.
TEST(PotModel, TheTemplateIsMeasuredClassifiedAndLogged) {
    engine::testing::Harness h;
    PotScene s = PotScene::build(nullptr, true);
    // The radii follow the placed size, so a scale of one makes them equal the mesh's own
    // measures.
    s.pot_object->transform().set_local_scale({1, 1, 1});
    h.step();
    EXPECT_FLOAT_EQ(s.pot->_OuterRadius, 1.0f);
    EXPECT_FLOAT_EQ(s.pot->_InnerRadius, 0.8f);
    EXPECT_FLOAT_EQ(s.pot->_Height, 0.15f);
    EXPECT_EQ(h.log().texts(LogLevel::Info),
              std::vector<std::string>{"InnerCap: 260 OuterCap: 260 OtherCap: 2 Outer: 3835 Inner: 3835 Total: 8192"});
    EXPECT_EQ(s.pot->layerSortedIndices.size(), 61u) << "one layer a ring height";
    EXPECT_EQ(s.pot->primitiveVert.size(), 8192u);
    EXPECT_EQ(s.pot_object->get_component<GameViews::ViewUtils::Rotate>()->speed, 50);
    // Every vertex in exactly one layer, listed in increasing order.
    std::size_t listed = 0;
    // An index must match its layer's key exactly, so it cannot sit in two layers of different
    // height; the running sum is then held against the full vertex count.
    for (const auto& [y, indices] : s.pot->layerSortedIndices) {
        listed += indices.size();
        EXPECT_TRUE(std::is_sorted(indices.begin(), indices.end()));
        for (auto i : indices) EXPECT_EQ(s.pot->primitiveVert[static_cast<std::size_t>(i)].y, y);
    }
    EXPECT_EQ(listed, 8192u);
}

// Measuring has to come before the scale is reset. The box is 2 by 3, so the placed radius is 2 *
// 1.5 / 2 = 1.5, the inner one 0.8 * 1.5 = 1.2 and _Height 6 * 0.05 = 0.3; measured after the
// reset, the outer radius would be 1.
TEST(PotModel, ThePlacedSizeSetsTheRadiiAndTheScaleGoesBackToOne) {
    engine::testing::Harness h;
    PotScene s = PotScene::build(loose_points({}));
    s.pot_object->transform().set_local_scale({1.5f, 2, 1.5f});  // 3 wide and 6 high as placed
    h.step();
    EXPECT_FLOAT_EQ(s.pot->_OuterRadius, 1.5f);
    EXPECT_FLOAT_EQ(s.pot->_InnerRadius, 1.2f);
    EXPECT_FLOAT_EQ(s.pot->_Height, 0.3f);
    EXPECT_EQ(s.pot_object->transform().local_scale(), Vector3(1, 1, 1));
}

// One point and the flags it should get. The flags are independent: a vertex can be cap and outer
// at once, or none of the three.
struct ClassCase {
    const char* what;
    Vector3 point;
    bool cap, outer, inner;
};

class PotClasses : public ::testing::TestWithParam<ClassCase> {};

TEST_P(PotClasses, FollowTheTolerances) {
    const ClassCase& c = GetParam();
    engine::testing::Harness h;
    PotScene s = PotScene::build(loose_points({c.point}));
    h.step();
    const GameViews::VertInfo& info = s.pot->_VertInfo[0];
    EXPECT_EQ(info.IsCap, c.cap) << c.what;
    EXPECT_EQ(info.IsOuterSide, c.outer) << c.what;
    EXPECT_EQ(info.IsInnerSide, c.inner) << c.what;
    // Both flags start out true whatever the class; shaping clears them later, when a vertex
    // reaches its radius limit.
    EXPECT_TRUE(info.OuterEnabled && info.InnerEnabled);
}

// The inner radius 0.8 squared. The circle cases add their offset to the squared radius, so "+
// 0.009" means x * x = 0.649, not x = 0.809.
const float kInnerSq = 0.64f;
// The cases bracket each tolerance. The floor limit is exclusive: 0.0009 is a cap, 0.001 is not.
// The inner circle still accepts an offset of 0.009, which the outer one refuses while taking
// 0.0009. Points beyond the box also stretch it: the first lowers its bottom to -0.5, and the two
// outer circle points widen it slightly past x = 1.
INSTANTIATE_TEST_SUITE_P(
    Table, PotClasses,
    ::testing::Values(ClassCase{"below the floor", {0.3f, -0.5f, 0}, true, false, false},
                      ClassCase{"just under 0.001", {0.3f, 0.0009f, 0}, true, false, false},
                      ClassCase{"at 0.001", {0.3f, 0.001f, 0}, false, false, false},
                      ClassCase{"near the top", {0.3f, 2.9995f, 0}, true, false, false},
                      ClassCase{"inner circle + 0.009", {std::sqrt(kInnerSq + 0.009f), 1, 0}, false, false, true},
                      ClassCase{"inner circle - 0.009", {std::sqrt(kInnerSq - 0.009f), 1, 0}, false, false, true},
                      ClassCase{"outer circle + 0.009", {std::sqrt(1.009f), 1, 0}, false, false, false},
                      ClassCase{"outer circle + 0.0009", {std::sqrt(1.0009f), 1, 0}, false, true, false},
                      ClassCase{"outer and in a cap", {0, 3, -1}, true, true, false},
                      ClassCase{"nowhere", {0.5f, 1, 0}, false, false, false}));

// A cap vertex on a circle counts as that circle's cap and not again as a side, so {1, 0, 0}
// leaves Outer at 3. The classes sum to 9 of 10, because the vertex at radius 0.5 belongs to none
// and shows only in the total.
TEST(PotModel, CountsEachVertexInItsFirstClassOnly) {
    engine::testing::Harness h;
    // Outer cap, inner cap, other cap, outer, inner, nowhere; then the four bounding points:
    // two outer (y 1.5), one other cap at the top centre, one at the bottom centre.
    PotScene::build(loose_points({{1, 0, 0}, {0.8f, 3, 0}, {0.2f, 0, 0}, {0, 1, 1},
                                               {0, 2, 0.8f}, {0.5f, 1, 0}}));
    h.step();
    EXPECT_EQ(h.log().texts(LogLevel::Info),
              std::vector<std::string>{"InnerCap: 1 OuterCap: 1 OtherCap: 3 Outer: 3 Inner: 1 Total: 10"});
}

TEST(PotModel, HeightsAreExactKeysWithZeroAndMinusZeroAsOne) {
    engine::testing::Harness h;
    float y = 1.0f;
    // The closest float above 1 must still get a layer of its own, which rules out any rounding or
    // tolerance in the keys.
    float next = std::nextafter(y, 2.0f);
    PotScene s = PotScene::build(loose_points({{0.5f, y, 0}, {0.5f, next, 0}, {0.5f, -0.0f, 0}}));
    h.step();
    auto& layers = s.pot->layerSortedIndices;
    EXPECT_EQ(layers.at(y), std::vector<std::int32_t>{0});
    EXPECT_EQ(layers.at(next), std::vector<std::int32_t>{1});
    // Index 6 is the last bounding point: three cases take 0 to 2, the four bounding points 3 to
    // 6.
    EXPECT_EQ(layers.at(0.0f), (std::vector<std::int32_t>{2, 6})) << "-0 and the bounding 0";
}

TEST(PotModel, AnEmptyMeshGivesAnEmptyModel) {
    engine::testing::Harness h;
    PotScene s = PotScene::build(std::make_shared<Mesh>(), false, false);
    h.step();
    EXPECT_TRUE(s.pot->_VertInfo.empty());
    EXPECT_TRUE(s.pot->layerSortedIndices.empty());
    EXPECT_EQ(h.log().texts(LogLevel::Info),
              std::vector<std::string>{"InnerCap: 0 OuterCap: 0 OtherCap: 0 Outer: 0 Inner: 0 Total: 0"});
}

TEST(PotModel, TheTemplateAssetIsNeverChanged) {
    engine::testing::Harness h;
    auto asset = scenes::make_pot_mesh();
    // A copy, so that a change to the asset cannot change the expected value along with it.
    std::vector<Vector3> before = asset->vertices();
    PotScene s = PotScene::build(asset);
    h.step();
    s.pot->UpdateControlTransform({0, 1.5f, 0}, {0, 0}, false);
    EXPECT_EQ(asset->vertices(), before);
    // Shows that the shaping did move vertices; without this the check on the asset would also
    // pass if nothing had happened.
    EXPECT_NE(s.vertices(), before);
}

TEST(PotModel, ResetUvTakesBackEveryStroke) {
    engine::testing::Harness h;
    int undone = 0;
    auto handle = Painting::add_surface([&] { ++undone; });
    PotScene s = PotScene::build();
    h.step();
    s.pot->ResetUV();
    EXPECT_EQ(undone, 1);
    // The callback holds a reference to the local counter, so it must be unregistered before the
    // test returns.
    Painting::remove_surface(handle);
}

TEST(PotModel, BakeGlossesThePaintAndLaysTheBakeMaterialOverIt) {
    engine::testing::Harness h;
    PotScene s = PotScene::build();
    auto painted = std::make_shared<Texture>(8, 8);
    // Taken before Bake, while the slot still holds the shared clay, so the instance that Bake
    // changes can be told apart from it.
    auto shared_clay = s.pot_object->get_component<MeshRenderer>()->shared_material();
    shared_clay->set_main_texture(painted);
    auto glaze = std::make_shared<Material>("Transparent/Diffuse");
    s.pot->_BakeMaterials = {glaze};
    h.step();
    s.pot->Bake();
    auto slots = s.pot_object->get_component<MeshRenderer>()->materials();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_NE(slots[0], shared_clay) << "the renderer's own instance";
    EXPECT_FLOAT_EQ(slots[0]->get_float("_GlossMapScale"), 0.3f);
    EXPECT_FLOAT_EQ(slots[0]->get_float("_Metallic"), 1.0f);
    EXPECT_FLOAT_EQ(shared_clay->get_float("_Metallic"), 0.0f) << "the shared clay stays as it was";
    EXPECT_EQ(slots[1], glaze) << "the bake material itself";
    // Bake hands the painting on to the glaze, so the material object passed in is itself changed.
    EXPECT_EQ(glaze->main_texture(), painted);
}

}  // namespace
