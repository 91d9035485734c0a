// Ray casts against every kind of collider: where they hit, which layers and distances they
// see, and the triangle, barycentric coordinate and uv on a triangle mesh.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/testing/harness.h"
#include "physics_test_support.h"

namespace engine {
namespace {

using physics_test::make;
using testing::Harness;

// Casts rays at colliders placed by hand and compares the hits with points, normals and distances
// worked out in advance. Each case builds its objects under its own Harness or shares one within a
// test, then calls the static functions of Physics directly, without stepping a frame. Positions
// are compared through expect_near, which allows a small tolerance, and lists of hits through
// names, which keeps their order. The last tests use the small mesh from square to check what a
// hit tells about a single triangle.
void expect_near(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The order of the hits is kept, so comparing names also checks sorting. Every hit must carry a
// collider, because its name is read without a check.
std::vector<std::string> names(const std::vector<RayHit>& hits) {
    std::vector<std::string> out;
    for (const RayHit& hit : hits)
        out.push_back(hit.collider->name());
    return out;
}

// Starts at the origin and runs along z, so for a target on the axis the hit's z is also its
// distance.
const Ray kForward({0.0f, 0.0f, 0.0f}, Vector3::forward());

TEST(RayCasts, MissWithoutAWorldOrAnEnabledCollider) {
    Harness h;
    RayHit hit;
    // Nothing has asked for a PhysicsWorld yet: both kinds of cast must report a miss rather than
    // fail.
    EXPECT_FALSE(Physics::ray_cast(kForward, hit));
    EXPECT_TRUE(Physics::ray_cast_all(kForward).empty());
    // Asking for the system brings the world into being, so the same cast now runs against an
    // empty one.
    h.runtime().system<PhysicsWorld>();
    EXPECT_FALSE(Physics::ray_cast(kForward, hit));
    make<SphereCollider>("Off", {0.0f, 0.0f, 5.0f}).set_enabled(false);
    EXPECT_FALSE(Physics::ray_cast(kForward, hit));
}

TEST(RayCasts, ReportPointNormalAndDistance) {
    struct Row {
        const char* what;
        std::function<void()> build;
        Ray ray;
        Vector3 point;
        Vector3 normal;
    };
    const Row rows[] = {
        {"a sphere",
         [] {
             make<SphereCollider>("T", {0.0f, 0.0f, 5.0f});
         },
         kForward,
         {0.0f, 0.0f, 4.5f},
         Vector3::back()},
        {"a sphere off the axes",
         [] {
             // The centre is 5 away, so the surface is hit at 4.5 along (0.6, 0.8, 0): (2.7, 3.6,
             // 0). The ray is given a direction of length 5, yet its distance must still come out
             // as 4.5.
             make<SphereCollider>("T", {3.0f, 4.0f, 0.0f});
         },
         Ray({}, {3.0f, 4.0f, 0.0f}),
         {2.7f, 3.6f, 0.0f},
         {-0.6f, -0.8f, 0.0f}},
        {"a box turned about x, its depth now along y",
         [] {
             BoxCollider& box = make<BoxCollider>("T", {0.0f, 0.0f, 5.0f});
             box.set_size({1.0f, 2.0f, 3.0f});
             // The turn lays the height of 2 along z, so the near face is at 5 - 1 = 4. Unturned,
             // the depth of 3 would put it at 3.5.
             box.transform().set_rotation(Quaternion::euler(90.0f, 0.0f, 0.0f));
         },
         Ray({0.2f, 0.5f, 0.0f}, Vector3::forward()),
         {0.2f, 0.5f, 4.0f},
         Vector3::back()},
        {"a box from its side",
         [] {
             // The ray passes just inside two edges: y = 0.9 of 1 and z = 6.4 of 6.5.
             make<BoxCollider>("T", {0.0f, 0.0f, 5.0f}).set_size({1.0f, 2.0f, 3.0f});
         },
         Ray({4.0f, 0.9f, 6.4f}, Vector3::left()),
         {0.5f, 0.9f, 6.4f},
         Vector3::right()},
        {"a capsule along z",
         [] {
             CapsuleCollider& capsule = make<CapsuleCollider>("T", {0.0f, 0.0f, 5.0f});
             capsule.set_direction(2);
             // Half the height reaches 2 towards the ray, so the round end is at z = 3.
             capsule.set_height(4.0f);
         },
         kForward,
         {0.0f, 0.0f, 3.0f},
         Vector3::back()},
        {"a scaled sphere with its centre offset",
         [] {
             SphereCollider& sphere = make<SphereCollider>("T", {0.0f, 0.0f, 3.0f});
             // The scale applies to offset and radius alike: the centre is at 3 + 2 * 2 = 7, the
             // radius is 1, and the hit is at z = 6.
             sphere.set_center({0.0f, 0.0f, 2.0f});
             sphere.transform().set_local_scale({2.0f, 2.0f, 2.0f});
         },
         kForward,
         {0.0f, 0.0f, 6.0f},
         Vector3::back()},
        {"a trigger",
         [] {
             // Being a trigger does not hide a collider from rays.
             make<BoxCollider>("T", {0.0f, 0.0f, 5.0f}, true);
         },
         kForward,
         {0.0f, 0.0f, 4.5f},
         Vector3::back()},
        {"a convex mesh",
         [] {
             MeshCollider& mesh = make<MeshCollider>("T", {0.0f, 0.0f, 5.0f});
             mesh.set_convex(true);
             mesh.set_shared_mesh(primitives::cube(2.0f));
         },
         Ray({0.3f, -0.2f, 0.0f}, Vector3::forward()),
         {0.3f, -0.2f, 4.0f},
         Vector3::back()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Harness h;
        row.build();
        RayHit hit;
        ASSERT_TRUE(Physics::ray_cast(row.ray, hit));
        expect_near(hit.point, row.point);
        expect_near(hit.normal, row.normal);
        EXPECT_NEAR(hit.distance, Vector3::distance(row.ray.origin, row.point), 1e-3f);
        // An ASSERT, because the next line reads the name through it.
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.collider->name(), "T");
        // The fields that describe a triangle keep fixed values for all other shapes, the convex
        // mesh included.
        EXPECT_EQ(hit.triangle_index, -1) << "not a triangle mesh";
        EXPECT_EQ(hit.barycentric_coordinate, Vector3::zero());
        EXPECT_EQ(hit.texture_coord, Vector2::zero());
    }
}

TEST(RayCasts, MissAConvexShapeTheyStartInside) {
    const std::function<void()> builds[] = {
        // sphere, box, capsule, convex mesh
        [] { make<SphereCollider>("T", {}); },
        [] { make<BoxCollider>("T", {}); },
        [] { make<CapsuleCollider>("T", {}); },
        [] {
            MeshCollider& mesh = make<MeshCollider>("T", {});
            mesh.set_convex(true);
            mesh.set_shared_mesh(primitives::sphere());
        },
    };
    for (std::size_t i = 0; i < std::size(builds); ++i) {
        SCOPED_TRACE(i);
        Harness h;
        builds[i]();
        RayHit hit;
        // The ray starts inside and crosses the surface only on its way out, which does not count
        // as a hit.
        EXPECT_FALSE(Physics::ray_cast(Ray({0.1f, 0.0f, 0.0f}, Vector3::up()), hit));
    }
}

TEST(RayCasts, SeeOnlyTheLayersOfTheMaskAndNoFurtherThanTheMaximum) {
    Harness h;
    // The nearer sphere is on a layer that the default mask leaves out, so each result shows which
    // mask was in force: 2.5 for this one, 5.5 for the other.
    make<SphereCollider>("Near", {0.0f, 0.0f, 3.0f}).scene_object().set_layer(Layers::kNoRaycast);
    make<SphereCollider>("Far", {0.0f, 0.0f, 6.0f}).scene_object().set_layer(Layers::kModel);
    RayHit hit;

    ASSERT_TRUE(Physics::ray_cast(kForward, hit));
    EXPECT_EQ(hit.collider->name(), "Far") << "NoRaycast is left out by default";
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    ASSERT_TRUE(Physics::ray_cast(kForward, hit, 100.0f, Layers::kEverything));
    EXPECT_EQ(hit.collider->name(), "Near");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    // The mask holds only the default layer, and neither sphere is on it.
    EXPECT_FALSE(Physics::ray_cast(kForward, hit, 100.0f, Layers::bit(Layers::kDefault)));

    // The far sphere's surface is at 5.5, between the two limits.
    EXPECT_FALSE(Physics::ray_cast(kForward, hit, 5.4f));
    EXPECT_TRUE(Physics::ray_cast(kForward, hit, 5.6f));

    using ::testing::ElementsAre;
    const auto all = Physics::ray_cast_all(kForward, 100.0f, Layers::kEverything);
    EXPECT_THAT(names(all), ElementsAre("Near", "Far"));
    EXPECT_THAT(names(Physics::ray_cast_all(kForward)), ElementsAre("Far"));
    // With a limit of 4, the hit at 2.5 is kept and the one at 5.5 dropped.
    EXPECT_THAT(names(Physics::ray_cast_all(kForward, 4.0f, Layers::kEverything)),
                ElementsAre("Near"));
}

TEST(RayCasts, HitEachColliderOnceInOrderOfDistance) {
    Harness h;
    // Created farthest first, so the expected order cannot come from the order of creation. The
    // ray crosses the crate at 9 and again at 11; only the nearer crossing is reported.
    make<MeshCollider>("Crate", {0.0f, 0.0f, 10.0f}).set_shared_mesh(primitives::cube(2.0f));
    make<BoxCollider>("Box", {0.0f, 0.0f, 2.0f});
    make<SphereCollider>("Ball", {0.0f, 0.0f, 5.0f});
    const auto all = Physics::ray_cast_all(kForward);
    EXPECT_THAT(names(all), ::testing::ElementsAre("Box", "Ball", "Crate"))
        << "the crate's far side is not a second hit";
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NEAR(all[2].distance, 9.0f, 1e-3f);
}

// A unit square in the xz plane, uv = (x, z): a triangle with no area, then one triangle in
// each of two sub-meshes, z >= x in the first.
std::shared_ptr<Mesh> square() {
    auto mesh = std::make_shared<Mesh>();
    mesh->set_vertices(std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
    mesh->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->set_sub_mesh_count(2);
    // The first triple repeats vertex 0 and has no area, but it still takes index 0. The real
    // triangle here is therefore number 1, and the one in the second sub-mesh number 2.
    mesh->set_triangles({0, 0, 1, 0, 1, 2}, 0);
    mesh->set_triangles({0, 2, 3}, 1);
    return mesh;
}

TEST(RayCasts, OnATriangleMeshReportTheTriangleBarycentricCoordinateAndUv) {
    struct Row {
        // The weights follow the order of the triangle's vertices. For (0.25, 0.6) on vertices 0,
        // 1, 2, x comes from vertex 2 alone, so its weight is 0.25; z = 0.6 leaves 0.35 for vertex
        // 1 and 0.4 for vertex 0. On vertices 0, 2, 3, the point (0.75, 0.2) gives 0.25, 0.2 and
        // 0.55.
        float x, z;  // on the square
        int triangle;
        Vector3 barycentric;
    };
    const Row rows[] = {
        {0.25f, 0.6f, 1, {0.4f, 0.35f, 0.25f}},
        {0.75f, 0.2f, 2, {0.25f, 0.2f, 0.55f}},
    };
    Harness h;
    MeshCollider& collider = make<MeshCollider>("Square", {10.0f, 0.0f, 0.0f});
    collider.transform().set_local_scale({2.0f, 1.0f, 1.0f});
    collider.set_shared_mesh(square());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.triangle);
        // Maps the square to the world: x = 0.25 becomes 10 + 2 * 0.25 = 10.5. The weights and uv
        // do not change with the scale.
        const Vector3 above{10.0f + 2.0f * row.x, 1.0f, row.z};
        RayHit hit;
        ASSERT_TRUE(Physics::ray_cast(Ray(above, Vector3::down()), hit));
        expect_near(hit.point, {above.x, 0.0f, row.z});
        expect_near(hit.normal, Vector3::up());
        EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);
        EXPECT_EQ(hit.triangle_index, row.triangle) << "counted over the sub-meshes";
        expect_near(hit.barycentric_coordinate, row.barycentric, 1e-4f);
        EXPECT_NEAR(hit.texture_coord.x, row.x, 1e-4f);
        EXPECT_NEAR(hit.texture_coord.y, row.z, 1e-4f);
    }
    RayHit below;
    // From below, the same triangle is hit too, and the normal turns to the ray's side.
    ASSERT_TRUE(Physics::ray_cast(Ray({10.5f, -1.0f, 0.5f}, Vector3::up()), below));
    expect_near(below.normal, Vector3::down());  // facing the ray
}

TEST(RayCasts, LeaveOutTrianglesThatReachPastTheVertices) {
    Harness h;
    auto mesh = square();
    // Drops vertex 3, which only the second sub-mesh's triangle uses, while the index lists stay
    // as they were.
    mesh->set_vertices(
        std::vector<Vector3>(mesh->vertices().begin(), mesh->vertices().begin() + 3));
    make<MeshCollider>("Square", {}).set_shared_mesh(mesh);
    RayHit hit;
    ASSERT_TRUE(Physics::ray_cast(Ray({0.25f, 1.0f, 0.6f}, Vector3::down()), hit));
    // The remaining triangle keeps its number. The point of the next cast lies in the triangle
    // left out, so it finds nothing.
    EXPECT_EQ(hit.triangle_index, 1);
    EXPECT_FALSE(Physics::ray_cast(Ray({0.75f, 1.0f, 0.2f}, Vector3::down()), hit));
}

}  // namespace
}  // namespace engine
