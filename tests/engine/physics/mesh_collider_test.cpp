// Mesh colliders rebuilt after their mesh changes, convex and as triangles: contacts and
// ray hits follow the new shape once the mesh is set again, and only then.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/testing/harness.h"
#include "physics_test_support.h"

namespace engine {
namespace {

using physics_test::count;
using physics_test::g_contacts;
using physics_test::make;
using ::testing::ElementsAre;
using testing::Harness;

// Checks that a mesh collider goes on using the shape it built until its mesh is set again. The
// parameter of the MeshColliders fixture picks a convex hull or a triangle surface, and every test
// runs with both. Tests take a cube from make_body, deform its vertices with scale_vertices, set
// the mesh again directly or through set_again, and watch contacts and ray hits before and after.
void scale_vertices(Mesh& mesh, Vector3 factors) {
    std::vector<Vector3> vertices = mesh.vertices();
    for (Vector3& v : vertices)
        v = Vector3::scale(v, factors);
    mesh.set_vertices(std::move(vertices));
}

// What the game does after deforming a mesh.
void set_again(MeshCollider& collider) {
    // This pointer keeps the mesh alive while the collider holds none; the collider may have been
    // its only owner.
    std::shared_ptr<Mesh> mesh = collider.shared_mesh();
    collider.set_shared_mesh(nullptr);
    collider.set_shared_mesh(mesh);
}

class MeshColliders : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { g_contacts.clear(); }

    // A cube reaching 1 along each axis from the origin.
    MeshCollider& make_body() {
        MeshCollider& body = make<MeshCollider>("Body", {});
        body.set_convex(GetParam());
        body.set_shared_mesh(primitives::cube(2.0f));
        return body;
    }

    // GoogleTest builds a new fixture for each test, so every test has its own harness, ready
    // before make_body creates an object.
    Harness h_;
};

TEST_P(MeshColliders, ContactsFollowTheShapeBuiltWhenTheMeshIsSetAgain) {
    MeshCollider& body = make_body();
    // The ball is the trigger, since the body is solid and a contact needs one. It also crosses
    // the cube's face at x = 1, which the triangle variant needs.
    make<SphereCollider>("Ball", {1.3f, 0.0f, 0.0f}, true);  // reaches in to x = 0.8
    h_.step(6);
    EXPECT_EQ(count("Ball enter Body"), 1);

    // Sets the same mesh again, once by way of null and once directly. No step runs while the
    // collider is empty, so the contact must survive: five Stays for each side, ten entries, no
    // Leave or new Enter.
    for (bool through_null : {true, false}) {
        g_contacts.clear();
        if (through_null) {
            set_again(body);
        } else {
            body.set_shared_mesh(body.shared_mesh());
        }
        h_.step(6);
        EXPECT_EQ(count("Ball stay Body"), 5) << "the same shape rebuilt: the contact goes on";
        EXPECT_EQ(g_contacts.size(), 10u);
    }

    g_contacts.clear();
    // Halved, the cube ends at x = 0.5, short of the ball's near side at 0.8. The contact can last
    // only on the old shape.
    scale_vertices(*body.shared_mesh(), {0.5f, 0.5f, 0.5f});
    h_.step(6);
    EXPECT_EQ(count("Ball stay Body"), 5) << "edited but not set again: the old shape";

    g_contacts.clear();
    body.set_shared_mesh(body.shared_mesh());  // setting the same mesh rebuilds too
    h_.step(6);
    EXPECT_THAT(g_contacts, ElementsAre("Body leave Ball", "Ball leave Body"));

    g_contacts.clear();
    // Doubling the halved cube brings its face back to x = 1 and into the ball.
    scale_vertices(*body.shared_mesh(), {2.0f, 2.0f, 2.0f});
    set_again(body);
    h_.step(6);
    EXPECT_EQ(count("Body enter Ball"), 1);
    EXPECT_EQ(count("Ball enter Body"), 1);
    EXPECT_EQ(count("Ball stay Body"), 4);
}

TEST_P(MeshColliders, ABallWhollyInsideContactsOnlyTheSolidHull) {
    make_body();
    // The ball ends 0.8 short of every face. Only a hull with a solid inside can touch it.
    make<SphereCollider>("Ball", {}, true).set_radius(0.2f);
    h_.step(2);
    EXPECT_EQ(count("Ball enter Body"), GetParam() ? 1 : 0) << "triangles are a surface";
}

TEST_P(MeshColliders, ARayHitsTheDeformedMeshWhereItNowIs) {
    MeshCollider& body = make_body();
    // Aimed off both diagonals of the cube's face, where two triangles could share an edge. This
    // test never steps the harness, so casts must see a rebuilt shape without a frame.
    const Ray ray({5.0f, 0.2f, 0.1f}, Vector3::left());
    RayHit hit;
    ASSERT_TRUE(Physics::ray_cast(ray, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);

    scale_vertices(*body.shared_mesh(), {2.0f, 1.0f, 1.0f});
    ASSERT_TRUE(Physics::ray_cast(ray, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f) << "not set again yet";

    set_again(body);
    ASSERT_TRUE(Physics::ray_cast(ray, hit));
    // The stretched face is at x = 2, so the distance is 5 - 2 = 3.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, 1.0f, 1e-3f);

    body.set_shared_mesh(nullptr);
    EXPECT_FALSE(Physics::ray_cast(ray, hit)) << "no mesh, no shape";
}

TEST_P(MeshColliders, TheObjectsScaleAppliesToTheMesh) {
    MeshCollider& body = make_body();
    // Scaled after the mesh was set: the face moves to 3 * 1 = 3 without setting the mesh again.
    body.transform().set_local_scale({3.0f, 1.0f, 1.0f});
    RayHit hit;
    ASSERT_TRUE(Physics::ray_cast(Ray({5.0f, 0.2f, 0.1f}, Vector3::left()), hit));
    EXPECT_NEAR(hit.point.x, 3.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(ConvexAndTriangles, MeshColliders, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Convex" : "Triangles"; });

}  // namespace
}  // namespace engine
