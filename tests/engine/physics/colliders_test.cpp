// Collider parameters and the world boxes they give.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/errors.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/testing/harness.h"
#include "physics_test_support.h"

namespace engine {
namespace {

using physics_test::make;
using testing::Harness;

// Builds colliders on new scene objects and checks the defaults they start with, the capsule
// directions they refuse and the world box that bounds() returns. Each test sets up a Harness
// before it creates an object. The bounds test is a table: a row's function builds one collider,
// and the loop compares its box with a centre and half sizes worked out by hand.
TEST(Colliders, StartWithTheirDefaults) {
    Harness h;
    SceneObject& object = SceneObject::create();
    const auto& sphere = object.add_component<SphereCollider>();
    EXPECT_EQ(sphere.radius(), 0.5f);
    EXPECT_FALSE(sphere.is_trigger());
    EXPECT_EQ(sphere.center(), Vector3::zero());
    EXPECT_EQ(object.add_component<BoxCollider>().size(), Vector3::one());
    const auto& capsule = object.add_component<CapsuleCollider>();
    EXPECT_EQ(capsule.radius(), 0.5f);
    EXPECT_EQ(capsule.height(), 2.0f);
    EXPECT_EQ(capsule.direction(), 1);
    const auto& mesh = object.add_component<MeshCollider>();
    EXPECT_FALSE(mesh.convex());
    EXPECT_EQ(mesh.shared_mesh(), nullptr);
}

TEST(Colliders, ACapsuleLiesAlongXYOrZOnly) {
    Harness h;
    auto& capsule = SceneObject::create().add_component<CapsuleCollider>();
    // The axes are numbered 0 to 2, so 3 and -1 are the nearest values out of range. A refused
    // value leaves the old direction, y, in place.
    EXPECT_THROW(capsule.set_direction(3), ArgumentError);
    EXPECT_THROW(capsule.set_direction(-1), ArgumentError);
    EXPECT_EQ(capsule.direction(), 1);
}

TEST(Colliders, BoundsAreTheWorldBoxAroundTheShape) {
    struct Row {
        const char* what;
        std::function<Collider&()> build;
        Vector3 center;
        Vector3 extents;
    };
    const Row rows[] = {
        {"a sphere scaled by its largest factor",
         []() -> Collider& {
             // The default radius 0.5 times the largest factor, 3, gives 1.5 on all three axes.
             auto& sphere = make<SphereCollider>("S", {1.0f, 2.0f, 3.0f});
             sphere.transform().set_local_scale({1.0f, 3.0f, 1.0f});
             return sphere;
         },
         {1.0f, 2.0f, 3.0f},
         {1.5f, 1.5f, 1.5f}},
        {"a box turned a quarter about y, off its centre",
         []() -> Collider& {
             auto& box = make<BoxCollider>("B", {});
             // Half sizes are 0.5, 1 and 2. The quarter turn swaps x and z, giving 2, 1 and 0.5,
             // and carries the centre from z = 1 to x = 1.
             box.set_size({1.0f, 2.0f, 4.0f});
             box.set_center({0.0f, 0.0f, 1.0f});
             box.transform().set_rotation(Quaternion::euler(0.0f, 90.0f, 0.0f));
             return box;
         },
         {1.0f, 0.0f, 0.0f},
         {2.0f, 1.0f, 0.5f}},
        {"a capsule along x",
         []() -> Collider& {
             auto& capsule = make<CapsuleCollider>("C", {});
             capsule.set_direction(0);
             // The height includes the round ends: half of 4 reaches 2 along x, while y and z keep
             // the radius 0.5.
             capsule.set_height(4.0f);
             return capsule;
         },
         {},
         {2.0f, 0.5f, 0.5f}},
        {"a convex mesh, exactly as large as its vertices",
         []() -> Collider& {
             auto& mesh = make<MeshCollider>("M", {0.0f, 1.0f, 0.0f});
             mesh.set_convex(true);
             mesh.set_shared_mesh(primitives::cube(2.0f));
             return mesh;
         },
         {0.0f, 1.0f, 0.0f},
         {1.0f, 1.0f, 1.0f}},
        {"a mesh collider without a mesh",
         []() -> Collider& {
             // Without a mesh the box shrinks to a point at the object's position.
             return make<MeshCollider>("E", {4.0f, 0.0f, 0.0f});
         },
         {4.0f, 0.0f, 0.0f},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Harness h;
        const Bounds bounds = row.build().bounds();
        EXPECT_EQ(bounds.center, row.center) << bounds;
        EXPECT_EQ(bounds.extents, row.extents) << bounds;
    }
}

}  // namespace
}  // namespace engine
