// MeshRaycaster against the plain search over every triangle: the same hit, bit for bit, for
// rays from every side of a pot, shaped or not, placed in the world or not, and after the mesh
// changes under it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/paint/mesh_raycast.h"
#include "engine/render/mesh.h"
#include "game/scenes/pot_mesh.h"

namespace {

using namespace engine;

// The wall pressed in and out ring by ring, as shaping leaves it.
std::shared_ptr<Mesh> shaped_pot() {
    auto mesh = scenes::make_pot_mesh();
    std::vector<Vector3> v = mesh->vertices();
    for (Vector3& p : v) {
        const float squeeze = 1.0f + 0.35f * std::sin(p.y * 2.1f) - 0.2f * std::cos(p.y * 5.3f);
        p.x *= squeeze;
        p.z *= squeeze;
    }
    mesh->set_vertices(std::move(v));
    mesh->recalculate_bounds();
    return mesh;
}

// Rays at the pot from in front, from above into its cavity, from inside it, from below, and
// past its edges, with directions that are and are not along an axis.
std::vector<Ray> rays() {
    std::vector<Ray> out;
    for (int i = 0; i <= 24; ++i) {
        for (int j = 0; j <= 24; ++j) {
            const float x = -2.5f + 5.0f * static_cast<float>(i) / 24.0f;
            const float y = -0.5f + 4.0f * static_cast<float>(j) / 24.0f;
            out.emplace_back(Vector3(0.3f, 4.0f, -7.5f), Vector3(x, y, 0.0f) - Vector3(0.3f, 4.0f, -7.5f));
            out.emplace_back(Vector3(x, y, -6.0f), Vector3(0, 0, 1));
            out.emplace_back(Vector3(x * 0.3f, 6.0f, y * 0.3f), Vector3(0.05f * x, -1.0f, 0.0f));
        }
    }
    for (int k = 0; k < 36; ++k) {
        const float a = static_cast<float>(k) * 10.0f * 3.14159265f / 180.0f;
        out.emplace_back(Vector3(0, 1.5f, 0), Vector3(std::sin(a), 0.1f * std::cos(3.0f * a), std::cos(a)));
        out.emplace_back(Vector3(0, -2.0f, 0), Vector3(std::sin(a) * 0.4f, 1.0f, std::cos(a) * 0.4f));
        out.emplace_back(Vector3(std::sin(a) * 1.0f, 3.0f, -std::cos(a) * 1.0f), Vector3(0, -1, 0));  // down the wall
    }
    return out;
}

void expect_same_hits(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& placed, MeshRaycaster& raycaster,
                      int& hits) {
    for (const Ray& ray : rays()) {
        MeshHit plain, indexed;
        const bool found = raycast_mesh(*mesh, placed, ray, plain);
        ASSERT_EQ(raycaster.raycast(mesh, placed, ray, indexed), found)
            << "from " << ray.origin.x << ", " << ray.origin.y << ", " << ray.origin.z;
        if (!found) continue;
        ++hits;
        EXPECT_EQ(indexed.triangle, plain.triangle);
        EXPECT_EQ(indexed.distance, plain.distance);
        EXPECT_EQ(indexed.point.x, plain.point.x);
        EXPECT_EQ(indexed.point.y, plain.point.y);
        EXPECT_EQ(indexed.point.z, plain.point.z);
        EXPECT_EQ(indexed.uv.x, plain.uv.x);
        EXPECT_EQ(indexed.uv.y, plain.uv.y);
    }
}

TEST(MeshRaycaster, FindsWhatThePlainSearchFinds) {
    const struct {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Matrix4x4 placed;
    } cases[] = {
        {"the template at the origin", scenes::make_pot_mesh(), Matrix4x4()},
        {"a shaped pot at the origin", shaped_pot(), Matrix4x4()},
        {"a shaped pot turned, tilted and stretched",
         shaped_pot(),
         Matrix4x4::trs({0.2f, 0.1f, -0.3f}, Quaternion::euler(8, 137, -5), {1.1f, 0.9f, 1.05f})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRaycaster raycaster;
        int hits = 0;
        expect_same_hits(c.mesh, c.placed, raycaster, hits);
        EXPECT_GT(hits, 400) << "the rays meet the pot, not only miss it";
    }
}

TEST(MeshRaycaster, FollowsTheMeshWhenItChangesOrIsAnother) {
    auto mesh = scenes::make_pot_mesh();
    MeshRaycaster raycaster;
    const Ray ahead(Vector3(0, 1.5f, -6), Vector3(0, 0, 1));
    MeshHit before, after;
    ASSERT_TRUE(raycaster.raycast(mesh, Matrix4x4(), ahead, before));

    // The wall pushed out: the old runs' bounds no longer hold it.
    std::vector<Vector3> v = mesh->vertices();
    for (Vector3& p : v) p = Vector3(p.x * 1.8f, p.y, p.z * 1.8f);
    mesh->set_vertices(std::move(v));
    ASSERT_TRUE(raycaster.raycast(mesh, Matrix4x4(), ahead, after));
    EXPECT_NEAR(after.point.z, -1.8f, 1e-3f);
    int hits = 0;
    expect_same_hits(mesh, Matrix4x4(), raycaster, hits);

    // Another mesh, changed as often (the same version), narrower; then the first again.
    auto other = scenes::make_pot_mesh();
    std::vector<Vector3> narrow = other->vertices();
    for (Vector3& p : narrow) p = Vector3(p.x * 0.7f, p.y, p.z * 0.7f);
    other->set_vertices(std::move(narrow));
    ASSERT_EQ(other->version(), mesh->version());
    ASSERT_TRUE(raycaster.raycast(other, Matrix4x4(), ahead, after));
    EXPECT_NEAR(after.point.z, -0.7f, 1e-3f);
    expect_same_hits(other, Matrix4x4(), raycaster, hits);
    expect_same_hits(mesh, Matrix4x4(), raycaster, hits);
}

}  // namespace
